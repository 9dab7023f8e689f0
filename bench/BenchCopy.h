#pragma once
// Copies of rows for the benchmarks' large databases.
#include "dbside/Database.h"
#include "dbside/demo/DemoDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace zorva::bench {

// The columns of `table` and, for each, what a copy selects in its place.
inline std::pair<QStringList, QStringList> copyColumns(db::Connection& c, const QString& table,
                                                       const std::function<QString(const QString&)>& expression)
{
    db::Query columns(c, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    columns.exec();
    QStringList names;
    QStringList values;
    for (int i = 0; i < columns.columnCount(); ++i) {
        names << columns.columnName(i);
        values << expression(names.last());
    }
    return {names, values};
}

// A new demo database with the table of numbers 0 to 999 that the copies multiply rows by
// (BENCH_NUMERO), in an open transaction.
inline std::unique_ptr<db::Connection> createWithNumbers(const QString& path)
{
    auto c = dbside::createDatabase(path);
    c->execute(QStringLiteral("CREATE TABLE BENCH_NUMERO (N NUMBER(9))"));
    c->startTransaction();
    for (int n = 0; n < 1000; ++n)
        db::Query::run(*c, QStringLiteral("INSERT INTO BENCH_NUMERO VALUES (:n)"), {{QStringLiteral("n"), n}});
    return c;
}

// Builds a benchmark's database into `path` with `build` (saying what it holds on standard error):
// aside first and renamed when complete, so that an interrupted build is never reused.
inline void buildDatabase(const QString& path, const QString& holding, const std::function<void(const QString&)>& build)
{
    std::fprintf(stderr, "building %s with %s...\n", qPrintable(path), qPrintable(holding));
    QElapsedTimer timer;
    timer.start();
    const QString building = path + QStringLiteral(".building");
    for (const QString& stale : {building, building + QStringLiteral("-wal"), building + QStringLiteral("-shm")})
        QFile::remove(stale);
    build(building);
    if (!QFile::rename(building, path))
        throw std::runtime_error("cannot rename the benchmark database");
    std::fprintf(stderr, "built in %.0f s\n", timer.elapsed() / 1000.0);
}

// The benchmark's database, built first when `path` is missing, open as the demo user of the
// demo company.
inline std::unique_ptr<db::Connection> openDatabase(const QString& path, const QString& holding,
                                                    const std::function<void(const QString&)>& build)
{
    if (!QFile::exists(path))
        buildDatabase(path, holding, build);
    auto c = db::Connection::open(path, QStringLiteral("Data_Base"));
    c->setSessionUser(QLatin1String(dbside::kDemoUser));
    db::Query::run(*c, QStringLiteral("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;"),
                   {{QStringLiteral("empresa"), dbside::kDemoCompany}});
    return c;
}

} // namespace zorva::bench
