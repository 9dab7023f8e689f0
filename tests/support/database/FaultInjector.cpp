#include "FaultInjector.h"
#include "FaultTriggers.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"

#include <QSet>
#include <algorithm>

namespace zorva::test {

namespace {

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

FaultInjector::FaultInjector(db::Connection& connection)
    : connection_(connection), state_(std::make_shared<State>())
{
    connection_.routines().add(kFaultTick, [state = state_](db::Connection&, db::RoutineArgs&) {
        ++state->writes;
        const bool fails = state->failAt > 0 && state->writes == state->failAt;
        state->fired = state->fired || fails;
        return QVariant(fails ? 1 : 0);
    });
    createFaultTriggers(connection_, true);
}

FaultInjector::~FaultInjector()
{
    try {
        addIdleFaultTick(connection_.routines());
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
