// The ICMS rule of a CT-e: which rule a CT-e gets, when it is applied, and the Simples Nacional box.
#include "test_impostos_fixture.h"

#include "cte/U_CteImpostos.h"
#include "main/CaseName.h"

namespace zorva::cte_test {
namespace {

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
    return {9999, QStringLiteral("ZZZ"), 99, 98, QStringLiteral("ANTES"), QStringLiteral("SITUACAO ANTES")};
}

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
    BuscaDadosICMS(db.connection(), c.simples, c.entidade, c.categoria, QLatin1String(c.ufInicial),
                   QLatin1String(c.ufFinal), dados);
    EXPECT_EQ(dados.Cfop, c.cfop);
    EXPECT_EQ(dados.CSTICMS, QLatin1String(c.cst));
    EXPECT_EQ(dados.Aliquota, c.aliquota);
    EXPECT_EQ(dados.Reducao, c.reducao);
    EXPECT_EQ(dados.DescNatureza, QString::fromUtf8(c.natureza));
    EXPECT_EQ(dados.DescSituacao, QString::fromUtf8(c.situacao));
}

INSTANTIATE_TEST_SUITE_P(Casos, RegraICMS, ::testing::ValuesIn(kCasosRegra),
                         zorva::test::CaseName());

TEST_F(ImpostosCte, RuleLookupBindsTheStatesAsValues)
{
    DadosICMS dados = antes();
    BuscaDadosICMS(db.connection(), 0, 10, 5, QStringLiteral("SC"), QStringLiteral("PR' OR '1'='1"), dados);
    EXPECT_EQ(dados.CSTICMS, QStringLiteral("ZZZ"));
}

TEST_F(ImpostosCte, AppliesTheRuleToACteWithoutSituation)
{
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
    abreCte({{"CFOP", 5353}, {"CIDADE_FINAL_PRESTACAO_UF", "MG"}});
    AplicaRegraICMS(cte, false);
    EXPECT_TRUE(campo("CFOP").IsNull());
    EXPECT_EQ(campo("ICMS_ALIQUOTA").AsFloat(), 18);
}

TEST_F(ImpostosCte, ASetSituationIsKeptUnlessForced)
{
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
    cte.Cancel();
    AplicaRegraICMS(cte, true);
    EXPECT_TRUE(campo("ICMS_CST").IsNull());
    EXPECT_TRUE(campo("CFOP").IsNull());
}

TEST_F(ImpostosCte, SimplesBoxReappliesTheRuleAndLocksTheFields)
{
    abreCte({{"ICMS_CST", "000"}, {"ICMS_ALIQUOTA", 12}, {"CFOP", 6353}});
    campo("ICMS_SIMPLES_NACIONAL").SetAsInteger(1);
    EstadosCampos estados = SimplesNacionalAlterado(cte);
    EXPECT_EQ(campo("ICMS_CST").AsString(), QStringLiteral("090"));
    EXPECT_EQ(campo("DESCRICAO_SITUACAO_TRIBUTARIA").AsString(), QStringLiteral("OUTROS"));
    EXPECT_EQ(campo("ICMS_ALIQUOTA").AsFloat(), 0);
    EXPECT_EQ(campo("ICMS_ALIQUOTA_REDUCAO").AsFloat(), 0);
    EXPECT_EQ(campo("CFOP").AsInteger(), 6352);
    for (const EstadoCampo& e : estados) {
        EXPECT_FALSE(e.Editavel) << e.Controle.toStdString();
        EXPECT_EQ(e.Cor, ui::clMenu) << e.Controle.toStdString();
    }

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

TEST(RedondaValores, RoundsHalvesToTheEvenCent)
{
    EXPECT_DOUBLE_EQ(RedondaValores(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(RedondaValores(0.375, 2), 0.38);
    EXPECT_DOUBLE_EQ(RedondaValores(12.344, 2), 12.34);
}

TEST_F(ImpostosCte, EachReductionTakesItsShareOfTheCurrentBase)
{
    abreCte({{"ICMS_BASE_CALCULO", 1000}, {"ICMS_ALIQUOTA_REDUCAO", 10}});
    AtualizaICMSReducao(cte);
    EXPECT_DOUBLE_EQ(campo("ICMS_BASE_CALCULO").AsFloat(), 900.0);
    AtualizaICMSReducao(cte);
    EXPECT_DOUBLE_EQ(campo("ICMS_BASE_CALCULO").AsFloat(), 810.0);
}

} // namespace
} // namespace zorva::cte_test
