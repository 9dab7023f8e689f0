#pragma once
// Makes the Nth row write of a connection fail, so that a save path can be tested at every one
// of its write points: the database left exactly as before the save, the user told once, the
// screen still holding the edits, and a retry storing what an undisturbed save would.
//
// Every INSERT, UPDATE and DELETE of a row of the ERP's tables counts as one write (rows that
// schema triggers write included); the session-private tables (key list, session) do not.
//
//     FaultInjector falhas(db);
//     save();                           // undisturbed: counts
//     const int pontos = falhas.writes();
//     ...
//     falhas.failAt(3);                 // the third write from now raises DbError
//
// A typical test runs the action once undisturbed on a fresh fixture to learn its write
// points and the rows it stores (Snapshot), then, for each point, on a fresh fixture: inject,
// act, compare the snapshot with the one before, clear the injection, retry, compare with the
// undisturbed result.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace zorva::test {

class FaultInjector {
public:
    explicit FaultInjector(db::Connection& connection);
    ~FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    // The nth write from now (1 for the next one) fails; the count starts again at zero. 0 makes
    // no write fail (counting only).
    void failAt(int n);
    void clear() { failAt(0); }
    // Writes seen since the last failAt()/clear() (or since construction).
    int writes() const;
    // True once the injected failure was raised.
    bool fired() const;

    // The text of the injected error.
    static const QString& message();

private:
    struct State;
    db::Connection& connection_;
    std::shared_ptr<State> state_;
};

// Every row of every ERP table, as text, table by table, rows sorted: two snapshots compare equal
// when the stored data is the same. Tables listed in `ignore` (Oracle form, "ZORVA.NOTIFICACAO")
// are left out.
using Snapshot = std::map<QString, QStringList>;
Snapshot snapshot(db::Connection& connection, const QStringList& ignore = {});
// The tables whose rows differ between two snapshots, with the rows only one side has: a
// readable failure message for EXPECT_TRUE(diff(a, b).isEmpty()) << diff(a, b).
QString diff(const Snapshot& before, const Snapshot& after);

} // namespace zorva::test
