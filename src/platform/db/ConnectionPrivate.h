#pragma once
// Internals shared by Connection, Query and the SQL functions. Not for use outside platform/db.
#include "Connection.h"
#include "DatasetPendingFetch.h"
#include "RoutineMemo.h"
#include "RoutineRegistry.h"
#include "Translator.h"

#include <QHash>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace zorva::db {

// What Oracle does with a value written into a column that SQLite would store as given.
struct ColumnRule {
    enum Kind { Text, Number, PlainNumber, Date };
    QString column;
    QString oracleName; // "SCHEMA"."TABLE"."COLUMN", for error messages
    Kind kind;
    int digits = 0;     // Text: maximum characters; Number: integer digits
    int scale = 0;      // Number: decimals
};

struct HandleState;

using SqlFunctionBody = void (*)(sqlite3_context*, int, sqlite3_value**);

// User data of every SQL function this layer registers.
struct RegisteredFunction {
    HandleState* state;
    SqlFunctionBody body;
    QByteArray name;
    int argumentCount;
};

// Prepared statements kept for reuse on one handle, keyed by their SQLite text, so that a
// statement run again (a routine called on every row of a list) is compiled once. A statement in
// use is taken out: two queries running the same text at once each have their own.
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { clear(); }

    // A kept statement for the text, reset and without bindings; nullptr when there is none.
    sqlite3_stmt* take(const QString& text);
    // Keeps the statement for the next take of the text (reset and its bindings cleared).
    void give(const QString& text, sqlite3_stmt* stmt);
    // Finalizes every kept statement.
    void clear();
    int size() const { return count_; }

    // More than this and the oldest-kept are dropped all at once, as the translations are.
    static constexpr int kCapacity = 256;

private:
    QHash<QString, std::vector<sqlite3_stmt*>> kept_;
    int count_ = 0;
};

// What belongs to one SQLite handle rather than to one Connection object: several Connection
// objects (the host's and the module's) may carry the same handle. The SQL functions reach this
// state through their user data.
struct HandleState {
    // `routinesFrom`: the registry the handle's own one falls back on (the process-wide one).
    explicit HandleState(sqlite3* db, const RoutineRegistry* routinesFrom = &RoutineRegistry::global());

    sqlite3* db;
    RoutineRegistry routines;
    RoutineMemo answers; // of the routines that answer from the rows and the session alone
    double clockOffset = 0;
    std::map<QString, qint64> currentValues; // CURRVAL per sequence, for this session
    QStringList enabledRoles;
    std::map<QString, QString> links;        // link name (upper) -> attached schema name
    std::vector<Connection*> connections;    // alive, newest last
    int readOnlyDepth = 0;                   // ReadOnlyScope nesting
    int plsqlDepth = 0;                      // PL/SQL blocks running (they may call writers)

    // Functions are ours on the handle until someone else (another copy of this layer in the
    // same process) registers its own over them; then we install again before the next use.
    bool installed = false;
    // Someone else registered over our functions: another copy of this layer works on the handle,
    // with readers and statements this state never hears of.
    bool anotherCopy = false;
    bool tearingDown = false;
    quint64 routinesVersion = ~quint64(0);
    std::vector<std::unique_ptr<RegisteredFunction>> functions;
    QStringList modules;                                // registered row-source tables

    QHash<QString, std::shared_ptr<const Translation>> translations;
    StatementCache statements;
    std::map<QString, std::vector<ColumnRule>> columnRules; // by table, read once

    // Readers with rows left, oldest first, and what the files' commits stood at when the first
    // of them began: while any is open the handle reads that moment's database, the linked
    // files included.
    std::vector<PendingFetch*> pendingFetches;
    quint64 pendingSince = 0;
    // A second, read-only handle on the same files (the linked ones attached under their link
    // names), only to learn whether anyone committed.
    sqlite3* watcher = nullptr;
    QString watcherFiles; // the attached files it watches, as attachedFilesKey gives them
    int canLeaveOpen = -1; // the files' journals allow it; -1: not yet known

    // A reading handle of this layer's own on the same files, for a handle whose readers may not
    // stay open (the host's): read-only, the same databases attached under the same names, the
    // layer's functions, routines and session objects on it as on any handle the layer opens.
    // A query that only reads leaves its rows waiting there, outside a transaction of this
    // handle: the snapshot it pins is the reading handle's, never the host's. The readers parked
    // there are this state's pending readers like any other (they read their rest before this
    // handle writes, and when someone committed since). Opened at its first use, again when
    // the attachments change, closed with this state.
    std::unique_ptr<Connection> reader;
    QString readerFiles;      // the attachments it mirrors (attachedFilesKey); empty: none yet
    bool readerRefused = false; // those files cannot have one (a file in memory, not in WAL)
    QHash<QString, QString> readerTemp; // the reading handle's temporary objects: name -> SQL
    qint64 readerChanges = -1; // this handle's total changes when its temporary rows were copied
    QHash<QString, QByteArray> readerContents; // the temporary tables copied there, by name
    int readerLike = -1;       // 'a' LIKE 'A' on the reading handle
    // On a reading handle's state: the state it reads for.
    HandleState* readingFor = nullptr;

