#include "TestDatabase.h"

#include "dbside/SchemaLoader.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/demo/DemoRows.h"
#include "dbside/routines/StandIns.h"
#include "platform/db/Query.h"

#include <algorithm>

namespace zorva::test {

namespace {

// The schema is loaded once per test program; every TestDatabase starts from a copy of it.
const db::Connection& pristine()
{
    static const std::unique_ptr<db::Connection> database = [] {
        dbside::registerRoutines();
        auto c = db::Connection::open(QStringLiteral(":memory:"));
        dbside::loadSchema(*c);
        return c;
    }();
    return *database;
}

} // namespace

Values Com(Values base, const Values& extra)
{
    return dbside::withColumns(std::move(base), extra);
}

TestDatabase::TestDatabase(const QString& name)
    : connection_(db::Connection::openCopy(pristine(), name))
{
    connection_->setSessionUser(QLatin1String(dbside::kDemoUser));
    connection_->setSessionValue(QLatin1String(dbside::kSessionCompany), dbside::kDemoCompany);
}

TestDatabase::~TestDatabase() = default;

void TestDatabase::insert(const QString& table, const Values& row)
{
    QStringList columns;
    QStringList markers;
    Values params;
    for (qsizetype i = 0; i < qsizetype(row.size()); ++i) {
        columns << row[size_t(i)].first;
        markers << QStringLiteral(":p%1").arg(i);
        params.emplace_back(QStringLiteral("p%1").arg(i), row[size_t(i)].second);
    }
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table, columns.join(QLatin1String(", ")), markers.join(QLatin1String(", "))),
         params);
}

int TestDatabase::exec(const QString& sql, const Values& params)
{
    return db::Query::run(*connection_, sql, params);
}

QVariant TestDatabase::scalar(const QString& sql, const Values& params)
{
    return db::Query::scalar(*connection_, sql, params);
}

int TestDatabase::count(const QString& table, const QString& where, const Values& params)
{
    const QString filter = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + filter, params).toInt();
}

void TestDatabase::replaceRoutine(const QString& name, db::RoutineBody body, std::vector<db::ParamMode> modes)
{
    connection_->routines().add(name, std::move(body), std::move(modes));
}

void TestDatabase::replaceRowSource(const QString& name, const QStringList& columns, int argumentCount,
                                    db::RowSourceBody body)
{
    connection_->routines().addRowSource(name, columns, argumentCount, std::move(body));
}

void TestDatabase::loadDemoData()
{
    dbside::loadDemoData(*connection_);
}

} // namespace zorva::test
