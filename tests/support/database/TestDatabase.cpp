#include "TestDatabase.h"
#include "FaultTriggers.h"
#include "SchemaImage.h"

#include "dbside/SchemaLoader.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/demo/DemoRows.h"
#include "dbside/routines/PkgCte.h"
#include "dbside/routines/StandIns.h"
#include "platform/db/Query.h"
#include "main/TestLocations.h"

#include <QDate>
#include <QFile>

#include <algorithm>

namespace zorva::test {

namespace {

// The schema as this build's image holds it, or loaded from its files when the image is missing
// (a program run outside its build folder).
std::unique_ptr<db::Connection> openSchema()
{
    QFile image(schemaImageFile(zorva::test::location("ZORVA_SCHEMA_IMAGE_DIR")));
    if (image.open(QIODevice::ReadOnly))
        return db::Connection::openImage(image.readAll());
    auto c = db::Connection::open(QStringLiteral(":memory:"));
    dbside::loadSchema(*c);
    return c;
}

// The schema is read once per test program; every TestDatabase starts from a copy of it.
const db::Connection& pristine()
{
    static const std::unique_ptr<db::Connection> database = [] {
        dbside::registerRoutines();
        sorteioDeTeste();
        addIdleFaultTick(db::RoutineRegistry::global()); // the image's fault triggers call it on every write
        return openSchema();
    }();
    return *database;
}

} // namespace

void sorteioDeTeste()
{
    dbside::pkg_cte::setSorteioCodigo([](qint64 idCte, int tentativa) {
        return ((idCte + 7 * tentativa) * 48271 + 7919) % 99999999 + 1;
    });
}

Values Com(Values base, const Values& extra)
{
    return dbside::withColumns(std::move(base), extra);
}

TestDatabase::TestDatabase(const QString& name)
    : connection_(db::Connection::openCopy(pristine(), name))
{
    startSession();
}

// The session as the ERP's login leaves it.
void TestDatabase::startSession()
{
    connection_->setSessionUser(QLatin1String(dbside::kDemoUser));
    connection_->setSessionValue(QLatin1String(dbside::kSessionCompany), dbside::kDemoCompany);
    routinesAtStart_ = connection_->routines().version();
    changesAtStart_ = connection_->totalChanges();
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
    const bool first = connection_->totalChanges() == changesAtStart_;
    dbside::loadDemoData(*connection_);
    if (first)
        changesAfterDemo_ = connection_->totalChanges();
}

void TestDatabase::loadCteDemoData()
{
    // The rows hold dates of the database clock: a copy serves only the same day, time zone and
    // clock offset.
    static QByteArray kept;
    static QString keptFor;
    const QString moment = QDate::currentDate().toString(Qt::ISODate) + u'|' + qEnvironmentVariable("TZ") + u'|'
                           + QString::number(connection_->clockOffset());
    const bool demoOnly = changesAfterDemo_ >= 0 && connection_->totalChanges() == changesAfterDemo_
                          && connection_->routines().version() == routinesAtStart_;
    if (demoOnly && keptFor == moment) {
        // Nothing refers to the session it replaces yet (no rows were written but the demo's,
        // no routine replaced).
        restore(kept);
        return;
    }
    dbside::loadCteDemoData(*connection_);
    if (demoOnly) {
        kept = connection_->image();
        keptFor = moment;
    }
}

void TestDatabase::restore(const QByteArray& image)
{
    const double clock = connection_->clockOffset();
    connection_ = db::Connection::openImage(image, connection_->name());
    connection_->setClockOffset(clock);
    startSession();
    changesAfterDemo_ = -1;
}

} // namespace zorva::test
