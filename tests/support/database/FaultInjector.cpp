#include "FaultInjector.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"

#include <QSet>
#include <algorithm>

namespace zorva::test {

namespace {

const QString kTick = QStringLiteral("ZORVA.PKG_FAULT_INJECTOR.WRITE_FAILS");

// The ERP's tables (not its views), in the Oracle form.
QStringList erpTables(db::Connection& c)
{
    db::Query q(c, QStringLiteral("SELECT DISTINCT OWNER, TABLE_NAME FROM ALL_TAB_COLUMNS ORDER BY 1, 2"));
    q.exec();
    QStringList names;
    while (q.next())
        names << q.value(0).toString() + QLatin1Char('.') + q.value(1).toString();
    return names;
}

QString text(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs);
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(v.toByteArray().toHex());
    return v.toString();
}

} // namespace

struct FaultInjector::State {
    int failAt = 0;
    int writes = 0;
    bool fired = false;
};

const QString& FaultInjector::message()
{
    static const QString text = QStringLiteral("Falha injetada pelo teste");
    return text;
}

namespace {

const QString kFirstTrigger = QStringLiteral("ZORVA_FAULT_1");

bool hasTriggers(db::Connection& c)
{
    return db::Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger' AND name = :n"),
                             {{QStringLiteral("n"), kFirstTrigger}})
               .toInt()
           > 0;
}

// One trigger per table and kind of write, asking the tick whether this write fails. They are
// made once per connection and stay: without an injector the tick counts nothing and fails
// nothing, and the next injector finds them ready.
void createTriggers(db::Connection& c)
{
    int n = 0;
    for (const QString& table : erpTables(c)) {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            try {
                c.execute(QStringLiteral("CREATE TEMP TRIGGER ZORVA_FAULT_%1 BEFORE %2 ON %3 FOR EACH ROW "
                                         "BEGIN SELECT RAISE(ABORT, '%4') WHERE %5() = 1; END;")
                              .arg(QString::number(++n), QLatin1String(event), table, FaultInjector::message(), kTick));
            } catch (const db::DbError&) {
                // A view: rows are never written through it.
                break;
            }
        }
    }
}

void idleTick(db::Connection& c)
{
    c.routines().add(kTick, [](db::Connection&, db::RoutineArgs&) { return QVariant(0); });
}

} // namespace

FaultInjector::FaultInjector(db::Connection& connection)
    : connection_(connection), state_(std::make_shared<State>())
{
    connection_.routines().add(kTick, [state = state_](db::Connection&, db::RoutineArgs&) {
        ++state->writes;
        const bool fails = state->failAt > 0 && state->writes == state->failAt;
        state->fired = state->fired || fails;
        return QVariant(fails ? 1 : 0);
    });
    if (!hasTriggers(connection_))
        createTriggers(connection_);
}

FaultInjector::~FaultInjector()
{
    try {
        idleTick(connection_);
    } catch (...) {
        // A test that closed its database took the temporary triggers with it.
    }
}

void FaultInjector::failAt(int n)
{
    state_->failAt = n;
    state_->writes = 0;
    state_->fired = false;
}

int FaultInjector::writes() const
{
    return state_->writes;
}

bool FaultInjector::fired() const
{
    return state_->fired;
}

Snapshot snapshot(db::Connection& connection, const QStringList& ignore)
{
    QSet<QString> skipped;
    for (const QString& t : ignore)
        skipped.insert(t.toUpper());
    Snapshot result;
    for (const QString& table : erpTables(connection)) {
        if (skipped.contains(table))
            continue;
        db::Query q(connection, QStringLiteral("SELECT * FROM ") + table);
        q.exec();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << q.columnName(i) + QLatin1Char('=') + text(q.value(i));
            rows << values.join(QLatin1String(" | "));
        }
        rows.sort();
        if (!rows.isEmpty())
            result[table] = rows;
    }
    return result;
}

QString diff(const Snapshot& before, const Snapshot& after)
{
    QSet<QString> tables;
    for (const auto& [t, rows] : before)
        tables.insert(t);
    for (const auto& [t, rows] : after)
        tables.insert(t);
    QStringList sorted(tables.begin(), tables.end());
    sorted.sort();
    QString out;
    for (const QString& t : sorted) {
        const auto b = before.count(t) ? before.at(t) : QStringList();
        const auto a = after.count(t) ? after.at(t) : QStringList();
        if (a == b)
            continue;
        out += t + QLatin1String(":\n");
        for (const QString& row : b)
            if (!a.contains(row))
                out += QLatin1String("  - ") + row + QLatin1Char('\n');
        for (const QString& row : a)
            if (!b.contains(row))
                out += QLatin1String("  + ") + row + QLatin1Char('\n');
    }
    return out;
}

} // namespace zorva::test