    // Whether a reader may leave its statement open on this handle. While one is open, every
    // statement on the handle reads the database as it was when that one began (and a write
    // fails once someone else committed since), and only this state's readers can be made to
    // read their rest first: so readers wait only on a handle whose every statement goes
    // through this state, one this layer opened and on which no other copy of the layer
    // registered. The host's handle, which the module adopts, is the host's to read and write
    // at any time through its own driver or its own copy of the layer: there a reader takes
    // every row at once. And only on files in WAL mode or in memory, the linked ones too:
    // elsewhere an open read would hold off every other writer.
    bool readersMayStayOpen();
    // A number that changes whenever anyone commits to the database file or to a linked file
    // (0 with neither).
    quint64 commitCount();
    // The links changed: the watcher and what the journals allow are learnt again.
    void linksChanged();
    // The reading handle for a query of `sql` that would leave rows waiting, its session state
    // made this handle's (clock, session context, roles, parameters); nullptr when the query
    // must run here: a transaction is open on this handle, the read-only mode or a block is
    // running, the statement is not a plain SELECT, calls a routine that writes or a sequence,
    // names a temporary object of this handle the reading handle has not alike (one the host
    // made), or a file is in memory or not in WAL mode.
    Connection* readingConnection(const QString& sql);
    Connection* readingConnectionOrNull(const QString& sql);
    void closeReader();
    bool openReader(const std::vector<struct AttachedFile>& files);
    bool readerMirrorsSession(const QStringList& tables);
    // Makes every reader with rows left read the rest (those stepping right now excepted:
    // they are the ones running the statement that asks).
    void finishPendingFetches();
    // Before a statement that only reads: outside a transaction it would read the moment the
    // oldest open reader began, so when someone committed since, the readers finish first.
    void beforeRead();
    void addPendingFetch(PendingFetch* reader, quint64 since);
    void removePendingFetch(PendingFetch* reader);
    ~HandleState();

    Connection& connection() const; // the newest Connection on the handle
    void ensureReady();             // installs functions and temp objects when needed
    std::shared_ptr<const Translation> translate(const QString& sql);
    TranslationContext translationContext() const;

    // Date of the database clock (SYSDATE), as a day number.
    double now() const;
    QDateTime nowDateTime() const;

    static std::shared_ptr<HandleState> forHandle(sqlite3* db, const RoutineRegistry* routinesFrom = &RoutineRegistry::global());
};

struct Connection::Private {
    Connection* self = nullptr;
    QString name;
    QStringList params;
    sqlite3* handle = nullptr;
    bool owns = false;
    QString path;
    std::shared_ptr<HandleState> state;

    void bind(sqlite3* db, bool owning);
    void unbind();
    HandleState& ready(); // throws when not connected
    void settleReaders();
};

// --- helpers shared by the implementation files ---

// "name" with inner quotes doubled; 'text' with inner quotes doubled.
QString quotedName(const QString& name);
QString sqlLiteral(const QString& text);

// Runs SQL that is already SQLite text (no translation), throwing DbError on failure.
void execNative(sqlite3* db, const QString& sql, const QString& shownStatement = {});
[[noreturn]] void throwSqlite(sqlite3* db, const QString& statement);

// The databases of a handle but its temporary one, main first, then the attached ones in the
// order the handle searches them: their names and files (empty for one in memory); and the
// list as one text, to tell when it changed.
struct AttachedFile {
    QString schema;
    QString file;
};
std::vector<AttachedFile> attachedFiles(sqlite3* db);
QString attachedFilesKey(const std::vector<AttachedFile>& files);
// Whether the handle's database `schema` keeps its journal in WAL mode.
bool journalIsWal(sqlite3* db, const QString& schema);

// Registers the SQL functions and the dictionary views on a handle.
void installFunctions(HandleState& state);
void uninstallFunctions(HandleState& state);
void installRowSources(HandleState& state);
void installSessionObjects(HandleState& state);

// Values crossing the SQLite boundary.
inline constexpr unsigned kDateSubtype = 'D';
QVariant valueToVariant(sqlite3_value* v);
void setResult(sqlite3_context* ctx, const QVariant& value);

// Sequences and DDL run by the connection itself.
void createSequence(Connection& c, const Translation& t);
qint64 nextSequenceValue(HandleState& state, const QString& name);
qint64 currentSequenceValue(HandleState& state, const QString& name);
void createTemporaryTable(Connection& c, const Translation& t);
void addColumnRules(sqlite3* db, const QString& table, bool temporary);

// Refuses a routine that writes where SQL may not call it: inside a query (ORA-14551), or at
// all in the read-only mode. PL/SQL blocks and statements that write (their triggers) may.
void checkRoutineCallFromSql(const HandleState& state, const Routine& routine);

// zorva_row_rules('TABLE', rowid, first, values...): the SQL function behind those triggers.
void applyColumnRules(sqlite3_context* ctx, int argc, sqlite3_value** argv);

} // namespace zorva::db
