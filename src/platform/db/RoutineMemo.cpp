#include "RoutineMemo.h"

#include <sqlite3.h>

namespace zorva::db {

namespace {

// The same arguments: the same types and values (a number is not its text).
bool sameArguments(const RoutineArgs& a, const RoutineArgs& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].isNull() != b[i].isNull() || a[i].metaType() != b[i].metaType())
            return false;
        if (!a[i].isNull() && a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

bool RoutineMemo::now(sqlite3* db, Moment& at)
{
    if (sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE || sqlite3_txn_state(db, "main") != SQLITE_TXN_READ)
        return false;
    unsigned version = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return false;
    at = {sqlite3_total_changes64(db), version};
    return true;
}

const QVariant* RoutineMemo::find(const Moment& at, const std::shared_ptr<const Routine>& routine,
                                  const RoutineArgs& args) const
{
    for (const Entry& e : entries_)
        if (e.routine == routine && e.at == at && sameArguments(e.args, args))
            return &e.answer;
    return nullptr;
}

void RoutineMemo::keep(sqlite3* db, const Moment& asked, const std::shared_ptr<const Routine>& routine,
                       RoutineArgs args, QVariant answer)
{
    Moment at;
    if (!now(db, at) || !(at == asked))
        return;
    for (Entry& e : entries_) {
        if (e.routine == routine && sameArguments(e.args, args)) {
            e.answer = std::move(answer);
            e.at = at;
            return;
        }
    }
    entries_[next_] = {routine, std::move(args), std::move(answer), at};
    next_ = (next_ + 1) % kSize;
}

void RoutineMemo::clear()
{
    entries_ = {};
    next_ = 0;
}

} // namespace zorva::db
