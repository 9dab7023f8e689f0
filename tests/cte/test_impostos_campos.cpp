// Which tax fields a situation lets the user type, and the values a situation clears or computes.
#include "test_impostos_fixture.h"

#include "cte/U_CteImpostos.h"
#include "platform/ui/DBCtrls.h"
#include "main/CaseName.h"

#include <QWidget>
#include <map>

namespace zorva::cte_test {
namespace {

using ui::clInactiveBorder;
using ui::clMenu;
using ui::clWindow;

// A control's state as "editable" / "locked" and its colour, or "on" / "off" for a check box.
std::map<QString, QString> porControle(const EstadosCampos& estados)
{
    // The map is keyed by control name, so a control reported twice would keep its last state. The
    // tests read it with at(), which throws for a control that was not reported, so a missing
    // state fails the test instead of comparing as empty.
    std::map<QString, QString> mapa;
    for (const EstadoCampo& e : estados) {
        // A state applied through enablement is compared without its colour. Other states put
        // read-only and colour into one string, so a single comparison checks both.
        if (e.PorHabilitacao)
            mapa[e.Controle] = e.Editavel ? QStringLiteral("on") : QStringLiteral("off");
        else
            mapa[e.Controle] = QStringLiteral("%1 %2").arg(e.Editavel ? "editable" : "locked").arg(e.Cor);
    }
    return mapa;
}

// The expected texts must use the same pattern as porControle, word, space, colour, or the
// comparisons fail on format alone.
QString editavel() { return QStringLiteral("editable %1").arg(clWindow); }
QString bloqueado(ui::TColor cor = clInactiveBorder) { return QStringLiteral("locked %1").arg(cor); }

// One situation and the outcome expected of it. aliquota and reducao hold "editable" or "locked";
// baseZero holds "on" or "off".
struct CasoICMS {
    const char* nome;
    const char* situacao;
    const char* aliquota;
    const char* reducao;
    // Whether the check box is enabled, not whether it is ticked; the stored ICMS_BASE_ZERO value
    // is checked separately.
    const char* baseZero;
    double valor;           // ICMS_VALOR after configuring: base 1000, rate 12 unless cleared
    // ICMS_ALIQUOTA_REDUCAO after configuring. It starts at 10, so 0 means the situation cleared
    // it.
    double reducaoDepois;
};

// The fixture gives 000 and 020 taxation type 1, and 040, 041 and 090 types 2, 3 and 9; 999 is not
// in its table and must behave like an untaxed one. The value for 020 is 1000 x 12% = 120, not
// 108: configuring does not take the 10% reduction off the base.
const CasoICMS kCasosICMS[] = {
    {"TaxedWithoutReduction", "000", "editable", "locked", "off", 120, 0},
    {"TaxedWithReduction", "020", "editable", "editable", "off", 120, 10},
    {"Exempt", "040", "locked", "locked", "on", 0, 0},
    {"NotTaxed", "041", "locked", "locked", "on", 0, 0},
    {"OtherType", "090", "locked", "locked", "on", 0, 0},
    {"UnknownSituation", "999", "locked", "locked", "on", 0, 0},
};

class CamposICMS : public ImpostosCte, public ::testing::WithParamInterface<CasoICMS> {};

TEST_P(CamposICMS, SituationDecidesFieldsAndValues)
{
    const CasoICMS& c = GetParam();
    // The starting values make each change visible. 55 is no expected amount, so 120 must have
    // been computed and 0 must have been written; the flag starts at 1, so the taxed rows prove
    // that it is reset.
    abreCte({{"ICMS_BASE_CALCULO", 1000}, {"ICMS_ALIQUOTA", 12}, {"ICMS_ALIQUOTA_REDUCAO", 10}, {"ICMS_VALOR", 55},
             {"ICMS_BASE_ZERO", 1}});
    const auto estados = porControle(ConfiguraCamposICMS(cte, QLatin1String(c.situacao)));
    // Turns the table's word into the full expected text. Any word other than "editable" counts as
    // locked in the default colour, so a misspelt word in a row would be read as locked.
    const auto estado = [](const char* nome) { return QLatin1String(nome) == "editable" ? editavel() : bloqueado(); };
    EXPECT_EQ(estados.at(QStringLiteral("edtImpAliquota")), estado(c.aliquota));
    EXPECT_EQ(estados.at(QStringLiteral("edtImpAliquotaReducao")), estado(c.reducao));
    // The situation stays editable in all rows, the unknown one included, so that the user can
    // still pick another. The base stays locked here because its state depends on the CT-e, which
    // these rows leave at the fixture's defaults.
    EXPECT_EQ(estados.at(QStringLiteral("edtImpSituacaoTributaria")), editavel());
    EXPECT_EQ(estados.at(QStringLiteral("edtImpBaseCalculo")), bloqueado(clMenu));
    EXPECT_EQ(estados.at(QStringLiteral("ckbICMS_BASE_ZERO")), QLatin1String(c.baseZero));
    EXPECT_DOUBLE_EQ(campo("ICMS_VALOR").AsFloat(), c.valor);
    EXPECT_DOUBLE_EQ(campo("ICMS_ALIQUOTA_REDUCAO").AsFloat(), c.reducaoDepois);
    // Taxed rows are recognised by their expected value. A new taxed row expecting a value of 0
    // would therefore be checked against the cleared base and a flag of 1.
    const bool tributado = c.valor > 0;
    EXPECT_DOUBLE_EQ(campo("ICMS_BASE_CALCULO").AsFloat(), tributado ? 1000 : 0);
    EXPECT_EQ(campo("ICMS_BASE_ZERO").AsInteger(), tributado ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, CamposICMS, ::testing::ValuesIn(kCasosICMS),
                         zorva::test::CaseName());

TEST_F(ImpostosCte, IcmsFieldsFollowTheCteItself)
{
    // Each case changes one field of the fixture's ordinary CT-e (TIPO_CTE 0, ORIGEM "M", FECHADO
    // 0, ICMS_SIMPLES_NACIONAL 0), so the difference in the states comes from that field.
    struct Caso {
        const char* nome;
        test::Values valores;
        const char* base;
        const char* situacao;
        const char* baseZero;
    } casos[] = {
        {"complement", {{"TIPO_CTE", 1}}, "editable", "editable", "on"},
        {"imported", {{"ORIGEM", "I"}}, "locked", "editable", "off"},
        {"released", {{"FECHADO", 1}}, "locked", "editable", "off"},
        {"simples", {{"ICMS_SIMPLES_NACIONAL", 1}}, "locked", "locked", "on"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Closes and reopens the dataset before typing, so each case starts from the stored row
        // and not from the one before.
        abreCte(c.valores);
        // The situation is fixed at 040, which by itself locks the base and enables the check box.
        // An editable base, a locked situation or a disabled box must then come from the CT-e.
        const auto estados = porControle(ConfiguraCamposICMS(cte, QStringLiteral("040")));
        EXPECT_EQ(estados.at(QStringLiteral("edtImpBaseCalculo")),
                  QLatin1String(c.base) == "editable" ? editavel() : bloqueado(clMenu));
        EXPECT_EQ(estados.at(QStringLiteral("edtImpSituacaoTributaria")),
                  QLatin1String(c.situacao) == "editable" ? editavel() : bloqueado());
        EXPECT_EQ(estados.at(QStringLiteral("ckbICMS_BASE_ZERO")), QLatin1String(c.baseZero));
    }
}

TEST_F(ImpostosCte, ConfiguringOutsideEditingChangesNoValue)
{
    abreCte({{"ICMS_BASE_CALCULO", 1000}, {"ICMS_ALIQUOTA", 12}, {"ICMS_VALOR", 55}});
    // Post ends the edit state while the typed values stay in the record. In edit state, 040 would
    // bring the value and the rate down to 0; here 55 and 12 must survive, although the states are
    // still reported.
    cte.Post();
    const auto estados = porControle(ConfiguraCamposICMS(cte, QStringLiteral("040")));
    EXPECT_EQ(estados.at(QStringLiteral("edtImpAliquota")), bloqueado());
    EXPECT_DOUBLE_EQ(campo("ICMS_VALOR").AsFloat(), 55);
    EXPECT_DOUBLE_EQ(campo("ICMS_ALIQUOTA").AsFloat(), 12);
}

// One PIS/COFINS situation and its outcome; base is expected of both calculation bases.
struct CasoPisCofins {
    const char* nome;
    const char* situacao;
    bool situacaoEditavel;   // absent from the states when the situation is unknown
    bool aliquotasEditaveis;
    double aliquotaPis, valorPis, aliquotaCofins, valorCofins, base;
};

// Situation 01 has type 1 and gives 1000 x 1.65% = 16.5 and 1000 x 7.6% = 76. Types 2 and 3 (06
// and 07) clear rates and values but keep the base, unlike an exempt ICMS situation. Type 9 (49)
// and the unregistered 99 clear the base as well.
const CasoPisCofins kCasosPisCofins[] = {
    {"Taxed", "01", true, true, 1.65, 16.5, 7.6, 76, 1000},
    {"ZeroRate", "06", true, false, 0, 0, 0, 0, 1000},
    {"Exempt", "07", true, false, 0, 0, 0, 0, 1000},
    {"Other", "49", false, false, 0, 0, 0, 0, 0},
    {"Unknown", "99", false, false, 0, 0, 0, 0, 0},
};

class CamposPisCofins : public ImpostosCte, public ::testing::WithParamInterface<CasoPisCofins> {};

TEST_P(CamposPisCofins, SituationDecidesFieldsAndValues)
{
    const CasoPisCofins& c = GetParam();
    abreCte({{"BASE_CALCULO_PIS", 1000}, {"BASE_CALCULO_COFINS", 1000}, {"ALIQUOTA_PIS", 1.65}, {"ALIQUOTA_COFINS", 7.6},
             {"VALOR_PIS", 1}, {"VALOR_COFINS", 2}});
    const auto estados = porControle(ConfiguraCamposPisCofins(cte, QLatin1String(c.situacao)));
    // Presence is checked before the state is read, because at() would throw for the rows where
    // the control is left out. That covers 49 too, which the fixture does register.
    EXPECT_EQ(estados.count(QStringLiteral("edtCodigoSituacaoPisCofins")), c.situacaoEditavel ? 1u : 0u);
    if (c.situacaoEditavel) {
        EXPECT_EQ(estados.at(QStringLiteral("edtCodigoSituacaoPisCofins")), editavel());
    }
    for (const char* controle : {"edtAliquotaPis", "edtAliquotaCofins"})
        EXPECT_EQ(estados.at(QLatin1String(controle)), c.aliquotasEditaveis ? editavel() : bloqueado()) << controle;
    EXPECT_DOUBLE_EQ(campo("ALIQUOTA_PIS").AsFloat(), c.aliquotaPis);
    EXPECT_DOUBLE_EQ(campo("VALOR_PIS").AsFloat(), c.valorPis);
    EXPECT_DOUBLE_EQ(campo("ALIQUOTA_COFINS").AsFloat(), c.aliquotaCofins);
    EXPECT_DOUBLE_EQ(campo("VALOR_COFINS").AsFloat(), c.valorCofins);
    EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_PIS").AsFloat(), c.base);
    EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_COFINS").AsFloat(), c.base);
}

INSTANTIATE_TEST_SUITE_P(Casos, CamposPisCofins, ::testing::ValuesIn(kCasosPisCofins),
                         zorva::test::CaseName());

TEST(EstadosCampos, AppliedToTheFormsControlsByName)
{
    // The controls get tela as their parent, and Qt deletes children with their parent, so the
    // plain new needs no matching delete.
    QWidget tela;
    auto* situacao = new ui::TDBEdit(&tela, QStringLiteral("edtImpSituacaoTributaria"));
    auto* aliquota = new ui::TDBEdit(&tela, QStringLiteral("edtImpAliquota"));
    auto* baseZero = new ui::TDBCheckBox(&tela, QStringLiteral("ckbICMS_BASE_ZERO"));
    // Starts read-only, so that ending up editable can only be the work of the applied state.
    aliquota->setReadOnly(true);

    // The fourth value marks a state applied through enablement: the check box is disabled, while
    // the two edits change their read-only flag and colour.
    AplicaEstadosCampos(&tela, {{QStringLiteral("edtImpSituacaoTributaria"), false, clInactiveBorder},
                                {QStringLiteral("edtImpAliquota"), true, clWindow},
                                {QStringLiteral("ckbICMS_BASE_ZERO"), false, clWindow, true}});
    EXPECT_TRUE(situacao->ReadOnly());
    EXPECT_EQ(situacao->Color(), clInactiveBorder);
    EXPECT_FALSE(aliquota->ReadOnly());
    EXPECT_EQ(aliquota->Color(), clWindow);
    EXPECT_FALSE(baseZero->isEnabled());
}

// A rule naming a control the form lacks is a fault of the form, never skipped.
TEST(EstadosCampos, AMissingControlIsAnError)
{
    QWidget tela;
    new ui::TDBEdit(&tela, QStringLiteral("edtImpAliquota"));
    // The first entry names an existing control, so the exception can only come from the second.
    // The test does not settle whether the first entry was already applied when it is thrown.
    EXPECT_THROW(AplicaEstadosCampos(&tela, {{QStringLiteral("edtImpAliquota"), true, clWindow},
                                             {QStringLiteral("edtSemControle"), false, clMenu}}),
                 std::logic_error);
}

} // namespace
} // namespace zorva::cte_test
