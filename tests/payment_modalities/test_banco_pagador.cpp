// The paying bank of the modality editor's header: its look-up button ("Pesquisa Banco") and F3
// in its edit open the word search over the banks that pay by file; the bank chosen is written
// and named, a search given up changes nothing.
#include "FixtureModalidade.h"
#include "interaction/FormDriver.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "shell/C_PesquisaGlobal.h"

namespace zorva::modalidade_test {
namespace {

TEST_F(Modalidades, ThePayingBanksLookUpOpensFromItsButtonAndFromF3)
{
    db.insert(QStringLiteral("ZORVA_FIN.BANCO"),
              {{"CODIGO_BANCO", 998}, {"NOME", "BANCO SEM ARQUIVO DE PAGAMENTO"}, {"LEIAUTE_PAGFOR", "CNAB 240"}});
    CriaPesquisasGlobais();
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "31"}, {"VALOR", 10.0},
                           {"CODIGO_BANCO_FORNECEDOR", 237}});
    abre();
    criaEditor();
    QStringList listados;
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
        EXPECT_EQ(f.find<ui::TDBText>(QStringLiteral("DBText2")).text(), QStringLiteral("ITAÚ UNIBANCO S.A."));
        // F3 in the edit: the banks paying by file only; given up, the bank stays.
        script.onModal(QStringLiteral("F_PesquisaGlobal"), [&](test::FormDriver& p) {
            p.type(QStringLiteral("Word_Search"), QStringLiteral("BANCO"));
            p.click(QStringLiteral("B_Pesquisa"));
            db::Dataset& achados = *p.find<ui::TDBGrid>(QStringLiteral("DBGrid1")).DataSet();
            for (achados.First(); !achados.Eof(); achados.Next())
                listados << achados.FieldByName(QStringLiteral("Código")).AsString();
            p.click(QStringLiteral("B_Cancela"));
        });
        ASSERT_TRUE(f.focus(QStringLiteral("DBEdit2")));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(valor("CODIGO_BANCO_MODALIDADE").toInt(), 341);
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).text(), QStringLiteral("341"));

        // The button: the bank chosen is written, named, and its page shown.
        script.onModal(QStringLiteral("F_PesquisaGlobal"), [&](test::FormDriver& p) {
            p.type(QStringLiteral("Word_Search"), QStringLiteral("BRADESCO"));
            p.click(QStringLiteral("B_Pesquisa"));
            p.click(QStringLiteral("B_OK"));
        });
        f.click(QStringLiteral("SpeedButton6"));
        EXPECT_EQ(valor("CODIGO_BANCO_MODALIDADE").toInt(), 237);
        EXPECT_EQ(f.find<ui::TDBText>(QStringLiteral("DBText2")).text(), QStringLiteral("BANCO BRADESCO S.A."));
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).text(), QStringLiteral("237"));
        modalidades->Cancel();
        f.close();
    });
    tela->AlteraRegistro(*modalidades);
    LiberaPesquisasGlobais();
    EXPECT_FALSE(listados.isEmpty());
    EXPECT_FALSE(listados.contains(QStringLiteral("998"))) << "a bank without a payment file pays no modality";
    EXPECT_TRUE(listados.contains(QStringLiteral("1")));
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::modalidade_test
