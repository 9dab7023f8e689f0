#include "DbError.h"

#include <sqlite3.h>

namespace zorva::db {

DbError::DbError(const QString& message, const QString& statement, int code)
    : std::runtime_error(message.toStdString())
    , message_(message)
    , statement_(statement)
    , code_(code)
{
}

bool DbError::uniqueViolation() const
{
    return code_ == SQLITE_CONSTRAINT_PRIMARYKEY || code_ == SQLITE_CONSTRAINT_UNIQUE;
}

} // namespace zorva::db
