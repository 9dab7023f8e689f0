// The numbering of CT-es around a number handed out before its CT-e exists (the copy asks for
// the number first and creates the CT-e with it): no two CT-es may end up with one number.
#include "test_editor_fixture.h"

#include "platform/ui/Abort.h"

namespace zorva::cte_test {
namespace {

class NumeracaoReserva : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.loadDemoData();
        db.loadCteDemoData();
    }

    qint64 numeroNovo()
    {
        return db.scalar(QStringLiteral("SELECT ZORVA_FIS.GERAR_NUMERO_CTE(:e, 1, 'CTe') FROM DUAL"),
                         {{"e", dbside::kDemoEmitente}})
            .toLongLong();
    }

    qint64 numeroManual(qint64 idCte)
    {
        return db.scalar(QStringLiteral("SELECT ZORVA_FIS.GERAR_NUMERO_CTE_MANUAL(:e, 1, 'CTe', :id) FROM DUAL"),
                         {{"e", dbside::kDemoEmitente}, {"id", idCte}})
            .toLongLong();
    }

    void guarda(qint64 idCte, qint64 numero)
    {
        if (db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("ID_CTE = :id"), {{"id", idCte}}) == 0)
            db.insert(QStringLiteral("ZORVA_FIS.CTE"),
                      {{"ID_CTE", idCte}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_ID_ENTIDADE", dbside::kDemoEmitente},
                       {"SERIE", 1}, {"ESPECIE", "CTe"}, {"NUMERO_DOCUMENTO", numero}, {"SITUACAO", "D"}});
        else
            db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET NUMERO_DOCUMENTO = :n WHERE ID_CTE = :id"),
                    {{"n", numero}, {"id", idCte}});
    }

    // Numbers of the issuer's series 1 that more than one CT-e carries.
    qint64 repetidos()
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ("
                                        " SELECT NUMERO_DOCUMENTO FROM ZORVA_FIS.CTE"
                                        "  WHERE EMITENTE_ID_ENTIDADE = :e AND SERIE = 1 AND ESPECIE = 'CTe'"
                                        "  GROUP BY NUMERO_DOCUMENTO HAVING COUNT(*) > 1)"),
                         {{"e", dbside::kDemoEmitente}})
            .toLongLong();
    }

    test::TestDatabase db;
};

TEST_F(NumeracaoReserva, AStoredCteHoldingANumberReservedForACteToComeGetsANewOne)
{
    const qint64 reservado = numeroNovo();
    // A CT-e stored meanwhile with that number (typed by hand, imported).
    guarda(9001, reservado);
    const qint64 manual = numeroManual(9001);
    EXPECT_NE(manual, reservado) << "the number belongs to the CT-e it was handed out for";
    guarda(9001, manual);
    EXPECT_EQ(numeroManual(9001), manual) << "and the new number stays the CT-e's";
    // The CT-e the number was handed out for is created with it.
    guarda(9002, reservado);
    EXPECT_EQ(repetidos(), 0) << "two CT-es carry one number";
    EXPECT_NE(numeroNovo(), manual);
}

TEST_F(NumeracaoReserva, TwoCtesNumberedOneAfterTheOtherNeverShareANumber)
{
    const qint64 primeiro = numeroManual(9001);
    guarda(9001, primeiro);
    const qint64 daCopia = numeroNovo();
    EXPECT_NE(daCopia, primeiro);
    guarda(9002, daCopia);
    EXPECT_EQ(numeroManual(9001), primeiro);
    const qint64 terceiro = numeroManual(9003);
    EXPECT_NE(terceiro, primeiro);
    EXPECT_NE(terceiro, daCopia);
    guarda(9003, terceiro);
    EXPECT_EQ(repetidos(), 0);
}

// The save of a CT-e typed with a number that was handed out for a CT-e still to come (a copy
// under way) gives the CT-e a number of its own.
TEST_F(Editor, ASaveWithANumberReservedForAnotherCteTakesANumberOfItsOwn)
{
    cte(9001);
    const qint64 reservado = db.scalar(QStringLiteral("SELECT ZORVA_FIS.GERAR_NUMERO_CTE(100, 1, 'CTe') FROM DUAL"))
                                 .toLongLong();
    console->B_Localiza->Click();
    db::Dataset& lista = *console->MainTable;
    ASSERT_TRUE(lista.Locate(QStringLiteral("ID_CTE"), 9001));
    lista.Edit();
    define("NUMERO_DOCUMENTO", reservado);
    lista.Post();
    EXPECT_NE(valor("NUMERO_DOCUMENTO").toLongLong(), reservado);
    lista.ApplyUpdates();
    lista.CommitUpdates();
    // The CT-e the number was handed out for.
    cte(9002, {{"NUMERO_DOCUMENTO", reservado}});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUMERO_DOCUMENTO FROM ZORVA_FIS.CTE"
                                       " WHERE EMITENTE_ID_ENTIDADE = 100 AND SERIE = 1 AND ESPECIE = 'CTe'"
                                       " GROUP BY NUMERO_DOCUMENTO HAVING COUNT(*) > 1)"))
                  .toLongLong(),
              0)
        << "two CT-es carry one number";
}

} // namespace
} // namespace zorva::cte_test
