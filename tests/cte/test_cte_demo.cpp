// The demo database that scripts/run opens: the console's first list has something to show.
#include "cte/CteListQuery.h"
#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/routines/PkgCte.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace zorva::cte_test {
namespace {

class CteDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dbside::registerPkgCte(db::RoutineRegistry::global()); }

    void SetUp() override
    {
        db.loadDemoData();
        db.loadCteDemoData();
    }

    test::TestDatabase db;
};

TEST_F(CteDemo, TheFirstListShowsTodaysCtesInEveryState)
{
    // As the console opens: the session's company, its issuer, emitted today, every state box ticked.
    const QVariant codigo = db.scalar(QStringLiteral(
        "SELECT E.CODIGO_ENTIDADE FROM ZORVA_VEN.PARAMETROS P JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.EMITENTE_ID_ENTIDADE "
        "WHERE P.CODIGO_EMPRESA = :e"), {{"e", dbside::kDemoCompany}});
    const QDateTime hoje = db.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
    CteListaFiltro filtro;
    filtro.codigoEmpresa = dbside::kDemoCompany;
    filtro.codigoEntidade = codigo.toDouble();
    filtro.periodo = true;
    filtro.dataInicial = filtro.dataFinal = hoje;
    db::Dataset list;
    list.SetConnection(&db.connection());
    list.SQL.SetLines(CteListQuery::SQL());
    CteListQuery::SetParams(list, filtro);
    list.Open();

    std::set<QString> captions;
    for (list.First(); !list.Eof(); list.Next()) {
        captions.insert(list.FieldByName(QStringLiteral("SITUACAO_DESCRICAO")).AsString());
        EXPECT_GT(list.FieldByName(QStringLiteral("VALOR_PRESTACAO_SERVICO_TOTAL")).AsFloat(), 0.0);
        EXPECT_FALSE(list.FieldByName(QStringLiteral("TOMADOR_GRID")).AsString().isEmpty());
        EXPECT_FALSE(list.FieldByName(QStringLiteral("PLACA_VEICULO")).AsString().isEmpty());
        EXPECT_FALSE(list.FieldByName(QStringLiteral("EMITENTE_RAZAO_SOCIAL")).AsString().isEmpty());
    }
    EXPECT_EQ(captions, (std::set<QString>{QStringLiteral("Digitação"), QStringLiteral("Processamento"),
                                           QStringLiteral("Autorizado"), QStringLiteral("Cancelado"),
                                           QStringLiteral("Denegado")}));
}

TEST_F(CteDemo, NewNumbersFollowTheDemoCtes)
{
    const qint64 ultimo = db.scalar(QStringLiteral(
        "SELECT MAX(NUMERO_DOCUMENTO) FROM ZORVA_FIS.CTE WHERE EMITENTE_ID_ENTIDADE = :e AND SERIE = 1 AND ESPECIE = 'CTe'"),
        {{"e", dbside::kDemoEmitente}}).toLongLong();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ZORVA_FIS.GERAR_NUMERO_CTE_MANUAL(:e, 1, 'CTe', 999999) FROM DUAL"),
                        {{"e", dbside::kDemoEmitente}}).toLongLong(),
              ultimo + 1);
}

} // namespace
} // namespace zorva::cte_test
