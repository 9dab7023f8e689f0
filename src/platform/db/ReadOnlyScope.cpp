#include "ReadOnlyScope.h"

#include "ConnectionPrivate.h"
#include "DbError.h"
#include "SqliteStatement.h"

#include <sqlite3.h>

namespace zorva::db {

namespace {

int readOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

[[noreturn]] void refuse(const Routine& routine)
{
    throw DbError(QStringLiteral("ORA-14551: cannot perform a DML operation inside a query (%1)")
                      .arg(routine.name));
}

// Whether a statement that writes is running on the handle: a DML statement, or one of its
// triggers, is what called the routine.
bool writerRunning(sqlite3* db)
{
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) {
        if (sqlite3_stmt_busy(s) && !sqlite3_stmt_readonly(s))
            return true;
    }
    return false;
}

} // namespace

ReadOnlyScope::ReadOnlyScope(Connection& connection)
    : state_(connection.d()->ready())
{
    if (state_.readOnlyDepth++ == 0)
        sqlite3_set_authorizer(state_.db, readOnlyAuthorizer, nullptr);
}

ReadOnlyScope::~ReadOnlyScope()
{
    if (--state_.readOnlyDepth == 0)
        sqlite3_set_authorizer(state_.db, nullptr, nullptr);
}

bool ReadOnlyScope::allows(const QString& sql) const
{
    const auto translation = state_.translate(sql);
    if (translation->kind != StatementKind::Plain)
        return false;
    for (const QString& name : translation->routines) {
        const auto routine = state_.routines.find(name);
        if (routine && routine->writes())
            return false;
    }
    try {
        SqliteStatement statement(state_.db, translation->sql, sql);
        return sqlite3_stmt_readonly(statement.get()) != 0;
    } catch (const DbError& e) {
        if ((e.code() & 0xff) == SQLITE_AUTH)
            return false;
        throw;
    }
}

void checkRoutineCallFromSql(const HandleState& state, const Routine& routine)
{
    if (!routine.writes())
        return;
    if (state.readOnlyDepth > 0)
        refuse(routine);
    if (routine.access == RoutineAccess::Autonomous || state.plsqlDepth > 0 || writerRunning(state.db))
        return;
    refuse(routine);
}

} // namespace zorva::db
