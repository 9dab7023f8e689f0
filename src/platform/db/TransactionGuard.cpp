#include "TransactionGuard.h"

#include "Connection.h"
#include "DbError.h"

#include <atomic>

namespace zorva::db {

TransactionGuard::TransactionGuard(Connection& connection) : connection_(connection)
{
    if (!connection_.inTransaction()) {
        connection_.startTransaction();
        return;
    }
    static std::atomic<quint64> counter{0};
    savepoint_ = QStringLiteral("ZORVA_UNIT_%1").arg(++counter);
    connection_.savepoint(savepoint_);
}

TransactionGuard::~TransactionGuard()
{
    if (finished_)
        return;
    try {
        rollback();
    } catch (...) {
        // The failure that brought us here matters more than one of the undo.
    }
}

void TransactionGuard::commit()
{
    if (finished_)
        throw DbError(QStringLiteral("The unit of work was already finished"));
    // Finished only once the commit went through: a commit that fails (a busy database) leaves
    // the work open, and leaving the scope rolls it back.
    if (nested())
        connection_.releaseSavepoint(savepoint_);
    else
        connection_.commit();
    finished_ = true;
}

void TransactionGuard::rollback()
{
    if (finished_)
        return;
    finished_ = true;
    if (!nested()) {
        connection_.rollback();
        return;
    }
    // A rollback of the whole transaction by a statement (ON CONFLICT ROLLBACK) removes the
    // savepoint with it.
    if (!connection_.inTransaction())
        return;
    connection_.rollbackToSavepoint(savepoint_);
    connection_.releaseSavepoint(savepoint_);
}

} // namespace zorva::db
