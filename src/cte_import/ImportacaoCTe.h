#pragma once
// One import of a processed CT-e file: the document, what the readers take from it, and the
// staged rows it becomes (ZORVA_FIS.TEMP_CTE with its cargo and document rows), which the review
// form shows and the save turns into a CT-e.
//
// The rows of one import carry the id of its staged header (`vIdTempCTe`), so imports made at
// the same time on several workstations never see or remove each other's rows. Everything one
// import writes (the parties it registers and its staged rows) is one unit of work: when any step
// fails nothing of that import stays.
#include "procCTe_v200.h"
#include "platform/db/MemDataset.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace zorva::db {
class Connection;
}

namespace zorva::cte_import {

// Values of the file that the model does not reach by its classes.
struct TInfCTeNorm {
    QString ide_cCT;
    QString RNTRC;  // the carrier's road-cargo registration ("rodo")
    QString toma;   // payer role of "toma3": 0 sender, 1 dispatcher, 2 receiver, 3 addressee
    QString chCTe;  // the key of the CT-e this one complements
};

class ImportacaoCTe {
public:
    ImportacaoCTe();

    // Binds the parsed file; the readers walk it from its root.
    void Vincula(std::shared_ptr<pugi::xml_document> documento);
    // Empties what the readers leave, as every import starts.
    void Reinicia();

    NoCTe raiz() const { return vDocCTeProc; }
    NoCTe infCte() const { return vDocCTeProc.no("CTe").no("infCte"); }

    NoCTe vDocCTeProc;
    TInfCTeNorm vInfCTeNorm;
    double vModeloDocumento = 55;
    QString vICMS_CST;
    QString vICMS_Aliquota;
    QString vICMS_BaseCalculo;
    QString vICMS_Valor;
    qint64 vIdTempCTe = 0;
    qint64 vIdTempCTeCarga = 0;

