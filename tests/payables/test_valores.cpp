// The tab "Documento": the net value the title would cost on the day it is looked at, and the
// rules the value fields apply when the user leaves them.
#include "FixturePagar.h"
#include "main/CaseName.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

// Monday 14 December 2026; the Saturday before is the 12th.
const QDate kSegunda(2026, 12, 14);

QDateTime em(const QDate& dia)
{
    return QDateTime(dia, QTime(0, 0));
}

class ValoresTitulo : public FixturePagar {
protected:
    // The editor on title 1 seen on `dia`: `age` drives the tab "Documento"; the editor is closed
    // without saving afterwards.
    void edita(const QDate& dia, const std::function<void(FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age)
    {
        script.setNow(QDateTime(dia, QTime(9, 0)));
        listaOculta();
        posiciona(1);
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
            auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
            age(f, editor);
            // What was typed is left unsaved.
            lista->Q_TituloPagar->Cancel();
            f.close();
        });
        lista->B_AlteraClick(nullptr);
        EXPECT_TRUE(script.scriptDone());
    }
    double liquido() const { return lista->Q_TituloPagar->FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat(); }
    // Leaving the daily-interest field recalculates the net value.
    static void recalcula(FormDriver& f)
    {
        f.focus(QStringLiteral("DBEdit9"));
        f.focus(QStringLiteral("DBEdit14"));
    }
};

struct CasoLiquido {
    const char* nome;
    QDate hoje;
    test::Values titulo;
    double esperado;
};

void PrintTo(const CasoLiquido& c, std::ostream* os)
{
    *os << c.nome;
}

class ValorLiquido : public ValoresTitulo, public ::testing::WithParamInterface<CasoLiquido> {};

const QDateTime kSabado = em(kSegunda.addDays(-2));

const CasoLiquido kCasosLiquido[] = {
    {"DueOnSaturdaySeenOnMonday", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", kSabado}, {"MULTA", 10.0}, {"MORA_DIARIA", 1.0}}, 100.0},
    {"DueOnSaturdaySeenOnTuesday", kSegunda.addDays(1),
     {{"DATA_VENCIMENTO_ORIGINAL", kSabado}, {"MULTA", 10.0}, {"MORA_DIARIA", 1.0}}, 113.0},
    {"DueOnSundaySeenOnMonday", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(-1))}, {"MULTA", 10.0}, {"MORA_DIARIA", 1.0}}, 100.0},
    {"DueOnFridaySeenOnMondayCountsThreeDays", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(-3))}, {"MULTA", 10.0}, {"MORA_DIARIA", 1.5}}, 114.5},
    {"SettledTitleCostsNothing", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(-20))}, {"MULTA", 10.0}, {"DATA_BAIXA", em(kSegunda)}}, 0.0},
    {"InterestAmountCountsBeforeTheDueDate", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(5))}, {"VALOR_JUROS", 7.0}}, 107.0},
    {"DiscountOnItsLastDay", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(5))}, {"DESCONTO", 5.0}, {"TIPO_DESCONTO", "V"},
      {"DATA_DESCONTO", em(kSegunda)}}, 95.0},
    {"DiscountOneDayLate", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(5))}, {"DESCONTO", 5.0}, {"TIPO_DESCONTO", "V"},
      {"DATA_DESCONTO", em(kSegunda.addDays(-1))}}, 100.0},
    {"PercentageDiscount", kSegunda,
     {{"VALOR", 200.0}, {"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(5))}, {"DESCONTO", 10.0}, {"TIPO_DESCONTO", "P"},
      {"DATA_DESCONTO", em(kSegunda.addDays(2))}}, 180.0},
    {"BothDiscountsWithoutAbatement", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(3))}, {"DESCONTO", 5.0}, {"TIPO_DESCONTO", "V"},
      {"DATA_DESCONTO", em(kSegunda.addDays(1))}, {"DESCONTO_DIARIO", 1.0}}, 92.0},
    {"AbatementTakesOnlyTheDiscount", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(3))}, {"ABATIMENTO", 20.0}, {"DESCONTO", 5.0},
      {"TIPO_DESCONTO", "V"}, {"DATA_DESCONTO", em(kSegunda.addDays(1))}, {"DESCONTO_DIARIO", 1.0}}, 75.0},
    {"AbatementWithOnlyTheDailyDiscount", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(3))}, {"ABATIMENTO", 20.0}, {"DESCONTO_DIARIO", 1.0}}, 77.0},
    {"BoletoFeeAdds", kSegunda,
     {{"DATA_VENCIMENTO_ORIGINAL", em(kSegunda.addDays(3))}, {"TAXA_BOLETO", 2.5}}, 102.5},
};

TEST_P(ValorLiquido, IsShownWhenAValueFieldIsLeft)
{
    const CasoLiquido& caso = GetParam();
    titulo(1, 0, test::Com({{"DATA_EMISSAO", em(kSegunda.addDays(-30))}, {"DATA_VENCIMENTO", em(kSegunda.addDays(10))}},
                           caso.titulo));
    edita(caso.hoje, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        recalcula(f);
        EXPECT_DOUBLE_EQ(liquido(), caso.esperado);
        EXPECT_DOUBLE_EQ(editor.ValorLiquidoCalculado(), caso.esperado);
    });
}

