#pragma once
// A database connection: one SQLite database holding all of the ERP's schemas. Either opened by
// us (a file or ":memory:") or adopting a foreign sqlite3* that the host owns. Every connection
// gets the Oracle-compatible SQL functions and the stored-routine stand-ins registered on it.
#include "DbError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;

namespace zorva::db {

// A database session as it crosses the module's boundary (the host hands its own to DBSync):
// opaque outside this layer, whichever database stands behind it. Never defined.
struct DatabaseHandle;

class RoutineRegistry;

class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (creating when missing) a database file, or ":memory:". Files use WAL and a busy
    // time-out so that several connections on one file see each other's commits.
    static std::unique_ptr<Connection> open(const QString& path, const QString& name = {});
    // Uses a handle owned by someone else; closing this connection never closes the handle.
    // The SQL functions are registered on the handle while an adopting connection lives and
    // removed when the last one goes, so nothing on the handle points into unloaded code.
    // The stand-ins of the stored routines come from RoutineRegistry::global(): register them
    // (dbside::registerRoutines) in the same library before adopting. A dataset on the handle
    // leaves rows waiting only on a read-only handle of this layer's own on the same files,
    // outside the handle's transactions, so the host's own statements never read an old
    // database nor fail to write for it.
    static std::unique_ptr<Connection> adopt(DatabaseHandle* handle, const QString& name = {});
    static std::unique_ptr<Connection> adopt(sqlite3* handle, const QString& name = {});
    // A second session on the same database, as another workstation would open it: its own
    // transactions, session state and temporary tables, the same tables. Not for an in-memory
    // database, which no second session can reach.
    std::unique_ptr<Connection> openSession(const QString& name = {}) const;
    // Another connection object on this very session (the same handle: the same transactions and
    // tables), registered under its own name: a second named database that lives in the same file
    // as this one (the point-of-sale database beside the ERP's). It must not outlive this one.
    std::unique_ptr<Connection> openShared(const QString& name) const;
    // A new in-memory database holding a copy of `source`'s (schema, sequences and rows): a
    // fresh database per test without loading the schema again each time.
    static std::unique_ptr<Connection> openCopy(const Connection& source, const QString& name = {});
    // The whole database as the bytes of its file, and a new in-memory database made from such
    // bytes (a schema prepared once and kept in a file, say). The image is copied: the caller
    // keeps its bytes.
    QByteArray image() const;
    static std::unique_ptr<Connection> openImage(const QByteArray& image, const QString& name = {});
    // Rows written through this session since it opened (inserts, updates, deletes).
    qint64 totalChanges() const;

    // Named connections: the module's queries find their connection by its database name
    // ("Data_Base"), matched without regard to case. A connection registers itself under its
    // name while it lives; the most recently registered one wins.
    static Connection* byName(const QString& name);
    const QString& name() const;
    void setName(const QString& name);

    // The session's handle to hand across the module's exports.
    DatabaseHandle* sessionHandle() const;
    // The SQLite handle itself: for this layer only.
    sqlite3* handle() const;
    bool ownsHandle() const;
    QString path() const;

    // Detach from / re-attach to a handle (the session hand-over of the host connection).
    // Releasing a handle this connection opened closes it.
    void release();
    void attachHandle(DatabaseHandle* handle);
    void attachHandle(sqlite3* handle);
    bool isConnected() const;

    // The parameter list of the connection: lines "NAME=value", as the host's session left them.
    const QStringList& params() const;
    void setParams(const QStringList& lines);
    // Value of one parameter, name matched without regard to case; null QString when absent.
    QString param(const QString& name) const;

    // Transactions. Only one level: nested work uses savepoints. A transaction takes the write
    // lock at its start (other connections on the file wait up to the busy time-out). Commit
    // and rollback without a transaction do nothing.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    void savepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);

    // Runs one or more statements without results (Oracle-flavoured, translated first), all or
    // nothing. A COMMIT among them is refused (see Query::setSelfCommitting).
    void execute(const QString& sql);
    // The translated (SQLite) text of an Oracle-flavoured statement.
    QString translate(const QString& sql) const;

    // Offset in seconds added to SYSDATE; lets tests move the database clock.
    void setClockOffset(double seconds);
    double clockOffset() const;

    // Whether the database holds an object of this Oracle name ("ZORVA_FIS.CTE" as a table,
    // view, index or trigger; "ZORVA_FIS.SQ_CTE" as a sequence), matched without regard to case.
    // An object of a schema the database does not store apart ("SYS.X") is known by its name.
    bool hasObject(const QString& oracleName) const;

    // Attaches another database file under a link name, for "table@LINK" references.
    void attachLink(const QString& linkName, const QString& path);
    bool hasLink(const QString& linkName) const;
    // Lets go of a linked database (nothing when the link is not there).
    void detachLink(const QString& linkName);

    // The stored routines this connection's SQL can call: the process-wide ones plus any that
    // were added or replaced here (shared by every Connection on the same handle).
    RoutineRegistry& routines();

    // Session state of the database session (the handle), private to it like Oracle package
    // state: the stand-ins of the stored packages keep theirs here (the company of
    // PKG_ZORVA.SET_EMPRESA, ...). Names are matched without regard to case.
    void setSessionValue(const QString& name, const QVariant& value);
    QVariant sessionValue(const QString& name) const;
    // The database user of the session (SQL's USER, upper case). Unless set, the parameter
    // "USER NAME" of this connection.
    void setSessionUser(const QString& user);
    QString sessionUser() const;
    // Roles enabled by "SET ROLE name IDENTIFIED BY ..." on this session (names only; the
    // password is never kept).
    QStringList enabledRoles() const;

    struct Private;
    Private* d() const { return d_.get(); }

private:
    Connection();
    std::unique_ptr<Private> d_;
};

} // namespace zorva::db
