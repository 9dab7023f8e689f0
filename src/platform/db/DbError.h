#pragma once
// The one error type of the database layer: the database's own message and the statement
// that raised it (as the caller wrote it, before translation).
#include <QString>
#include <stdexcept>

namespace zorva::db {

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& statement = {}, int code = 0);

    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    int code() const { return code_; }
    // The write broke a primary or unique key (ORA-00001): another session may have taken the
    // value first.
    bool uniqueViolation() const;

private:
    QString message_;
    QString statement_;
    int code_;
};

} // namespace zorva::db
