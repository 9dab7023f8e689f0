#pragma once
// Processed CT-e files written after the public layout 3.00 (tests/cte_import/files), the
// registers an import looks its parties and places up in, and the staged rows read back.
//
// Files: cte_rodoviario.xml (payer "toma3" 3, ICMS00, two NF-es and one other document, three
// cargo quantities, dispatcher and receiver), cte_toma4.xml (a payer of its own, ICMS20, one paper
// invoice, no dispatcher or receiver), cte_pessoa_fisica.xml (sender and addressee with a CPF,
// Simples Nacional, one other document without value, no road registration),
// cte_complemento.xml (a complement CT-e: no documents, no cargo) and cte_assinado.xml (signed,
// 60 NF-es, about 20 kB, CR LF line ends).
#include "cte_import/ImportacaoCTe.h"
#include "database/TestDatabase.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>

namespace zorva::cte_import_test {

// What the import dialog says of the CT-e of the files once the review saved it.
inline const QString kConfirmacaoImportacao =
    QStringLiteral("CT-e importado e gravado como autorizado: número 1234, série 1, emitido em 15/03/2017.\n"
                   "No Console CT-e ele é encontrado pelo Período Emissão de 15/03/2017.");

QByteArray arquivo(const QString& nome);
QString caminhoArquivo(const QString& nome);
// The file's text with one replacement made (the text must occur).
QByteArray variante(const QString& nome, const QString& de, const QString& para);

// A bound import of the bytes (parse and bind only).
std::unique_ptr<cte_import::ImportacaoCTe> vincula(const QByteArray& conteudo);

// States SC and SP, the cities of the files, the country BRASIL (id 1, code 1058) and ARGENTINA,
// and company 1 emitting CT-es in homologation.
void registros(db::Connection& c);

// The staged header row of an import, column by column (upper case), values as text.
QMap<QString, QString> linhaTempCte(db::Connection& c, qint64 idTempCte);
// Any value as the golden files write it: empty for null, numbers without trailing zeros, dates
// as yyyy-MM-dd, date-times as yyyy-MM-dd hh:mm:ss.
QString texto(const QVariant& valor);

// Look-ups that find nothing (the register is empty), for tests without a database.
class BuscasVazias : public cte_import::BuscasImportacaoCTe {
public:
    double BuscaEntidade(const QString&) override { return 0; }
    double Busca_UF_IBGE(const QString&) override { return 0; }
    double BuscaCidade(double) override { return 0; }
    QString BuscaPaisEmitente(const QString&, const QString&) override { return {}; }
    QString UsuarioBanco() override { return QStringLiteral("DEMO"); }
};

} // namespace zorva::cte_import_test
