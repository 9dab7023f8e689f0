#pragma once
// The one way a unit of work opens a transaction. The guard starts a transaction when none is
// open on the connection, otherwise a savepoint inside the caller's, so that a failure undoes
// exactly what this unit wrote and nothing of its caller's. Leaving the scope without commit()
// (an exception, an early return) rolls the unit back.
//
//     db::TransactionGuard guard(connection);
//     ... writes ...
//     guard.commit();
#include <QString>

namespace zorva::db {

class Connection;

class TransactionGuard {
public:
    explicit TransactionGuard(Connection& connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Makes the unit's writes part of the enclosing work: the transaction is committed, or the
    // savepoint released (the caller's transaction then decides). A guard commits once.
    void commit();
    // Undoes the unit's writes now; the guard is finished afterwards.
    void rollback();

    // True when the guard opened a savepoint inside a transaction it found open.
    bool nested() const { return !savepoint_.isEmpty(); }
    bool finished() const { return finished_; }

private:
    Connection& connection_;
    QString savepoint_;
    bool finished_ = false;
};

} // namespace zorva::db
