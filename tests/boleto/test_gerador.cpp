// The generator's run over a key list: boletos numbered, rendered, logged and merged into one
// document, a stored boleto reused, a title regenerated on request, and the typeable line
// stored where the NF-e send reads it.
#include "GeradorFixture.h"

#include "shell/CodigosBoleto.h"
#include "shell/U_Rotinas.h"

#include <QFile>

namespace zorva::boleto_test {
namespace {

class Gerador : public GeradorFixture {};

// Three titles without a number go through one run. The test checks both sides of the result: the
// single merged file, read with qpdf, and the log, number and line stored for each title.
TEST_F(Gerador, TresTitulosDaoTresLogsEUmDocumentoDeTresPaginas)
{
    for (int t : {11, 12, 13})
        titulo(t, 341);
    naLista({11, 12, 13});

    EXPECT_TRUE(gera());

    ASSERT_EQ(ui.opened().size(), 1);
    const QString mesclado = ui.opened().first();
    EXPECT_EQ(rodar(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), mesclado}).trimmed(), QStringLiteral("3"));
    EXPECT_TRUE(rodar(QStringLiteral("qpdf"), {QStringLiteral("--check"), mesclado}).contains(QStringLiteral("No syntax or stream encoding errors")));
    // Removed only after both qpdf calls have read it.
    QFile::remove(mesclado);
    for (int t : {11, 12, 13}) {
        EXPECT_EQ(logs(t), 1) << t;
        const QString linha = linhaDe(t);
        EXPECT_TRUE(ValidaLinhaDigitavel(SomenteNumeros(linha))) << linha.toStdString();
        // A bar code starts with the bank's three digits, so converting the stored line back shows
        // which bank it was made for.
        EXPECT_EQ(CodigoBarrasDaLinhaDigitavel(linha).left(3), QStringLiteral("341"));
    }
    // Numbers follow the bank's counter from the start of its range.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 13")).toString(),
              QStringLiteral("102"));
    // Title 11 is first in the list and takes number 100, which ends its file name; title 13, the
    // third, therefore gets 102 above.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ORIGEM || '/' || JUSTIFICATIVA || '/' || NOME_ARQUIVO FROM ZORVA_FIN.TITULO_RECEBER_BOLETO "
                                       "WHERE SEQUENCIAL_TITULO_RECEBER = 11"))
                  .toString(),
              QStringLiteral("M/pedido do cliente/Boleto_NF11-1_100.pdf"));
}

TEST_F(Gerador, BoletoGuardadoEReaproveitadoERegeradoQuandoPedido)
{
    // Title 21 arrives with number 55 already set, while title 22 has none. The last check can
    // then tell a kept number from a newly drawn one.
    titulo(21, 341, {{"NUMERO_TITULO_BANCO", "55"}});
    titulo(22, 341);
    QByteArray antigo;
    {
        // A stored boleto made by an earlier run.
        naLista({21});
        // Passing true asks for a new boleto even when one is stored. Here none exists yet, so
        // this run creates the first log row.
        EXPECT_TRUE(gera(true));
        ASSERT_EQ(logs(21), 1);
        antigo = db.scalar(QStringLiteral("SELECT BOLETO_IMPRESSO FROM ZORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 21")).toByteArray();
    }
    naLista({21, 22});
    EXPECT_TRUE(gera());
    EXPECT_EQ(logs(21), 1) << "reused, not generated again";
    EXPECT_EQ(logs(22), 1);
    // The list grows over the runs of the test: the first entry is the single boleto made above,
    // the last is the merged file of this run, with one reused and one new page.
    ASSERT_EQ(ui.opened().size(), 2);
    EXPECT_EQ(rodar(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), ui.opened().last()}).trimmed(), QStringLiteral("2"));

    naLista({21});
    EXPECT_TRUE(gera(true));
    // Regenerating adds a second log row and leaves the earlier one in place.
    EXPECT_EQ(logs(21), 2) << "regenerated on request";
    // The title keeps its nosso número.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 21")).toString(),
              QStringLiteral("55"));
    for (const QString& arquivo : ui.opened())
        QFile::remove(arquivo);
}

TEST_F(Gerador, LinhaDigitavelGuardadaEALinhaQueANotaLe)
{
    // The rows form the chain the database function has to follow: invoice 801, outgoing note 701,
    // then title 31 through the relationship row. If one link is missing, the function cannot
    // reach the title.
    db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL"), {{"ID_NOTA_FISCAL", 801}, {"CODIGO_EMPRESA", 1}});
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 701}, {"ID_NOTA_FISCAL", 801}, {"NOTA_SAIDA", 5001}});
    titulo(31, 341);
    db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
              {{"ID_RELACIONAMENTO_TITULO_REC", 1}, {"SEQUENCIAL_TITULO_RECEBER", 31}, {"SEQUENCIAL_NOTA", 701}});
    naLista({31});

    EXPECT_TRUE(gera());

    const QString linha = linhaDe(31);
    EXPECT_FALSE(linha.isEmpty());
    // The function must return the stored text unchanged, dots and spaces included.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ZORVA_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA(801) FROM DUAL")).toString(), linha);
    for (const QString& arquivo : ui.opened())
        QFile::remove(arquivo);
}

TEST_F(Gerador, ListaVaziaAvisaETerminaSemNada)
{
    naLista({});
    ui.acknowledge(QStringLiteral("Não há boletos a serem impressos!"));
    // An empty list does not end with a false result: after the notice, gera throws ui::Abort,
    // which also stops whatever the caller would do next.
    EXPECT_THROW(gera(), ui::Abort);
}

} // namespace
} // namespace zorva::boleto_test
