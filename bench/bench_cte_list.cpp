// How long the console's list of CT-es takes to open on 10,000 and 100,000 CT-es: through the
// dataset the console uses (every row read into memory with its fields), against the same
// statement with the same parameters stepped raw through the database layer.
//
// The CT-es are the demo's, repeated with new keys and numbers (children too), all of company 1
// and the demo issuer; the list is opened without period, every state box ticked.
#include "BenchCopy.h"
#include "cte/CteListQuery.h"
#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/routines/PkgCte.h"
#include "dbside/routines/StandIns.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace zorva;

// Copies the rows of `table` that belong to the demo's CT-es, moving the key and the parent
// CT-e id by `offset` (and the number, for the CT-e itself).
void repeat(db::Connection& c, const QString& table, const QString& key, qint64 offset, qint64 lastDemoCte)
{
    const auto [names, values] = bench::copyColumns(c, table, [&](const QString& name) {
        const bool moved = name == key || name == QLatin1String("ID_CTE") || name == QLatin1String("NUMERO_DOCUMENTO");
        return moved ? name + QStringLiteral(" + :offset") : name;
    });
    db::Query::run(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE ID_CTE <= :last")
                          .arg(table, names.join(u','), values.join(u',')),
                   {{QStringLiteral("offset"), offset}, {QStringLiteral("last"), lastDemoCte}});
}

// A database holding `count` CT-es of the demo company and issuer.
std::unique_ptr<test::TestDatabase> databaseWith(int count)
{
    auto db = std::make_unique<test::TestDatabase>(QStringLiteral("Bench_%1").arg(count));
    db->loadDemoData();
    dbside::loadCteDemoData(*db);
    db::Connection& c = *db;
    const qint64 last = db->scalar(QStringLiteral("SELECT MAX(ID_CTE) FROM ZORVA_FIS.CTE")).toLongLong();
    const int perCopy = db->count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("CODIGO_EMPRESA = 1"));
    c.startTransaction();
    for (qint64 copy = 1; perCopy * (copy + 1) <= count; ++copy) {
        const qint64 offset = copy * 1000;
        for (const auto& [table, key] : std::vector<std::pair<QString, QString>>{
                 {"ZORVA_FIS.CTE", "ID_CTE"}, {"ZORVA_FIS.CTE_VEICULO", "ID_CTE_VEICULO"},
                 {"ZORVA_FIS.CTE_MOTORISTA", "ID_CTE_MOTORISTA"}, {"ZORVA_FIS.CTE_DOCUMENTO", "ID_CTE_DOCUMENTO"},
                 {"ZORVA_FIS.CTE_CARTA_FRETE", "SEQUENCIAL_CARTA_FRETE"}}) {
            repeat(c, table, key, offset, last);
        }
    }
    c.commit();
    return db;
}

struct Fixture {
    std::unique_ptr<test::TestDatabase> db;
    CteListaFiltro filtro;
    int rows = 0;
};

Fixture& fixture(int count)
{
    static std::map<int, Fixture> fixtures;
    Fixture& f = fixtures[count];
    if (!f.db) {
        f.db = databaseWith(count);
        f.filtro.codigoEmpresa = dbside::kDemoCompany;
        f.filtro.codigoEntidade = dbside::kDemoEmitente;
        f.filtro.periodo = false;
    }
    return f;
}

void BM_ConsoleListOpen(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    db::Dataset list;
    list.SetConnection(&f.db->connection());
    for (auto _ : state) {
        list.Close();
        CteListQuery::Prepare(list, f.filtro);
        list.Open();
        CteListQuery::SetFieldFormats(list, QStringLiteral("99.999.999/9999-99;0;_"));
        f.rows = list.RecordCount();
    }
    state.counters["rows"] = f.rows;
}

void BM_RawQuery(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    db::Dataset params; // only to fill the parameters exactly as the console does
    CteListQuery::Prepare(params, f.filtro);
    db::Query q(f.db->connection(), params.SQL.Text());
    for (int i = 0; i < params.GetParams().Count(); ++i)
        q.bind(params.GetParams()[i].Name(), params.GetParams()[i].BindValue());
    int rows = 0;
    for (auto _ : state) {
        q.exec();
        rows = 0;
        while (q.next()) {
            for (int i = 0; i < q.columnCount(); ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_ConsoleListOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    dbside::registerRoutines();
    dbside::registerPkgCte(db::RoutineRegistry::global());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
