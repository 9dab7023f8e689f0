// A 100,000-row query read through Query against a raw sqlite3_step loop over the same SQLite
// statement. Both produce every column of every row: Query its QVariants, the raw loop the
// sqlite3_column_* values. Prints the ratio (target: at most 1.5) for a list row of number,
// text and money columns, and for the same row with a DATE column, whose every value becomes a
// QDateTime.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

namespace {

using zorva::db::Connection;
using zorva::db::Query;

const int kRows = 100000;
const QString kListRow = QStringLiteral("SELECT ID, NOME, VALOR FROM ZORVA_FIS.BENCH");
const QString kWithDate = QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ZORVA_FIS.BENCH");

Connection& database()
{
    static const std::unique_ptr<Connection> c = [] {
        auto db = Connection::open(QStringLiteral(":memory:"));
        db->execute(QStringLiteral("CREATE TABLE ZORVA_FIS.BENCH (ID NUMBER(10) NOT NULL PRIMARY KEY, "
                                   "NOME VARCHAR2(60), VALOR NUMBER(15,2), DATA DATE)"));
        db->startTransaction();
        Query insert(*db, QStringLiteral("INSERT INTO ZORVA_FIS.BENCH VALUES (:id, :nome, :valor, :data)"));
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 1; i <= kRows; ++i) {
            insert.bind(QStringLiteral("id"), i);
            insert.bind(QStringLiteral("nome"), QStringLiteral("Conhecimento de transporte %1").arg(i));
            insert.bind(QStringLiteral("valor"), i * 1.25);
            insert.bind(QStringLiteral("data"), start.addSecs(i * 60));
            insert.exec();
        }
        db->commit();
        return db;
    }();
    return *c;
}

int readWithQuery(const QString& sql)
{
    Query q(database(), sql);
    q.exec();
    const int columns = q.columnCount();
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i) {
            QVariant v = q.value(i);
            benchmark::DoNotOptimize(v);
        }
        ++rows;
    }
    return rows;
}

int readRaw(const QString& sql)
{
    Connection& c = database();
    const QByteArray text = c.translate(sql).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(c.handle(), text.constData(), -1, &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
        benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, 1));
        for (int i = 2; i < columns; ++i)
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, i));
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

void BM_Query(benchmark::State& state, const QString& sql)
{
    database();
    for (auto _ : state)
        benchmark::DoNotOptimize(readWithQuery(sql));
}

void BM_RawStep(benchmark::State& state, const QString& sql)
{
    database();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRaw(sql));
}

BENCHMARK_CAPTURE(BM_Query, list_row, kListRow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawStep, list_row, kListRow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Query, with_date, kWithDate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawStep, with_date, kWithDate)->Unit(benchmark::kMillisecond);

double seconds(int (*read)(const QString&), const QString& sql)
{
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read(sql));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of several runs of each, taken in turns so that a busy moment of the machine weighs
// on both sides alike.
void printRatio(const char* label, const QString& sql)
{
    double query = 1e9;
    double raw = 1e9;
    for (int i = 0; i < 15; ++i) {
        query = std::min(query, seconds(readWithQuery, sql));
        raw = std::min(raw, seconds(readRaw, sql));
    }
    std::printf("%-28s Query %6.1f ms, raw sqlite3_step %6.1f ms, ratio %.2f (target <= 1.5)\n", label,
                query * 1000, raw * 1000, query / raw);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatio("number, text, money:", kListRow);
    printRatio("number, text, money, date:", kWithDate);
    return 0;
}
