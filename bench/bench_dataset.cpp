// Opening and walking a 100,000-row Dataset against reading the same statement with a bare
// Query. The Dataset keeps every row in memory for navigation, bookmarks and cached updates; the
// goal is that this costs at most one and a half times the bare read. The ratio is printed at the end,
// Google Benchmark's and the figure of record, measured as bench/Compare.h does (interleaved runs
// in CPU time, the median ratio with its spread).
#include "Compare.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using namespace zorva::db;

constexpr int kRows = 100000;
const QString kSelect = QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ITEM ORDER BY ID");

Connection& database()
{
    static std::unique_ptr<Connection> db = [] {
        auto c = Connection::open(QStringLiteral(":memory:"));
        c->execute(QStringLiteral("CREATE TABLE ITEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), "
                                  "VALOR NUMBER(15,2), DATA DATE)"));
        c->startTransaction();
        Query insert(*c, QStringLiteral("INSERT INTO ITEM VALUES (:ID, :NOME, :VALOR, :DATA)"));
        const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));
        for (int i = 1; i <= kRows; ++i) {
            insert.bind(QStringLiteral("ID"), qint64(i));
            insert.bind(QStringLiteral("NOME"), QStringLiteral("Item %1").arg(i));
            insert.bind(QStringLiteral("VALOR"), i * 1.25);
            insert.bind(QStringLiteral("DATA"), base.addDays(i % 365));
            insert.exec();
        }
        c->commit();
        return c;
    }();
    return *db;
}

void rawWalk()
{
    Query q(database(), kSelect);
    q.exec();
    const int columns = q.columnCount();
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    benchmark::DoNotOptimize(rows);
}

// Open and walk; `everyRowAtOpen`: read every row at open, as the dataset did before it fetched
// on demand (the walk then only moves).
void datasetWalk(bool everyRowAtOpen)
{
    Dataset ds;
    ds.SetConnection(&database());
    ds.SQL.SetText(kSelect);
    ds.Open();
    if (everyRowAtOpen)
        ds.FetchAll();
    const int columns = ds.FieldCount();
    int rows = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(ds.Fields(i).Value());
        ++rows;
    }
    benchmark::DoNotOptimize(rows);
}

void BM_RawQuery(benchmark::State& state)
{
    for (auto _ : state)
        rawWalk();
}
BENCHMARK(BM_RawQuery)->Unit(benchmark::kMillisecond);

void openAndWalk(benchmark::State& state, bool everyRowAtOpen)
{
    for (auto _ : state)
        datasetWalk(everyRowAtOpen);
}

void BM_DatasetOpenAndWalk(benchmark::State& state)
{
    openAndWalk(state, false);
}
BENCHMARK(BM_DatasetOpenAndWalk)->Unit(benchmark::kMillisecond);

void BM_DatasetReadAllAtOpenAndWalk(benchmark::State& state)
{
    openAndWalk(state, true);
}
BENCHMARK(BM_DatasetReadAllAtOpenAndWalk)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so that the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto raw = times_.find("BM_RawQuery");
        const auto dataset = times_.find("BM_DatasetOpenAndWalk");
        if (raw != times_.end() && dataset != times_.end() && raw->second > 0)
            std::printf("Dataset open+walk / raw Query of %d rows: %.2f (goal: at most 1.5)\n", kRows,
                        dataset->second / raw->second);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    database();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto comparison = zorva::bench::compare(rawWalk, [] { datasetWalk(false); }, 15, 3);
    std::printf("Dataset open+walk / raw Query of %d rows, interleaved CPU time: %s (goal: at most 1.5)\n", kRows,
                comparison.text().c_str());
    return 0;
}
