// The payables list: which titles each combination of the search controls lists.
#include "FixturePagar.h"
#include "main/CaseName.h"

namespace zorva::pagar_test {
namespace {

// One state of the search controls and the keys it must list.
struct Caso {
    const char* nome;
    friend void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }
    bool abertos;
    bool liquidados;
    bool vencidos;
    bool pagfor;
    // 0 stands for the choice of all companies.
    int empresa;
    // Written to the employee's record: with 0 the user sees only the titles he created, so title
    // 6 drops out.
    int visualizaTodos;
    const char* campo;    // search field, empty for none
    const char* operador;
    const char* texto;
    // In list order, by due date; the comparison fails on a wrong order as well as on a wrong set.
    QList<qint64> esperado;
};

// Ten titles, each differing from the ordinary one in what some case searches by. Titles 7, 8 and
// 10 are expected in no case: 7 has another SEQUENCIAL_ESPECIE_TITULO, and 8 and 10 belong to a
// company closed to the user.
class CriteriosLista : public FixturePagar, public ::testing::WithParamInterface<Caso> {
protected:
    CriteriosLista()
    {
        titulo(1, 5);
        titulo(2, -5, {{"VALOR", 250.0}});
        // Settled, but with its due date past, so it is listed when settled and overdue are ticked
        // together. Title 4, settled before falling due, is not.
        titulo(3, -3, {{"DATA_BAIXA", hoje(-2)}, {"VALOR_PAGO", 100.0}});
        titulo(4, 3, {{"DATA_BAIXA", hoje(-1)}, {"VALOR_PAGO", 100.0}});
        titulo(5, 1, {{"CODIGO_EMPRESA", 2}, {"CODIGO_EMPRESA_LOCAL", 2}, {"CODIGO_FORNECEDOR", kOutroFornecedor}});
        titulo(6, -1, {{"USUARIO_CRIACAO", "OUTRO"}, {"NUMERO_TITULO", "ABC-77"}});
        titulo(7, 2, {{"SEQUENCIAL_ESPECIE_TITULO", 3}});
        titulo(8, 2, {{"CODIGO_EMPRESA", kEmpresaProibida}, {"CODIGO_EMPRESA_LOCAL", kEmpresaProibida}});
        titulo(9, 4);
        // Only the local company is the forbidden one here, and that alone is enough to hide the
        // title.
        titulo(10, 6, {{"CODIGO_EMPRESA_LOCAL", kEmpresaProibida}});
        // Title 9's item has no RETORNO and so still awaits its answer; title 1's item has one.
        // The PagFor search must list 9 alone.
        db.insert(QStringLiteral("ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO"),
                  {{"ID_ITEM_PAGAMENTO_ELETRONICO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 9}});
        db.insert(QStringLiteral("ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO"),
                  {{"ID_ITEM_PAGAMENTO_ELETRONICO", 2}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"RETORNO", "O"}});
    }
};

TEST_P(CriteriosLista, ListsTheTitlesOfTheCriteria)
{
    const Caso& caso = GetParam();
    // There is no WHERE, so the setting reaches the logged-in user whichever employee that is. It
    // is in place before the list opens.
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = :v"),
            {{"v", caso.visualizaTodos}});
    TF_Titulo_Pagar& tela = mostraLista();
    test::FormDriver f(tela);
    tela.EscolheEmpresa(caso.empresa);
    tela.CheckBox1->setChecked(caso.abertos);
    tela.CheckBox2->setChecked(caso.liquidados);
    tela.CheckBox3->setChecked(caso.vencidos);
    tela.CheckBox4->setChecked(caso.pagfor);
    if (*caso.campo) {
        // The field comes before the operator, because choosing a field refills the operators in
        // ComboBox2.
        f.choose(QStringLiteral("ComboBox1"), QString::fromUtf8(caso.campo));
        f.choose(QStringLiteral("ComboBox2"), QString::fromUtf8(caso.operador));
        tela.Word_Search->setText(QString::fromUtf8(caso.texto));
    }
    f.click(QStringLiteral("B_Pesquisa"));
    EXPECT_EQ(chaves(), caso.esperado);
}

// With no box ticked the result is the same as with the first three ticked. Text searches ignore
// case: "c-7" finds ABC-77. The surrounding spaces in " alfa " are dropped. A search by key still
// obeys the boxes: title 2 is open, so it is not found among the settled ones.
const Caso kCasos[] = {
    {"abertos_a_vencer", true, false, false, false, 0, 1, "", "", "", {5, 9, 1}},
    {"abertos_e_liquidados", true, true, false, false, 0, 1, "", "", "", {3, 5, 4, 9, 1}},
    {"abertos_e_vencidos_todos_abertos", true, false, true, false, 0, 1, "", "", "", {2, 6, 5, 9, 1}},
    {"liquidados", false, true, false, false, 0, 1, "", "", "", {3, 4}},
    {"liquidados_e_vencidos", false, true, true, false, 0, 1, "", "", "", {2, 3, 6}},
    {"so_vencidos", false, false, true, false, 0, 1, "", "", "", {2, 6}},
    {"todos_marcados", true, true, true, false, 0, 1, "", "", "", {2, 3, 6, 5, 4, 9, 1}},
    {"nenhum_marcado", false, false, false, false, 0, 1, "", "", "", {2, 3, 6, 5, 4, 9, 1}},
    {"uma_empresa", true, true, true, false, 2, 1, "", "", "", {5}},
    {"pagfor_aguardando_retorno", true, false, true, true, 0, 1, "", "", "", {9}},
    {"usuario_ve_so_os_seus", true, true, true, false, 0, 0, "", "", "", {2, 3, 5, 4, 9, 1}},
    {"valor_igual", true, true, true, false, 0, 1, "Valor", "=", "250", {2}},
    {"valor_maior", true, true, true, false, 0, 1, "Valor", ">", "100", {2}},
    {"numero_contendo", true, true, true, false, 0, 1, "Numero_Titulo", "Contendo", "c-7", {6}},
    {"numero_iniciado", true, true, true, false, 0, 1, "Numero_Titulo", "Iniciado", "nf-", {2, 3, 5, 4, 9, 1}},
    {"chave_de_titulo_em_aberto", true, true, true, false, 0, 1, "Sequencial_Titulo_Pagar", "=", "2", {2}},
    {"chave_fora_do_estado_marcado", false, true, false, false, 0, 1, "Sequencial_Titulo_Pagar", "=", "2", {}},
    {"fornecedor_por_codigo", true, true, true, false, 0, 1, "Código Fornecedor", "=", "14", {5}},
    {"fantasia_finalizado", true, true, true, false, 0, 1, "Nome_Fantasia_Fornecedor", "Finalizado", "elta", {5}},
    {"fantasia_igual", true, true, true, false, 0, 1, "Nome_Fantasia_Fornecedor", "=", " alfa ", {2, 3, 6, 4, 9, 1}},
};

INSTANTIATE_TEST_SUITE_P(Pesquisa, CriteriosLista, ::testing::ValuesIn(kCasos), test::CaseName());

// A numeric field offers comparisons only, while the supplier code also accepts the text
// operators, with the first of them preselected.
TEST_F(FixturePagar, TheOperatorsFollowTheSearchField)
{
    TF_Titulo_Pagar& tela = mostraLista();
    test::FormDriver f(tela);
    f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Valor"));
    EXPECT_EQ(tela.ComboBox2->Items().join(','), QStringLiteral("=,<,<=,>,>=,<>"));
    f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Código Fornecedor"));
    EXPECT_EQ(tela.ComboBox2->Items().join(','), QStringLiteral("Contendo,Iniciado,Finalizado,=,<,<=,>,>=,<>"));
    EXPECT_EQ(tela.ComboBox2->ItemIndex(), 0);
}

TEST_F(FixturePagar, PagForChecksOpenAndOverdueAndLiquidadosUnchecksIt)
{
    TF_Titulo_Pagar& tela = mostraLista();
    test::FormDriver f(tela);
    // Both boxes start opposite to what PagFor must set, so the checks below cannot pass without a
    // change.
    tela.CheckBox2->setChecked(true);
    tela.CheckBox3->setChecked(false);
    // Clicked through the driver, as a user would, so that the box's click handling runs.
    f.click(QStringLiteral("CheckBox4"));
    EXPECT_TRUE(tela.CheckBox1->Checked());
    EXPECT_TRUE(tela.CheckBox3->Checked());
    EXPECT_FALSE(tela.CheckBox2->Checked());
    f.click(QStringLiteral("CheckBox2"));
    EXPECT_FALSE(tela.CheckBox4->Checked());
}

// The forbidden company is absent from the choices. The entry for all comes last but is the
// initial one, reported as company 0.
TEST_F(FixturePagar, TheCompanyChoiceListsOnlyTheUsersCompanies)
{
    TF_Titulo_Pagar& tela = mostraLista();
    EXPECT_EQ(tela.Combo_Empresa->Items(),
              QStringList({QStringLiteral("(01) TRANSPORTES UM"), QStringLiteral("(02) TRANSPORTES DOIS"),
                           QStringLiteral("<Todas>")}));
    EXPECT_EQ(tela.EmpresaEscolhida(), 0);
}

// Title 3 is past its due date too, but it is settled and keeps the default colour.
TEST_F(FixturePagar, OverdueOpenTitlesAreRedOtherOpenOnesBlue)
{
    titulo(1, 5);
    titulo(2, -5);
    titulo(3, -3, {{"DATA_BAIXA", hoje(-2)}});
    TF_Titulo_Pagar& tela = mostraLista();
    tela.CheckBox2->setChecked(true);
    tela.CheckBox3->setChecked(true);
    tela.B_Pesquisa->Click();
    // The colours are read by row number, so the order must hold first: title 2 in row 0, title 3
    // in row 1 and title 1 in row 2.
    ASSERT_EQ(chaves(), QList<qint64>({2, 3, 1}));
    EXPECT_EQ(tela.DBGrid1->CellStyle(0, 3).FontColor, ui::clRed);
    EXPECT_EQ(tela.DBGrid1->CellStyle(1, 3).FontColor, ui::clDefault);
    EXPECT_EQ(tela.DBGrid1->CellStyle(2, 3).FontColor, ui::clBlue);
    EXPECT_EQ(tela.DBGrid1->CellText(2, 8), QStringLiteral("100,00"));
}

} // namespace
} // namespace zorva::pagar_test
