// The ICMS rule of a CT-e: which rule a CT-e gets, when it is applied, and the Simples Nacional box.
#include "test_impostos_fixture.h"

#include "cte/U_CteImpostos.h"
#include "main/CaseName.h"
#include "shell/U_Rotinas.h"

namespace zorva::cte_test {
namespace {

// simples to ufFinal are the lookup's inputs, the rest its expected results. A categoria of 0
// means that the CT-e has no category.
struct CasoRegra {
    const char* nome;
    int simples;
    double entidade;
    double categoria;
    const char* ufInicial;
    const char* ufFinal;
    double cfop;
    const char* cst;
    double aliquota;
    double reducao;
    const char* natureza;
    const char* situacao;
};

// What the caller passes in: kept wherever the lookup has nothing to say.
DadosICMS antes()
{
    // None of these values occurs in the fixture's rules, so finding one afterwards proves that
    // the lookup did not write that member. The order is CFOP, situation, rate, reduction and the
    // two descriptions.
    return {9999, QStringLiteral("ZZZ"), 99, 98, QStringLiteral("ANTES"), QStringLiteral("SITUACAO ANTES")};
}

// A matching category outranks a matching start state. From SP with category 5, rule 1 gives 6353
// although only rule 2 has an SP variant; with category 6, rule 1 drops out and that variant gives
// 6354. Within a rule, the start-state variant beats the rule's own values. With simples 1 the
// situation is 090 and both rates are 0 even where no rule is found; a rule then supplies just the
// CFOP and its description.
const CasoRegra kCasosRegra[] = {
    {"CategoryVariantForTheStartStateWins", 0, 10, 5, "SC", "PR", 6352, "020", 7, 10, "CFOP 6352", "COM REDUÇÃO"},
    {"CategoryRuleBeatsEveryCategoryVariant", 0, 10, 5, "SP", "PR", 6353, "000", 12, 0, "CFOP 6353",
     "TRIBUTADA INTEGRALMENTE"},
    {"EveryCategoryVariantForOtherCategory", 0, 10, 6, "SP", "PR", 6354, "041", 0, 0, "CFOP 6354", "NÃO TRIBUTADA"},
    {"EveryCategoryRuleWithoutVariant", 0, 10, 6, "RJ", "PR", 6351, "040", 0, 0, "CFOP 6351", "ISENTA"},
    {"NoCategoryTakesEveryCategoryRule", 0, 10, 0, "RJ", "PR", 6351, "040", 0, 0, "CFOP 6351", "ISENTA"},
    {"RulesOfTheIssuerOnly", 0, 11, 5, "SC", "PR", 6360, "000", 4, 0, "CFOP 6360", "TRIBUTADA INTEGRALMENTE"},
    {"NoRuleForTheEndStateKeepsValues", 0, 10, 5, "SC", "BA", 9999, "ZZZ", 99, 98, "ANTES", "SITUACAO ANTES"},
    {"EmptyEndStateReadsNoRule", 0, 10, 5, "SC", "  ", 9999, "ZZZ", 99, 98, "ANTES", "SITUACAO ANTES"},
    {"SimplesTakesOnlyTheCfopOfTheRule", 1, 10, 5, "SC", "PR", 6352, "090", 0, 0, "CFOP 6352", "OUTROS"},
    {"SimplesWithoutEndStateKeepsCfop", 1, 10, 5, "SC", "", 9999, "090", 0, 0, "ANTES", "OUTROS"},
    {"SimplesWithoutRuleKeepsCfop", 1, 10, 5, "SC", "BA", 9999, "090", 0, 0, "ANTES", "OUTROS"},
};

class RegraICMS : public ImpostosCte, public ::testing::WithParamInterface<CasoRegra> {};

TEST_P(RegraICMS, TakesTheBestRankedRule)
{
    const CasoRegra& c = GetParam();
    DadosICMS dados = antes();
    // dados goes in with the old values and comes out with the result, so a failed lookup shows as
    // unchanged members.
    BuscaDadosICMS(db.connection(), c.simples, c.entidade, c.categoria, QLatin1String(c.ufInicial),
                   QLatin1String(c.ufFinal), dados);
    EXPECT_EQ(dados.Cfop, c.cfop);
    EXPECT_EQ(dados.CSTICMS, QLatin1String(c.cst));
    EXPECT_EQ(dados.Aliquota, c.aliquota);
    EXPECT_EQ(dados.Reducao, c.reducao);
    // The descriptions contain accented letters, so they are decoded as UTF-8; the codes above are
    // plain ASCII, for which Latin-1 is enough.
    EXPECT_EQ(dados.DescNatureza, QString::fromUtf8(c.natureza));
    EXPECT_EQ(dados.DescSituacao, QString::fromUtf8(c.situacao));
}

INSTANTIATE_TEST_SUITE_P(Casos, RegraICMS, ::testing::ValuesIn(kCasosRegra),
                         zorva::test::CaseName());

TEST_F(ImpostosCte, RuleLookupBindsTheStatesAsValues)
{
    DadosICMS dados = antes();
    // Pasted into the SQL text, the quotes would make the condition true and some rule would be
    // found. Bound as a value, the whole text is compared with the states, matches none and leaves
    // "ZZZ" in place.
    BuscaDadosICMS(db.connection(), 0, 10, 5, QStringLiteral("SC"), QStringLiteral("PR' OR '1'='1"), dados);
    EXPECT_EQ(dados.CSTICMS, QStringLiteral("ZZZ"));
}

TEST_F(ImpostosCte, AppliesTheRuleToACteWithoutSituation)
{
    // The stored CT-e has no situation, so the rule applies without being forced. Issuer 10,
    // category 5, SC to PR leads to the SC variant of rule 1. The two descriptions are joined
    // columns, so they must be set along with the codes to match them before the row is read
    // again.
    AplicaRegraICMS(cte, false);
    EXPECT_EQ(campo("CFOP").AsInteger(), 6352);
    EXPECT_EQ(campo("NOME_CFOP").AsString(), QStringLiteral("CFOP 6352"));
    EXPECT_EQ(campo("ICMS_CST").AsString(), QStringLiteral("020"));
    EXPECT_EQ(campo("DESCRICAO_SITUACAO_TRIBUTARIA").AsString(), QStringLiteral("COM REDUÇÃO"));
    EXPECT_EQ(campo("ICMS_ALIQUOTA").AsFloat(), 7);
    EXPECT_EQ(campo("ICMS_ALIQUOTA_REDUCAO").AsFloat(), 10);
}

TEST_F(ImpostosCte, RuleWithoutCfopLeavesCfopEmpty)
{
    // Rule 3 carries CFOP 0, which must end up as null and must not leave the typed 5353 standing.
    // The city ids still point to SC and PR, so the 18% also shows that the lookup takes the end
    // state from the UF field.
    abreCte({{"CFOP", 5353}, {"CIDADE_FINAL_PRESTACAO_UF", "MG"}});
    AplicaRegraICMS(cte, false);
    EXPECT_TRUE(campo("CFOP").IsNull());
    EXPECT_EQ(campo("ICMS_ALIQUOTA").AsFloat(), 18);
}

TEST_F(ImpostosCte, ASetSituationIsKeptUnlessForced)
{
    // All three values differ from what the rule would give (020, 7, 6352). One set situation
    // therefore protects the rate and the CFOP too, until the second call forces the rule.
    abreCte({{"ICMS_CST", "040"}, {"ICMS_ALIQUOTA", 3}, {"CFOP", 6351}});
    AplicaRegraICMS(cte, false);
    EXPECT_EQ(campo("ICMS_CST").AsString(), QStringLiteral("040"));
    EXPECT_EQ(campo("ICMS_ALIQUOTA").AsFloat(), 3);
    EXPECT_EQ(campo("CFOP").AsInteger(), 6351);

    AplicaRegraICMS(cte, true);
    EXPECT_EQ(campo("ICMS_CST").AsString(), QStringLiteral("020"));
    EXPECT_EQ(campo("CFOP").AsInteger(), 6352);
}

TEST_F(ImpostosCte, NothingIsAppliedOutsideEditing)
{
    // Cancel leaves the edit state. Even the forced call must then write nothing.
    cte.Cancel();
    AplicaRegraICMS(cte, true);
    EXPECT_TRUE(campo("ICMS_CST").IsNull());
    EXPECT_TRUE(campo("CFOP").IsNull());
}

TEST_F(ImpostosCte, SimplesBoxReappliesTheRuleAndLocksTheFields)
{
    abreCte({{"ICMS_CST", "000"}, {"ICMS_ALIQUOTA", 12}, {"CFOP", 6353}});
    // The flag is set before the call because SimplesNacionalAlterado receives just the dataset
    // and reads the new choice from it.
    campo("ICMS_SIMPLES_NACIONAL").SetAsInteger(1);
    // The CT-e already has situation 000, which an unforced rule would keep, so the change to 090
    // shows that ticking the box overrides it.
    EstadosCampos estados = SimplesNacionalAlterado(cte);
    EXPECT_EQ(campo("ICMS_CST").AsString(), QStringLiteral("090"));
    EXPECT_EQ(campo("DESCRICAO_SITUACAO_TRIBUTARIA").AsString(), QStringLiteral("OUTROS"));
    EXPECT_EQ(campo("ICMS_ALIQUOTA").AsFloat(), 0);
    EXPECT_EQ(campo("ICMS_ALIQUOTA_REDUCAO").AsFloat(), 0);
    EXPECT_EQ(campo("CFOP").AsInteger(), 6352);
    for (const EstadoCampo& e : estados) {
        EXPECT_FALSE(e.Editavel) << e.Controle.toStdString();
        // The locked colour here is clMenu, whereas ConfiguraCamposICMS locks the situation field
        // with clInactiveBorder.
        EXPECT_EQ(e.Cor, ui::clMenu) << e.Controle.toStdString();
    }

    // Unticking looks the rule up again instead of restoring what was there: the result is 020
    // with 7% and 10%, not the 000 with 12% typed at the start.
    campo("ICMS_SIMPLES_NACIONAL").SetAsInteger(0);
    estados = SimplesNacionalAlterado(cte);
    EXPECT_EQ(campo("ICMS_CST").AsString(), QStringLiteral("020"));
    EXPECT_EQ(campo("ICMS_ALIQUOTA").AsFloat(), 7);
    EXPECT_EQ(campo("ICMS_ALIQUOTA_REDUCAO").AsFloat(), 10);
    for (const EstadoCampo& e : estados) {
        EXPECT_TRUE(e.Editavel) << e.Controle.toStdString();
        EXPECT_EQ(e.Cor, ui::clWindow) << e.Controle.toStdString();
    }
}

TEST(RedondaValores, RoundsHalvesToTheEvenNeighbourAtTheDecimalsAsked)
{
    // The halves used here are exact in binary, so they are true ties: 0.125 at two decimals is
    // 12.5 cents and goes to the even 12, while 0.375 is 37.5 and goes to 38.
    struct Caso {
        double valor;
        quint8 casas;
        double esperado;
    } casos[] = {
        {0.125, 2, 0.12}, {0.375, 2, 0.38}, {12.344, 2, 12.34},
        // A division by 100 instead of ten to the decimals would give 0.02 and 0.000625 here.
        {2.5, 0, 2}, {3.5, 0, 4}, {1234.4, 0, 1234},
        {0.0625, 3, 0.062}, {0.1875, 3, 0.188}, {12.3456, 3, 12.346},
    };
    // casas is cast to int for the message, because a quint8 would be streamed as a character.
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(RedondaValores(c.valor, c.casas), c.esperado) << c.valor << " with " << int(c.casas);
}

// Several bases may reduce to the same cents: the one given back reduces to the very same base
// (so that reducing it again changes nothing) and lies within the cents the reduction hides.
TEST(BaseSemReducao, GivesBackABaseThatReducesToTheSameCents)
{
    // Repeats the reduction step: the share is rounded to cents first and then subtracted, so 1000
    // less 10% is 1000 - 100.00 = 900.
    const auto reduz = [](double base, double reducao) {
        return ArredondaCasas(2, base - RedondaValores(base * reducao / 100, 2));
    };
    for (const double base : {1000.0, 999.99, 0.07, 123456.78, 10.01})
        for (const double reducao : {0.0, 10.0, 33.33, 41.67, 99.5}) {
            const double reduzida = reduz(base, reducao);
            const double devolvida = BaseSemReducao(reduzida, reducao);
            EXPECT_DOUBLE_EQ(reduz(devolvida, reducao), reduzida) << base << " less " << reducao << "%";
            // The tolerance grows with the reduction, because one cent of the reduced base then
            // covers more of the whole one. At 99.5% it is 0.005 + 0.01 / 0.005 = 2.005; at 0% it
            // is 0.015.
            EXPECT_NEAR(devolvida, base, 0.005 + 0.01 / (1 - reducao / 100)) << base << " less " << reducao << "%";
        }
    EXPECT_DOUBLE_EQ(BaseSemReducao(900, 10), 1000);
    // A 100% reduction leaves a factor of 0, so the whole base cannot be found by division; the
    // expected answer is 0.
    EXPECT_DOUBLE_EQ(BaseSemReducao(0, 100), 0);
}

TEST_F(ImpostosCte, TheReductionIsTakenOnceFromTheWholeBase)
{
    abreCte({{"ICMS_BASE_CALCULO", 1000}, {"ICMS_ALIQUOTA_REDUCAO", 10}});
    // The second argument is the reduction the base already carries; 0 says that it is still
    // whole.
    AtualizaICMSReducao(cte, 0);
    EXPECT_DOUBLE_EQ(campo("ICMS_BASE_CALCULO").AsFloat(), 900.0);
    // Applied again over the base that already carries it: no second reduction.
    AtualizaICMSReducao(cte, 10);
    EXPECT_DOUBLE_EQ(campo("ICMS_BASE_CALCULO").AsFloat(), 900.0);
    // Another rate takes its share of the whole base, not of the reduced one.
    campo("ICMS_ALIQUOTA_REDUCAO").SetAsFloat(20);
    // The base of 900 carries 10%, so it is first brought back to 1000 and then reduced by 20% to
    // 800. Taking 20% from 900 would give 720.
    AtualizaICMSReducao(cte, 10);
    EXPECT_DOUBLE_EQ(campo("ICMS_BASE_CALCULO").AsFloat(), 800.0);
    campo("ICMS_ALIQUOTA_REDUCAO").SetAsFloat(0);
    // The new rate of 0 undoes the 20% already in the base: 800 goes back to 1000.
    AtualizaICMSReducao(cte, 20);
    EXPECT_DOUBLE_EQ(campo("ICMS_BASE_CALCULO").AsFloat(), 1000.0);
}

} // namespace
} // namespace zorva::cte_test
