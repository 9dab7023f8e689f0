// The PIS/COFINS defaults of the issuing carrier, and the defaults of the demo CT-es.
#include "test_impostos_fixture.h"

#include "cte/U_CteImpostos.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/routines/PkgCte.h"
#include "platform/db/RoutineRegistry.h"
#include "main/CaseName.h"

namespace zorva::cte_test {
namespace {

// Adds three carriers to the fixture: entity 10 issues CT-es and has rates, 11 has the same rates
// but does not issue, and 12 issues with empty rates.
class PisCofinsCte : public ImpostosCte {
protected:
    void SetUp() override
    {
        // This override hides the base SetUp, which must be called by hand; without it there would
        // be no stored CT-e and no open dataset. The carriers can follow the opening because they
        // are looked up when the defaults are applied.
        ImpostosCte::SetUp();
        transportadora(1, 10, 1, "01", 1.65, 7.6);
        transportadora(2, 11, 0, "01", 1.65, 7.6);
        transportadora(3, 12, 1, "06", QVariant(), QVariant());
    }

    // The rates are QVariant so that a null can be stored, which a double could not express.
    void transportadora(int sequencial, int entidade, int geraCte, const char* situacao, const QVariant& pis,
                        const QVariant& cofins)
    {
        db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"),
                  {{"SEQUENCIAL_TRANSPORTADORA", sequencial}, {"ID_ENTIDADE", entidade},
                   {"GERAR_CONHECIMENTO_TRANSPORTE", geraCte}, {"SITUACAO_TRIBUTARIA_PIS_COFINS", situacao},
                   {"ALIQUOTA_PIS", pis}, {"ALIQUOTA_COFINS", cofins}});
    }
};

// An empty situacao means the passed-in situation is kept, and a negative base means both
// passed-in bases are kept.
struct CasoPadrao {
    const char* nome;
    double entidade;
    double valorPrestacao;
    const char* situacaoAntes;
    const char* situacao;
    double aliquotaPis, aliquotaCofins, base, valorPis, valorCofins;
};

// Passed in: situation as given, rates 5 and 6, bases 7 and 8, values 9 and 10.
const CasoPadrao kCasosPadrao[] = {
    {"IssuingCarrier", 10, 1234.567, "", "01", 1.65, 7.6, 1234.57, 20.37, 93.83},
    {"BlankSituationCountsAsEmpty", 10, 1000, "  ", "01", 1.65, 7.6, 1000, 16.5, 76},
    {"ZeroServiceTotal", 10, 0, "", "01", 1.65, 7.6, 0, 0, 0},
    {"EmptyRatesReadAsZero", 12, 1000, "", "06", 0, 0, 1000, 0, 0},
    {"CarrierIssuingNoCte", 11, 1000, "", "", 5, 6, -1, 9, 10},
    {"NoCarrier", 99, 1000, "", "", 5, 6, -1, 9, 10},
    {"SituationAlreadySet", 10, 1000, "07", "07", 5, 6, -1, 9, 10},
};

class PadraoPisCofins : public PisCofinsCte, public ::testing::WithParamInterface<CasoPadrao> {};

TEST_P(PadraoPisCofins, FromTheIssuingCarrier)
{
    const CasoPadrao& c = GetParam();
    // The six numbers all differ, so a PIS value written to a COFINS member, or a member left
    // alone by mistake, shows up.
    DadosPisCofins dados{QLatin1String(c.situacaoAntes), 5, 6, 7, 8, 9, 10};
    // The service total is rounded before it becomes the base: 1234.567 gives 1234.57, of which
    // 1.65% is 20.37 and 7.6% is 93.83. The lookup does nothing when the passed-in situation is
    // set or the entity has no issuing carrier.
    BuscaDadosPISCOFINS(db.connection(), c.entidade, c.valorPrestacao, dados);
    EXPECT_EQ(dados.CSTPISCOFINS, QLatin1String(c.situacao).isEmpty() ? QLatin1String(c.situacaoAntes)
                                                                        : QLatin1String(c.situacao));
    EXPECT_DOUBLE_EQ(dados.AliquotaPis, c.aliquotaPis);
    EXPECT_DOUBLE_EQ(dados.AliquotaCofins, c.aliquotaCofins);
    // The marker is -1 and not 0, because 0 is a genuine result: a zero service total gives zero
    // bases.
    EXPECT_DOUBLE_EQ(dados.BasePis, c.base < 0 ? 7 : c.base);
    EXPECT_DOUBLE_EQ(dados.BaseCofins, c.base < 0 ? 8 : c.base);
    EXPECT_DOUBLE_EQ(dados.ValorPis, c.valorPis);
    EXPECT_DOUBLE_EQ(dados.ValorCofins, c.valorCofins);
}

INSTANTIATE_TEST_SUITE_P(Casos, PadraoPisCofins, ::testing::ValuesIn(kCasosPadrao),
                         zorva::test::CaseName());

TEST_F(PisCofinsCte, FillsTheCteOnlyWhileItsSituationIsEmpty)
{
    // The situation is still null, so the carrier's defaults go in. Both bases come from the
    // service total of 1000 that abreCte typed, giving 16.5 and 76.
    AplicaPisCofins(cte);
    EXPECT_EQ(campo("SITUACAO_TRIBUTARIA_PIS_COFINS").AsString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(campo("ALIQUOTA_PIS").AsFloat(), 1.65);
    EXPECT_DOUBLE_EQ(campo("ALIQUOTA_COFINS").AsFloat(), 7.6);
    EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_PIS").AsFloat(), 1000);
    EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_COFINS").AsFloat(), 1000);
    EXPECT_DOUBLE_EQ(campo("VALOR_PIS").AsFloat(), 16.5);
    EXPECT_DOUBLE_EQ(campo("VALOR_COFINS").AsFloat(), 76);

    // Typed over by the user: a later page change keeps it.
    campo("ALIQUOTA_PIS").SetAsFloat(0.65);
    // The situation is now "01", so the second call must leave the whole group alone: the typed
    // 0.65 stays and the base remains 1000 although the total has become 2000.
    campo("VALOR_PRESTACAO_SERVICO_TOTAL").SetAsFloat(2000);
    AplicaPisCofins(cte);
    EXPECT_DOUBLE_EQ(campo("ALIQUOTA_PIS").AsFloat(), 0.65);
    EXPECT_DOUBLE_EQ(campo("BASE_CALCULO_PIS").AsFloat(), 1000);
}

TEST_F(PisCofinsCte, AnIssuerWithoutCarrierKeepsTheCteAsItIs)
{
    // Entity 11 does have a carrier row with rates, but one that does not issue CT-es. The typed 3
    // and 4.5 must therefore stay, and the situation remains null.
    abreCte({{"EMITENTE_ID_ENTIDADE", 11}, {"ALIQUOTA_PIS", 3}, {"VALOR_PIS", 4.5}});
    AplicaPisCofins(cte);
    EXPECT_TRUE(campo("SITUACAO_TRIBUTARIA_PIS_COFINS").IsNull());
    EXPECT_DOUBLE_EQ(campo("ALIQUOTA_PIS").AsFloat(), 3);
    EXPECT_DOUBLE_EQ(campo("VALOR_PIS").AsFloat(), 4.5);
}

TEST_F(PisCofinsCte, NothingIsFilledOutsideEditing)
{
    // Cancel leaves the edit state, so nothing may be written even though issuer 10 has defaults
    // to offer.
    cte.Cancel();
    AplicaPisCofins(cte);
    EXPECT_TRUE(campo("SITUACAO_TRIBUTARIA_PIS_COFINS").IsNull());
}

// The demo installation: a CT-e whose tax fields were cleared gets the issuer's rule for its
// states and the carrier's PIS/COFINS again.
class ImpostosDemo : public ::testing::Test {
protected:
    // googletest runs this once, before the first SetUp of the suite, so the routines are in the
    // process-wide registry by the time the demo data is loaded.
    static void SetUpTestSuite() { dbside::registerPkgCte(db::RoutineRegistry::global()); }

    void SetUp() override
    {
        db.loadDemoData();
        db.loadCteDemoData();
    }

    test::TestDatabase db;
};

TEST_F(ImpostosDemo, ClearedCtesGetTheirDefaultsBack)
{
    // Clearing the two situations is what reopens the CT-es to defaults: both routines called
    // below keep a CT-e whose situation is set.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ICMS_CST = NULL, ICMS_ALIQUOTA = NULL, CFOP = NULL, "
                           "SITUACAO_TRIBUTARIA_PIS_COFINS = NULL, ALIQUOTA_PIS = NULL, ALIQUOTA_COFINS = NULL "
                           "WHERE EMITENTE_ID_ENTIDADE = :e"),
            {{"e", dbside::kDemoEmitente}});
    db::Dataset cte;
    cte.SetDatabaseName(QStringLiteral("Data_Base"));
    // The query must supply the fields the tax routines work on besides the table's own columns:
    // the two states that select the rule, and the CFOP name and situation description it fills
    // in. Constants are enough for those last two, as the test does not read them.
    cte.SQL.SetText(QStringLiteral(
        "SELECT C.*, CIP.UF CIDADE_INICIO_PRESTACAO_UF, CFP.UF CIDADE_FINAL_PRESTACAO_UF, '' NOME_CFOP,\n"
        "       '' DESCRICAO_SITUACAO_TRIBUTARIA\n"
        "  FROM ZORVA_FIS.CTE C\n"
        "  LEFT JOIN ZORVA_FIN.CIDADE CIP ON CIP.ID_CIDADE = C.ID_CIDADE_INICIO_PRESTACAO\n"
        "  LEFT JOIN ZORVA_FIN.CIDADE CFP ON CFP.ID_CIDADE = C.ID_CIDADE_FIM_PRESTACAO\n"
        " WHERE C.EMITENTE_ID_ENTIDADE = :e ORDER BY C.ID_CTE"));
    cte.ParamByName(QStringLiteral("e")).SetValue(dbside::kDemoEmitente);
    cte.SetCachedUpdates(true);
    cte.Open();
    // Without this check an empty result would skip the loop and pass with nothing tested.
    ASSERT_FALSE(cte.IsEmpty());
    for (; !cte.Eof(); cte.Next()) {
        SCOPED_TRACE(cte.FieldByName(QStringLiteral("ID_CTE")).AsString().toStdString());
        // Each row has to be in edit state first, since outside it both routines write nothing.
        cte.Edit();
        AplicaPisCofins(cte);
        // The rule need not be forced, because the situation was cleared above.
        AplicaRegraICMS(cte, false);
        // The demo issuer is in SC: services ending there are within the state.
        const bool dentroDoEstado = cte.FieldByName(QStringLiteral("CIDADE_FINAL_PRESTACAO_UF")).AsString() == u"SC";
        EXPECT_EQ(cte.FieldByName(QStringLiteral("ICMS_CST")).AsString(), QStringLiteral("000"));
        EXPECT_DOUBLE_EQ(cte.FieldByName(QStringLiteral("ICMS_ALIQUOTA")).AsFloat(), 12);
        // The CFOP depends on whether the service ends in the issuer's state: 5353 inside it and
        // 6353 outside. Situation and rate are the same in both cases.
        EXPECT_EQ(cte.FieldByName(QStringLiteral("CFOP")).AsInteger(), dentroDoEstado ? 5353 : 6353);
        EXPECT_EQ(cte.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS_COFINS")).AsString(), QStringLiteral("01"));
        EXPECT_DOUBLE_EQ(cte.FieldByName(QStringLiteral("ALIQUOTA_COFINS")).AsFloat(), 7.6);
        // Ends this row's edit before the loop moves on; with cached updates the change stays in
        // the dataset and is not sent to the table.
        cte.Post();
    }
}

} // namespace
} // namespace zorva::cte_test
