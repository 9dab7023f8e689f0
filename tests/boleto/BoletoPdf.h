#pragma once
// What the tests of the boleto pack share: a title with the beneficiary and payer of the
// examples (the bank's data left for the case), and what a reader makes of a rendered boleto: the
// bar code zbarimg decodes from the page drawn at 300 dpi, and the page's text.
#include "boleto/GBBoleto.h"

#include <QProcess>
#include <QTemporaryDir>

namespace zorva::test {

inline gb::TgbTitulo tituloExemplo()
{
    gb::TgbTitulo t;
    t.Cedente.Nome = QStringLiteral("TRANSPORTES EXEMPLO LTDA");
    t.Cedente.NumeroCPFCGC = QStringLiteral("11222333000181");
    t.LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    t.Sacado.Nome = QStringLiteral("CLIENTE EXEMPLO S.A.");
    t.Sacado.TipoInscricao = gb::tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("011222333000181");
    t.Sacado.Endereco.Rua = QStringLiteral("RUA DAS FLORES, 10");
    t.Sacado.Endereco.Cidade = QStringLiteral("CURITIBA");
    t.Sacado.Endereco.Estado = QStringLiteral("PR");
    t.Sacado.Endereco.CEP = QStringLiteral("80000000");
    return t;
}

inline QString saidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(60000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

struct LeituraPdf {
    QString codigoBarras; // as zbarimg decodes it, blanks trimmed
    QString texto;        // pdftotext -layout
};

// Draws the PDF's page into the folder and reads it back.
inline LeituraPdf lePdf(const QString& pdf, const QTemporaryDir& pasta)
{
    saidaDe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, pasta.filePath(QStringLiteral("pagina"))});
    return {saidaDe(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), pasta.filePath(QStringLiteral("pagina.png"))})
                .trimmed(),
            saidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})};
}

} // namespace zorva::test
