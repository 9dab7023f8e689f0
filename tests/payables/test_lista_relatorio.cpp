// The list report of the payables list: the titles shown, the search's choices in the header and
// the totals of the money columns.
#include "FixturePagar.h"

#include "interaction/PreviewTexts.h"

namespace zorva::pagar_test {
namespace {

TEST_F(FixturePagar, TheListReportShowsTheListedTitlesWithTheirTotals)
{
    titulo(1, 5, {{"VALOR", 1000.0}});
    titulo(2, -5, {{"VALOR", 250.5}, {"MULTA", 10.0}, {"MORA_DIARIA", 1.0}});
    titulo(3, -3, {{"VALOR", 40.0}, {"DATA_BAIXA", hoje(-1)}, {"VALOR_PAGO", 40.0}});
    TF_Titulo_Pagar& tela = mostraLista();
    tela.CheckBox3->setChecked(true);
    tela.B_Pesquisa->Click();
    QStringList textos;
    test::readPreviewTexts(script, textos);
    test::FormDriver(tela).click(QStringLiteral("B_Print"));
    ASSERT_TRUE(script.scriptDone());
    for (const char* esperado : {"Listagem de Títulos a Pagar", "[X] Abertos", "[ ] Liquidados", "[X] Vencidos", "[ ] PagFor",
                                 "Empresa:", "<Todas>", "Vr. Atualizado", "NF-1", "NF-2", "FORNECEDOR ALFA", "1.000,00",
                                 "250,50", "Total", "1.250,50", "1.265,50", "Usuário: DEMO"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado << " not in " << textos.join('|').toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("NF-3"))) << "a settled title is not listed";
    EXPECT_FALSE(tela.Q_TituloPagar->ControlsDisabled());
}

} // namespace
} // namespace zorva::pagar_test
