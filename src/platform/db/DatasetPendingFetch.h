#pragma once
// A reader with rows left in an open statement on a handle: a Dataset fetching on demand.
// While its statement stays open it sees the database as it was when the statement began, and
// what the same handle writes meanwhile may or may not show in its later rows: so the handle
// makes it read the rest before anything could change what it would read (see HandleState).
#include <QString>
#include <QtGlobal>
#include <memory>

namespace zorva::db {

class Connection;
struct HandleState;

class PendingFetch {
public:
    // Reads every row left and lets the statement go.
    virtual void finishFetch() = 0;
    // True while the reader is stepping its statement (a routine its rows call is running).
    virtual bool fetching() const = 0;

protected:
    ~PendingFetch() = default;
};

// Asked before the statement runs: whether a reader may leave it open on the connection's
// handle (see HandleState::readersMayStayOpen) or on its reading handle (`reader`: the query
// runs there, see HandleState::readingConnection), and what the database's commits stood at.
struct PendingFetchStart {
    bool mayStayOpen = false;
    Connection* reader = nullptr;
    quint64 since = 0;
};
PendingFetchStart startPendingFetch(Connection& connection, const QString& sql);
// The handle keeps the reader until it leaves (the weak pointer is what leaving needs).
std::weak_ptr<HandleState> addPendingFetch(Connection& connection, PendingFetch* reader, quint64 since);
void removePendingFetch(const std::weak_ptr<HandleState>& handle, PendingFetch* reader);

} // namespace zorva::db