INSTANTIATE_TEST_SUITE_P(Casos, ValorLiquido, ::testing::ValuesIn(kCasosLiquido), test::CaseName());

TEST_F(ValoresTitulo, PercentagesBecomeAmountsOfTheValue)
{
    titulo(1, 10, {{"VALOR", 500.0}, {"VALOR_JUROS", 4.0}});
    edita(kSegunda, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        f.type(QStringLiteral("dbMultaPerc"), QStringLiteral("2"));
        f.type(QStringLiteral("dbMoraPerc"), QStringLiteral("0,1"));
        f.focus(QStringLiteral("DBEdit14"));
        db::Dataset& ds = *lista->Q_TituloPagar;
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("MULTA")).AsFloat(), 10.0);
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("MORA_DIARIA")).AsFloat(), 0.5);
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("VALOR_JUROS")).AsFloat(), 0.0)
            << "a daily interest clears the interest amount";
        ds.FieldByName(QStringLiteral("VALOR_JUROS")).SetValue(3.0);
        f.focus(QStringLiteral("DBEdit12"));
        f.focus(QStringLiteral("DBEdit14"));
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("MORA_DIARIA")).AsFloat(), 0.0);
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("JUROS_MORA")).AsFloat(), 0.0);
    });
}

TEST_F(ValoresTitulo, ADiscountDateAfterTheDueDateIsCleared)
{
    titulo(1, 0, {{"DATA_VENCIMENTO", em(kSegunda.addDays(5))}, {"DESCONTO", 5.0}, {"TIPO_DESCONTO", "V"}});
    edita(kSegunda, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.acknowledge(QStringLiteral(
            "ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!"));
        f.type(QStringLiteral("DBDateEdit4"), QStringLiteral("25/12/2026"));
        f.focus(QStringLiteral("DBEdit14"));
        EXPECT_TRUE(lista->Q_TituloPagar->FieldByName(QStringLiteral("DATA_DESCONTO")).IsNull());
    });
}

TEST_F(ValoresTitulo, AnEmptyDueDateKeepsTheFocus)
{
    titulo(1, 5);
    edita(kSegunda, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        script.acknowledge(QStringLiteral("Atenção! Informe a data de vencimento! "));
        lista->Q_TituloPagar->FieldByName(QStringLiteral("DATA_VENCIMENTO")).Clear();
        f.focus(QStringLiteral("DBDateEdit3"));
        f.focus(QStringLiteral("DBEdit14"));
        EXPECT_TRUE(editor.DBDateEdit3->hasFocus());
        lista->Q_TituloPagar->FieldByName(QStringLiteral("DATA_VENCIMENTO")).SetValue(em(kSegunda.addDays(5)));
    });
}

TEST_F(ValoresTitulo, ADiscountClearsTheDailyDiscount)
{
    titulo(1, 10, {{"DESCONTO_DIARIO", 1.0}, {"DESCONTO", QVariant()}});
    edita(kSegunda, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        f.type(QStringLiteral("cxDBCalcEdit1"), QStringLiteral("5"));
        f.focus(QStringLiteral("DBEdit14"));
        EXPECT_DOUBLE_EQ(lista->Q_TituloPagar->FieldByName(QStringLiteral("DESCONTO_DIARIO")).AsFloat(), 0.0);
        EXPECT_TRUE(editor.DBComboBox1->isEnabled());
        EXPECT_TRUE(editor.DBDateEdit4->isEnabled());
        lista->Q_TituloPagar->FieldByName(QStringLiteral("DESCONTO_DIARIO")).SetValue(2.0);
        f.focus(QStringLiteral("DBEdit16"));
        f.focus(QStringLiteral("DBEdit14"));
        EXPECT_DOUBLE_EQ(lista->Q_TituloPagar->FieldByName(QStringLiteral("DESCONTO")).AsFloat(), 0.0)
            << "a daily discount clears the discount";
    });
}

} // namespace
} // namespace zorva::pagar_test

namespace zorva::pagar_test {
namespace {

struct CasoMoeda {
    const char* nome;
    int indice;
    bool estrangeira; // neither the national nor the first foreign currency: the day's rate shows
};

void PrintTo(const CasoMoeda& c, std::ostream* os)
{
    *os << c.nome;
}

class MoedaDoTitulo : public ValoresTitulo, public ::testing::WithParamInterface<CasoMoeda> {};

TEST_P(MoedaDoTitulo, TheDaysRateAndTheExchangeClosingShowForAForeignCurrencyOnly)
{
    const CasoMoeda& caso = GetParam();
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"MOEDA_NACIONAL", 1}});
    titulo(1, 10, {{"CODIGO_INDICE", caso.indice}, {"VALOR_FECHAMENTO_CAMBIO", 0}});
    edita(kSegunda, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        for (QWidget* controle : std::initializer_list<QWidget*>{editor.lblCotacaoDia, editor.DBText_CotacaoDia, editor.Label45,
                                                                 editor.DBText28, editor.lblFechamentoCambio,
                                                                 editor.pnlFechamentoCambio})
            EXPECT_EQ(controle->isVisibleTo(&editor), caso.estrangeira) << controle->objectName().toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Indices, MoedaDoTitulo,
                         ::testing::Values(CasoMoeda{"Real", 1, false}, CasoMoeda{"Dolar", 2, true}), test::CaseName());

} // namespace
} // namespace zorva::pagar_test
