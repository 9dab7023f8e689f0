// A CT-e's receivable title as the clerk makes it: "Inclui Cobrança" on the CT-e editor opens the
// title editor on a new title of the payer, the clerk types account, due date and value and
// saves; "Altera Cobrança" opens it again.
#include "test_titulo_fixture.h"

namespace zorva::receivables_test {
namespace {

TEST_F(Titulos, TheListIsRegisteredAsTheCteEditorsReceivablesList)
{
    EXPECT_TRUE(ServicoTela<ListaTitulosReceber>::Registrada());
    const auto lista = ServicoTela<ListaTitulosReceber>::Cria(nullptr);
    EXPECT_EQ(lista->Q_Titulo_Receber().objectName(), QStringLiteral("Q_Titulo_Receber"));
}

TEST_F(Titulos, InsertingATitleStoresItForThePayerWithItsLinkAndChangingItKeepsOneLink)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.dbeNumero->text(), QStringLiteral("9001-1"));
        EXPECT_EQ(e.rgOrigem->Value(), QStringLiteral("D"));
        digitaTitulo(t);
        EXPECT_EQ(e.dbeVencimento->text(), data(diaUtil(30))) << "the due date follows the first due date";
        t.click(QStringLiteral("B_Grava"));
        EXPECT_FALSE(t.isOpen());
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("NUMERO_TITULO = '9001-1'")), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "CODIGO_CLIENTE").toInt(), 201);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "CODIGO_EMPRESA").toInt(), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "CODIGO_EMPRESA_LOCAL").toInt(), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "VALOR").toDouble(), 1234.56);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "MANUAL").toInt(), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "DATA_VENCIMENTO").toDateTime(), diaUtil(30));
    EXPECT_EQ(links(9001), 1);

    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.dbeValor->text(), QStringLiteral("1.234,56")) << "shown as money";
        t.type(QStringLiteral("dbeMulta"), QStringLiteral("12,5"));
        t.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "MULTA").toDouble(), 12.5);
    EXPECT_EQ(links(9001), 1);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
}

} // namespace
} // namespace zorva::receivables_test
