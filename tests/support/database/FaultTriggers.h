#pragma once
// The triggers through which a FaultInjector sees, and fails, each row written to the ERP's
// tables: one per table and kind of write, asking the tick routine whether this write fails.
// The schema image of the tests carries them, so that a test database has them at no cost; the
// tables of a database made otherwise, or made after the image, get them as temporary triggers
// when an injector comes.
// Without an injector the tick counts nothing and fails nothing.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace zorva::test {

// The routine the triggers call: 1 when the write fails.
extern const QString kFaultTick;
// The tick that fails nothing, for a registry that has no injector.
void addIdleFaultTick(db::RoutineRegistry& routines);
// The ERP's tables (not its views: what they show is stored in tables), in the Oracle form, sorted.
QStringList erpTables(db::Connection& c);
// The triggers of every table that has none yet; `temporary`: private to the connection, gone
// with it.
void createFaultTriggers(db::Connection& c, bool temporary);

} // namespace zorva::test
