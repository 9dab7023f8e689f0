#pragma once
// Runs an anonymous block "BEGIN stmt; stmt; ... END;" on SQLite. A statement is one of:
// a call of a registered procedure (with or without arguments; IN, OUT and IN OUT arguments,
// OUT ones given as :bind variables), ":name := expression", NULL, COMMIT, ROLLBACK, a nested
// block, or a SQL statement. Declarations, control flow and exception handlers are refused with
// an error naming the block.
#include "Translator.h"

#include <QVariant>
#include <map>

namespace zorva::db {

class Connection;

// Runs the block as one unit (nothing of it stays when one of its statements fails) and
// returns the rows its SQL statements wrote. OUT arguments are written back into `binds`
// (keys are upper-case names). COMMIT is refused unless `selfCommitting`.
int runBlock(Connection& connection, const Translation& block, const QString& original,
             std::map<QString, QVariant>& binds, bool selfCommitting);

} // namespace zorva::db
