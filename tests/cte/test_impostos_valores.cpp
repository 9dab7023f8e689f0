// Values the screen computes when a tax field is left: PIS/COFINS values and the DIFAL share.
#include "test_impostos_fixture.h"

#include "cte/U_CteImpostos.h"

namespace zorva::cte_test {
namespace {

TEST_F(ImpostosCte, PisCofinsValuesFollowAChangedRateOnThePisBase)
{
    // The COFINS value also uses the PIS base: 7.6% of 1000 is 76, while the COFINS base of 500
    // would give 38. With a PIS base of 0, or with emptied rates, both values keep the 1 and 2
    // typed before.
    struct Caso {
        const char* nome;
        test::Values valores;
        double valorPis;
        double valorCofins;
    } casos[] = {
        {"both rates typed", {{"BASE_CALCULO_PIS", 1000}, {"BASE_CALCULO_COFINS", 500}, {"ALIQUOTA_PIS", 1.65},
                              {"ALIQUOTA_COFINS", 7.6}, {"VALOR_PIS", 1}, {"VALOR_COFINS", 2}}, 16.5, 76},
        {"no PIS base", {{"BASE_CALCULO_PIS", 0}, {"BASE_CALCULO_COFINS", 1000}, {"ALIQUOTA_PIS", 1.65},
                         {"ALIQUOTA_COFINS", 7.6}, {"VALOR_PIS", 1}, {"VALOR_COFINS", 2}}, 1, 2},
        {"rates emptied", {{"BASE_CALCULO_PIS", 1000}, {"ALIQUOTA_PIS", QVariant()}, {"ALIQUOTA_COFINS", QVariant()},
                           {"VALOR_PIS", 1}, {"VALOR_COFINS", 2}}, 1, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abreCte(c.valores);
        // The call names the rate field and the value field but no base, so one routine serves
        // both taxes.
        AtualizaValorPisCofins(cte, QStringLiteral("ALIQUOTA_PIS"), QStringLiteral("VALOR_PIS"));
        AtualizaValorPisCofins(cte, QStringLiteral("ALIQUOTA_COFINS"), QStringLiteral("VALOR_COFINS"));
        EXPECT_DOUBLE_EQ(campo("VALOR_PIS").AsFloat(), c.valorPis);
        EXPECT_DOUBLE_EQ(campo("VALOR_COFINS").AsFloat(), c.valorCofins);
    }
}

TEST_F(ImpostosCte, AnUnchangedRateLeavesItsValue)
{
    // The rate is stored in the table, not typed, so that after reopening it is the field's old
    // value. The routine compares against that to tell whether the rate changed.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ALIQUOTA_PIS = 1.65 WHERE ID_CTE = 100"));
    abreCte({{"BASE_CALCULO_PIS", 1000}, {"VALOR_PIS", 3}});
    // The rest of the test means nothing unless the old value is the stored rate, so it stops here
    // otherwise.
    ASSERT_DOUBLE_EQ(campo("ALIQUOTA_PIS").OldValue().toDouble(), 1.65);
    AtualizaValorPisCofins(cte, QStringLiteral("ALIQUOTA_PIS"), QStringLiteral("VALOR_PIS"));
    EXPECT_DOUBLE_EQ(campo("VALOR_PIS").AsFloat(), 3);

    // 2 differs from the stored 1.65, so the value is now computed: 1000 x 2% = 20.
    campo("ALIQUOTA_PIS").SetAsFloat(2);
    AtualizaValorPisCofins(cte, QStringLiteral("ALIQUOTA_PIS"), QStringLiteral("VALOR_PIS"));
    EXPECT_DOUBLE_EQ(campo("VALOR_PIS").AsFloat(), 20);
}

class PartilhaDifal : public ImpostosCte {
protected:
    // The year comes from the database clock, and the tests place their rows relative to it, so
    // they do not go stale when the year changes.
    int anoAtual() { return db.scalar(QStringLiteral("SELECT TO_CHAR(SYSDATE, 'YYYY') FROM DUAL")).toInt(); }

    void partilha(int ano, double destino)
    {
        // The two percentages of a year add up to 100: a destination share of 80 stores 20 for the
        // origin.
        db.insert(QStringLiteral("ZORVA_FIS.ICMS_TRANSITORIO"),
                  {{"ANO_BASE", ano}, {"PERC_ALIQUOTA_ORIGEM", 100 - destino}, {"PERC_ALIQUOTA_DESTINO", destino}});
    }

    // The typed share of 5 matches none of the shares the tests set up, so it can be told apart
    // from a looked-up or cleared one.
    const test::Values kDigitada{{"DIFA_ALIQUOTA_UF_DESTINO", 18}, {"DIFA_PERCENTUAL_PARTILHA", 5},
                                 {"DIFA_PERCENTUAL_COMBATE_POBRE", 2}, {"DIFA_ALIQUOTA_REDUCAO_UF_DEST", 3}};
};

TEST_F(PartilhaDifal, ShareOfTheLatestYearUpToNow)
{
    // The current year has no row of its own, so last year's 80 must win over the older 60, and
    // next year's 100 must not be used yet.
    partilha(anoAtual() - 3, 60);
    partilha(anoAtual() - 1, 80);
    partilha(anoAtual() + 1, 100);
    abreCte(kDigitada);
    EXPECT_TRUE(AtualizaPartilhaDifal(cte));
    EXPECT_DOUBLE_EQ(campo("DIFA_PERCENTUAL_PARTILHA").AsFloat(), 80);
    EXPECT_DOUBLE_EQ(campo("DIFA_PERCENTUAL_COMBATE_POBRE").AsFloat(), 2);
}

TEST_F(PartilhaDifal, NoYearSetUpGivesNoShare)
{
    partilha(anoAtual() + 1, 100);
    abreCte(kDigitada);
    // The one row lies in the future. The result is false, and the typed 5 is replaced by 0
    // instead of being kept.
    EXPECT_FALSE(AtualizaPartilhaDifal(cte));
    EXPECT_DOUBLE_EQ(campo("DIFA_PERCENTUAL_PARTILHA").AsFloat(), 0);
}

TEST_F(PartilhaDifal, NoDestinationRateClearsTheShares)
{
    partilha(anoAtual(), 100);
    // Com replaces the destination rate of 18 by 0. A share of 100 exists for this year, yet the
    // three dependent fields go to 0 and the call still returns true.
    abreCte(test::Com(kDigitada, {{"DIFA_ALIQUOTA_UF_DESTINO", 0}}));
    EXPECT_TRUE(AtualizaPartilhaDifal(cte));
    for (const char* nome : {"DIFA_PERCENTUAL_PARTILHA", "DIFA_PERCENTUAL_COMBATE_POBRE", "DIFA_ALIQUOTA_REDUCAO_UF_DEST"})
        EXPECT_DOUBLE_EQ(campo(nome).AsFloat(), 0) << nome;
}

TEST_F(PartilhaDifal, OnlyTypedCtesAreTouched)
{
    // An imported CT-e keeps its typed 5. No year is set up here, which gives false for a typed
    // CT-e, so the true result shows that the origin decides before any missing share counts.
    abreCte(test::Com(kDigitada, {{"ORIGEM", "I"}}));
    EXPECT_TRUE(AtualizaPartilhaDifal(cte));
    EXPECT_DOUBLE_EQ(campo("DIFA_PERCENTUAL_PARTILHA").AsFloat(), 5);
}

} // namespace
} // namespace zorva::cte_test
