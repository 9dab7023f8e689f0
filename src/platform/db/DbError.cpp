#include "DbError.h"

namespace zorva::db {

DbError::DbError(const QString& message, const QString& statement, int code)
    : std::runtime_error(message.toStdString())
    , message_(message)
    , statement_(statement)
    , code_(code)
{
}

} // namespace zorva::db