    // One row per carried document and per cargo quantity of the file.
    db::MemDataset RxM_Documentos;
    db::MemDataset RxM_InfoCarga;

private:
    std::shared_ptr<pugi::xml_document> documento_;
};

// Conversions of the file's texts. Numbers have a decimal point; dates are "yyyy-mm-dd" with an
// optional time "Thh:mm:ss" (whatever follows, such as the time zone, is ignored). A text that is
// not what its element must hold raises ErroImportacaoCTe naming the element.
double NumeroPadrao(const QString& texto, double padrao);
double Decimal(const QString& texto, const QString& elemento);
QDate Data(const QString& texto, const QString& elemento);
QDateTime DataHora(const QString& texto, const QString& elemento);
// "12345678" -> "12345-678", "1234567" -> "12345-67"; six characters or fewer unchanged.
QString FormataCep(const QString& cep);
// The digits of a CNPJ or CPF, as the register is searched by them.
QString DigitosDocumento(const QString& documento);

// The text at a path below a node ("ide/toma4/CNPJ", "infModal/@versaoModal"), through the model.
QString TextoCaminho(const NoCTe& base, const QString& caminho);

// Readers of the cargo, the ICMS group, the modal and the carried documents (no database).
void ImportaCarga(ImportacaoCTe& importacao);
void ImportaImpostos(ImportacaoCTe& importacao);
void ImportaModal(ImportacaoCTe& importacao);
void ImportaDocumentos(ImportacaoCTe& importacao);

// What the staging writer looks up in the registers.
class BuscasImportacaoCTe {
public:
    virtual ~BuscasImportacaoCTe() = default;
    // Entity id of a CNPJ/CPF (by its digits); 0 when none.
    virtual double BuscaEntidade(const QString& cnpjCpf) = 0;
    virtual double Busca_UF_IBGE(const QString& uf) = 0;
    virtual double BuscaCidade(double municipioIbge) = 0;
    // Country of the entity of a document: its central-bank code ("C") or its name (otherwise).
    virtual QString BuscaPaisEmitente(const QString& cnpjCpf, const QString& tipo) = 0;
    virtual QString UsuarioBanco() = 0;
};

// The look-ups on a connection.
class BuscasBanco : public BuscasImportacaoCTe {
public:
    explicit BuscasBanco(db::Connection& conexao) : conexao_(conexao) {}
    double BuscaEntidade(const QString& cnpjCpf) override;
    double Busca_UF_IBGE(const QString& uf) override;
    double BuscaCidade(double municipioIbge) override;
    QString BuscaPaisEmitente(const QString& cnpjCpf, const QString& tipo) override;
    QString UsuarioBanco() override;
    // Country id by upper-case name (tipo not 0) or by central-bank code (tipo 0); 1 when none.
    double Busca_ID_Pais(const QString& pais, double tipo);

private:
    db::Connection& conexao_;
};

// Columns of the staged header in the order of its insert.
enum class RegraColuna { Texto, Numero, Numero0, Decimal, Decimal0, Data, DataHora, Cep, Cidade, Entidade,
                         Constante, Nulo, Estado };
struct ColunaTempCTe {
    const char* coluna;
    RegraColuna regra;
    // The element's path; for Constante the value, for Nulo the column's type, for Estado what
    // the import itself supplies.
    const char* origem;
    // Entidade: the document looked up when the first is empty.
    const char* alternativo = nullptr;
    // Texts: the column's width, which is also the cut.
    int largura = 0;
};
const std::vector<ColunaTempCTe>& ColunasTempCTe();

using ValoresLinha = std::vector<std::pair<QString, QVariant>>;
// The staged header's values, in the order of ColunasTempCTe (vIdTempCTe already taken).
ValoresLinha ValoresTempCTe(const ImportacaoCTe& importacao, double empresa, BuscasImportacaoCTe& buscas);
// The staged cargo and document rows of the memory tables (ids of the cargo rows left null).
std::vector<ValoresLinha> ValoresTempCTeCarga(ImportacaoCTe& importacao);
std::vector<ValoresLinha> ValoresTempCTeDocumento(ImportacaoCTe& importacao);

// Writers: the header and then its cargo and document rows, on the connection given.
void GravaTempCTe(ImportacaoCTe& importacao, db::Connection& conexao, double empresa);
void GravaTempCTeCarga(ImportacaoCTe& importacao, db::Connection& conexao);
void GravaTempCTeDocumento(ImportacaoCTe& importacao, db::Connection& conexao);
// Removes the staged rows of one import and its list of inconsistencies.
void LimpaTempCTe(db::Connection& conexao, qint64 idTempCte);

// Party readers: each registers its party when the register does not know its document.
void ImportaEmitente(ImportacaoCTe& importacao, db::Connection& conexao);
void ImportaRemetente(ImportacaoCTe& importacao, db::Connection& conexao);
void ImportaExpedidor(ImportacaoCTe& importacao, db::Connection& conexao);
void ImportaRecebedor(ImportacaoCTe& importacao, db::Connection& conexao);
void ImportaDestinatario(ImportacaoCTe& importacao, db::Connection& conexao);
void ImportaTomador(ImportacaoCTe& importacao, db::Connection& conexao);

struct DadosEntidade {
    QString P_Nome, P_Fantasia, P_Endereco, P_Bairro, P_Cidade, P_CEP, P_UF, P_E_mail, P_Fone,
        P_Tipo_entidade, P_Cpf_cnpj, P_rg_inscricao, P_Complemento, P_numero;
    double P_id_pais = 1;
    int P_Transportadora = 0; // 0: the issuer, also registered as a transport company
};
// Registers one party (and, for the issuer, its transport company); returns the entity id.
double GravaEntidade(db::Connection& conexao, const DadosEntidade& dados);

// Reads the file into the run and stages it, as one unit of work on the connection: the parties
// the register lacks, then the staged rows.
void ImportaXMLCTe(ImportacaoCTe& importacao, db::Connection& conexao, double empresa);

} // namespace zorva::cte_import
