#pragma once
// The last answers of routines whose answer depends on nothing but their arguments, the rows
// stored in the handle's main database and the session's values (Routine::answerFromRows), so that a list calling one
// several times a row with the same arguments, or on every row with the same ones (a rate of the
// day), runs its statement once. Internals of platform/db.
//
// An answer is given again only while it cannot have changed: the handle has written nothing
// since (its total changes, the temporary database's included: the session's values live there),
// and the main database is read
// in a transaction whose data is the one the answer was read from (its data version: it moves
// when this handle or any other writes, and when a read begins on a file someone else changed).
// Outside a read transaction the data version may still be the last read's, so nothing is kept
// or given then; nor inside a write transaction, whose writes a rollback may take back unseen.
// What the session holds outside its tables (the connection's parameters, which connection on
// the handle is the session's, the clock, the roles) clears the answers when it changes.
#include "RoutineRegistry.h"

#include <QVariant>
#include <array>
#include <memory>

struct sqlite3;

namespace zorva::db {

class RoutineMemo {
public:
    // Where the handle stands: what it has written and the data its read transaction sees.
    struct Moment {
        long long changes = -1;
        unsigned version = 0;
        bool operator==(const Moment&) const = default;
    };
    // Where the handle stands now; false when no answer may be kept or given now.
    static bool now(sqlite3* db, Moment& at);

    // The answer kept for the routine and these arguments at that moment, or nullptr.
    const QVariant* find(const Moment& at, const std::shared_ptr<const Routine>& routine, const RoutineArgs& args) const;
    // Keeps the answer the routine gave, asked at `asked`, when the handle still stands there
    // (the routine read what was there at that moment).
    void keep(sqlite3* db, const Moment& asked, const std::shared_ptr<const Routine>& routine, RoutineArgs args,
              QVariant answer);
    void clear();

    static constexpr std::size_t kSize = 16;

private:
    struct Entry {
        std::shared_ptr<const Routine> routine;
        RoutineArgs args;
        QVariant answer;
        Moment at;
    };
    std::array<Entry, kSize> entries_;
    std::size_t next_ = 0;
};

} // namespace zorva::db
