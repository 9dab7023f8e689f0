#include "FaultTriggers.h"

#include "FaultInjector.h"
#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"

#include <QSet>
#include <map>

namespace zorva::test {

const QString kFaultTick = QStringLiteral("ZORVA.PKG_FAULT_INJECTOR.WRITE_FAILS");

void addIdleFaultTick(db::RoutineRegistry& routines)
{
    routines.add(kFaultTick, [](db::Connection&, db::RoutineArgs&) { return QVariant(0); });
}

// Read once for each schema a program meets: every test database of a program is a copy of one
// schema.
QStringList erpTables(db::Connection& c)
{
    const QString schema = db::Query::scalar(c, QStringLiteral(
        "SELECT COUNT(*) || ':' || IFNULL(MAX(name), '') || ':' || IFNULL(SUM(LENGTH(sql)), 0) FROM sqlite_master "
        "WHERE type = 'table' AND INSTR(name, '__') > 0")).toString();
    static std::map<QString, QStringList> known;
    auto& names = known[schema];
    if (names.isEmpty()) {
        db::Query q(c, QStringLiteral("SELECT UPPER(SUBSTR(name, 1, INSTR(name, '__') - 1)) || '.' || UPPER(SUBSTR(name, INSTR(name, '__') + 2)) "
                                      "FROM sqlite_master WHERE type = 'table' AND INSTR(name, '__') > 0 ORDER BY 1"));
        q.exec();
        while (q.next())
            names << q.value(0).toString();
    }
    return names;
}

// The trigger of one kind of write on one table: named after both, so that a table made after
// the others (a test's own) is seen to lack its triggers.
void createFaultTriggers(db::Connection& c, bool temporary)
{
    const QString likeOurs = QStringLiteral("type = 'trigger' AND name LIKE 'ZORVA^_FAULT^_INSERT^_%' ESCAPE '^'");
    const QVariant counts = db::Query::scalar(c, QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND INSTR(name, '__') > 0) - "
        "       (SELECT COUNT(*) FROM sqlite_master WHERE %1) - (SELECT COUNT(*) FROM sqlite_temp_master WHERE %1) FROM DUAL")
        .arg(likeOurs));
    if (counts.toInt() == 0)
        return; // every table has its triggers (those of the image, as a rule)
    QSet<QString> covered;
    db::Query triggers(c, QStringLiteral("SELECT name FROM sqlite_master WHERE %1 UNION ALL SELECT name FROM sqlite_temp_master WHERE %1")
                              .arg(likeOurs));
    triggers.exec();
    while (triggers.next())
        covered.insert(triggers.value(0).toString().mid(QStringLiteral("ZORVA_FAULT_INSERT_").size()).toUpper());
    QStringList script;
    for (const QString& table : erpTables(c)) {
        const QString own = QString(table).replace(u'.', QLatin1String("__"));
        if (covered.contains(own))
            continue;
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            script << QStringLiteral("CREATE %1TRIGGER ZORVA_FAULT_%2_%3 BEFORE %2 ON %4 FOR EACH ROW "
                                     "BEGIN SELECT RAISE(ABORT, '%5') WHERE %6() = 1; END")
                          .arg(temporary ? QStringLiteral("TEMP ") : QString(), QLatin1String(event), own, table,
                               FaultInjector::message(), kFaultTick);
    }
    if (!script.isEmpty())
        c.execute(script.join(QLatin1String(";\n")));
}

} // namespace zorva::test
