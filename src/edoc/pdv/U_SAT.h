#pragma once
// The CF-e SAT client: the point of sale's SAT equipment reached over HTTP through a service with
// the manager's path layout ("/ManagerAPIWeb/nfce/..."), at the address and port of each point of
// sale. TSAT builds a coupon's CF-e TX2, sends, consults, cancels and prints it, reads the
// service's answers and writes the outcome onto the coupon. One TSAT per operation.
//
// Each TSAT owns its form (queries and HTTP client): the global F_SAT shows the newest one while
// it lives, and the end of one object never frees another's. The Cookie's identifying values
// are the company's point-of-sale settings (SAT_CNPJ, SAT_GRUPO, SAT_USUARIO, SAT_SENHA).
#include "edoc/manager/ManagerEDoc.h"
#include "TiposPDV.h"
#include "platform/db/Dataset.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace zorva {

// The service does not know the consulted coupon.
class TRegistroNaoEncontrado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A send the equipment did not take: nothing reached it, or its answer refused the CF-e. Any
// other failure of a send leaves its outcome unknown (the equipment may have signed the CF-e).
class TEnvioRecusadoSAT : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cancellation whose answer was lost once the request had reached the equipment: it may have
// cancelled the CF-e or not; only a consult can tell.
class TCancelamentoIncertoSAT : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fields of a SAT service's answer, separated by the delimiter. Each reader first requires
// the delimiter in the answer (else it raises the delimiter message); the exception check raises
// an "EXCEPTION" answer's text.
struct CamposRetornoSAT {
    QString protocolo;
    QString chave;
    QString stat;
    QString descricao;
    QString numeroCupom;
    QString dataEmissao; // dd/mm/yyyy
    QString horaEmissao;
};
CamposRetornoSAT lerRetornoEnvioSAT(const QString& retorno, const QString& delimitador);
CamposRetornoSAT lerRetornoCancelamentoSAT(const QString& retorno, const QString& delimitador);
CamposRetornoSAT lerRetornoConsultaSAT(const QString& retorno, const QString& delimitador);
void verificarExcecaoSAT(const QString& retorno, const QString& delimitador);

// The client's queries and HTTP component (a form never shown).
class TF_SAT : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_SAT(QWidget* owner = nullptr);
    ~TF_SAT() override;

    ManagerEDoc IdHTTP1;
    db::Dataset* Q_TagsSAT;
    db::Dataset* Q_TagsSatItem;
    db::Dataset* Q_TagsRecebCupom;

    // The lines of the query's current row up to the column FIM: nulls skipped, values with
    // plain letters, on one line, trimmed.
    void GerarTags(QStringList& arquivo, const db::Dataset& Q_Tags) const;
    static QString ReplaceCaracteres(const QString& value) { return zorva::ReplaceCaracteres(value); }
};

extern TF_SAT* F_SAT;

class TSAT {
public:
    // For a coupon: loads and checks its point of sale's SAT settings (tcDBE: the point of sale's
    // database; tcBDE: the ERP's).
    TSAT(double id_cupom, TTipoConexao tipoConexao);
    // For a point of sale, without a coupon.
    explicit TSAT(double sequencialPDV);
    ~TSAT();
    TSAT(const TSAT&) = delete;
    TSAT& operator=(const TSAT&) = delete;

    // Throws TEnvioRecusadoSAT when the equipment surely did not sign the CF-e, another exception
    // when the outcome is unknown.
    TRetornoManager enviarCFESat(int vExisteCST900, TNFCe& rCFe, db::Dataset& q_Parametros, ui::TRichEdit* mmFita);
    TRetornoManager ConsultarCFeSAT();
    // Throws TCancelamentoIncertoSAT when the outcome is unknown (the answer lost or unreadable
    // after the request left); a refusal is an answer not in "C" or another exception.
    TRetornoManager CancelarCFESAT(const QString& Chave_Acesso, const QString& justificativa);
    QString ImprimirCFE(const QString& chaveAcesso);
    void GerarTX2Sat(int vExisteCST900, TNFCe& rCFe, db::Dataset& q_Parametros, ui::TRichEdit* mmFita);

    const QString& descricao() const { return FDescricao; }
    const QString& chave() const { return FChave; }
    const QString& numeroCupom() const { return FNumeroCupom; }
    const QString& protocolo() const { return FProtocolo; }
    const QString& delimitador() const { return FDelimitador; }
    const QString& Stat() const { return FStat; }
    const QString& NomeImpressora() const { return FNomeImpressora; }
    const QString& Serie() const { return FSerie; }
    // A failure after the equipment accepted the CF-e (its consult or its printing): reported
    // apart, the send itself stands.
    const QString& falhaAposEnvio() const { return FFalhaAposEnvio; }

    // Answer readers (they fill the answer fields above).
    QString LerRetornoEnvio(const QString& retorno);
    void LerRetornoConsulta(const QString& retorno);
    QString LerRetornoCancelamento(const QString& retorno);
    void VerificarExcecao(const QString& retorno) const;

private:
    void criarForm();
    void configurarHttp(const QString& cnpj, const QString& grupo, const QString& usuario, const QString& senha);
    void AtualizarCupom(const QString& situacao);
    void AtualizarTX2(const QString& texto);
    void gravarChaveProtocolo();
    void gravarCupom(const QString& falha, const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros);

    std::unique_ptr<TF_SAT> form_;
    QString FPortaSat, FIpSat, FSerie;
    double FSequencialPDV = 0;
    QString FIdCupom, FDelimitador, FDescricao, FChave, FNumeroCupom, FProtocolo, FStat, FNumeroCupomConsulta;
    QString FNomeImpressora, FFormaImpressao, FDataEmissao, FHoraEmissao;
    QString FFalhaAposEnvio;
    // The printed PDFs, removed with the client.
    std::unique_ptr<QTemporaryDir> pastaTemporaria_;
};

} // namespace zorva
