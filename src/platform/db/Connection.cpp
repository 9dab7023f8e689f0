/*
 * Gives SQLite handles, opened here or lent by a host, an Oracle-like session that several
 * Connection objects can share. Binding a connection finds or creates the one HandleState of its
 * handle, which holds translations, links, clock, prepared statements and unfinished readers; the
 * last connection to leave clears up. ready() installs functions and session tables on first use
 * and renews what depends on the routines when these change. Before a transaction, savepoint, link
 * or clock changes, idle readers with rows left are finished, because they depend on the handle's
 * state.
 */
#include "Connection.h"
#include "TransactionGuard.h"

#include "ConnectionPrivate.h"
#include "Query.h"
#include "SqliteStatement.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace zorva::db {

namespace {

const int kBusyTimeoutMs = 10000;

std::vector<Connection*>& namedConnections()
{
    static std::vector<Connection*> list;
    return list;
}

// Weak, so that the map keeps no state alive. The deleter set in forHandle removes the entry, so a
// later handle at the same address does not meet an old one.
std::map<sqlite3*, std::weak_ptr<HandleState>>& handleStates()
{
    static std::map<sqlite3*, std::weak_ptr<HandleState>> states;
    return states;
}

// For names that become part of the SQL text, where no value can be bound. HQ_1 passes; 1HQ and an
// empty name throw.
void checkIdentifier(const QString& name, const char* what)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    if (!identifier.match(name).hasMatch())
        throw DbError(QStringLiteral("Invalid %1 name: %2").arg(QLatin1String(what), name));
}

} // namespace

// --- HandleState ---------------------------------------------------------------------------

HandleState::HandleState(sqlite3* handle, const RoutineRegistry* routinesFrom)
    : db(handle)
    , routines(routinesFrom)
{
}

// The handle itself is not closed here: the owning connection does that in unbind. A watcher not
// opened is null, which sqlite3_close_v2 accepts.
HandleState::~HandleState()
{
    closeReader();
    sqlite3_close_v2(watcher);
}

namespace {

// The file behind one database of a handle; empty for one in memory.
QString fileOf(sqlite3* db, const QString& schema)
{
    const char* file = sqlite3_db_filename(db, schema.toUtf8().constData());
    return file && *file ? QString::fromUtf8(file) : QString();
}

} // namespace

std::vector<AttachedFile> attachedFiles(sqlite3* db)
{
    // Read from the handle without a statement: one could be refused (the read-only mode's
    // authorizer) or start a read.
    std::vector<AttachedFile> files;
    // Index 0 is main and the attached databases follow temp; past the last one the name is null,
    // which ends the loop. commitCount relies on main coming first.
    for (int i = 0; const char* name = sqlite3_db_name(db, i); ++i) {
        if (i == 1)
            continue; // temp
        files.push_back({QString::fromUtf8(name), fileOf(db, QString::fromUtf8(name))});
    }
    return files;
}

QString attachedFilesKey(const std::vector<AttachedFile>& files)
{
    QString key;
    for (const AttachedFile& f : files)
        key += f.schema + u'\x1f' + f.file + u'\x1e';
    return key;
}

bool journalIsWal(sqlite3* db, const QString& schema)
{
    SqliteStatement mode(db, QStringLiteral("PRAGMA %1.journal_mode").arg(quotedName(schema)));
    return mode.step() && mode.column(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

// An open read on a file with a rollback journal keeps others from committing, while WAL lets them
// write on. One file outside WAL is therefore enough for a no; databases in memory do not count.
bool HandleState::readersMayStayOpen()
{
    const bool ours = std::any_of(connections.begin(), connections.end(),
                                  [](const Connection* c) { return c->ownsHandle(); });
    if (!ours || anotherCopy)
        return false;
    // canLeaveOpen is -1 while not known, 0 for no and 1 for yes. The answer is kept until
    // linksChanged resets it.
    if (canLeaveOpen < 0) {
        QStringList schemas{QStringLiteral("main")};
        for (const auto& [link, attached] : links)
            schemas << attached;
        canLeaveOpen = 1;
        for (const QString& schema : std::as_const(schemas)) {
            if (fileOf(db, schema).isEmpty())
                continue;
            if (!journalIsWal(db, schema))
                canLeaveOpen = 0;
        }
    }
    return canLeaveOpen == 1;
}

// The number has no meaning of its own: it is compared with one taken earlier, and a difference
// stands for a commit in between. With main at 3 and a link at 2 it is 5, and a commit to either
// file changes the sum. 0 means that there is no file to watch.
quint64 HandleState::commitCount()
{
    // The files to watch under the names the handle gives them: the linked ones, and any the
    // host attached itself (a reading handle reads them too).
    std::vector<std::pair<QString, QString>> files;
    const std::vector<AttachedFile> attached = attachedFiles(db);
    for (const AttachedFile& f : attached)
        if (!f.file.isEmpty())
            files.emplace_back(f.schema, f.file);
    if (files.empty())
        return 0;
    const quint64 unknown = ~quint64(0); // as if someone had committed
    // A host can attach or detach files without a call of linksChanged, so the list is compared
    // here. On a difference the next block opens a watcher for the new files.
    if (const QString key = attachedFilesKey(attached); key != watcherFiles) {
        sqlite3_close_v2(watcher);
        watcher = nullptr;
        watcherFiles = key;
    }
    if (!watcher) {
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        const bool onMain = files.front().first == QLatin1String("main");
        const QByteArray first = (onMain ? files.front().second : QStringLiteral(":memory:")).toUtf8();
        if (sqlite3_open_v2(first.constData(), &watcher, flags, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(watcher);
            watcher = nullptr;
            return unknown;
        }
        sqlite3_busy_timeout(watcher, kBusyTimeoutMs);
        try {
            for (const auto& [schema, file] : files) {
                if (schema == QLatin1String("main"))
                    continue;
                SqliteStatement attach(watcher, QStringLiteral("ATTACH DATABASE ?1 AS ") + quotedName(schema));
                attach.bind(1, file);
                attach.step();
            }
        } catch (const DbError&) {
            // A watcher with part of the files attached would miss commits. Without one, the next
            // call starts anew.
            sqlite3_close_v2(watcher);
            watcher = nullptr;
            return unknown;
        }
    }
    // Counts the commits of every connection but the watcher itself, other processes included.
    quint64 count = 0;
    for (const auto& [schema, file] : files) {
        SqliteStatement version(watcher, QStringLiteral("PRAGMA %1.data_version").arg(quotedName(schema)));
        if (!version.step())
            return unknown;
        count += quint64(version.column(0).toLongLong());
    }
    return count;
}

// The watcher and the kept journal answer both cover the old set of files. watcherFiles may stay
// as it is: commitCount opens a new watcher whenever there is none.
void HandleState::linksChanged()
{
    sqlite3_close_v2(watcher);
    watcher = nullptr;
    canLeaveOpen = -1;
}

void HandleState::finishPendingFetches()
{
    // Finishing a reader may take it or others off the list, so the loop walks a copy and looks a
    // pointer up in the live list before using it. Readers in the middle of a fetch are passed
    // over.
    const std::vector<PendingFetch*> readers = pendingFetches;
    for (PendingFetch* reader : readers) {
        const bool stillThere = std::find(pendingFetches.begin(), pendingFetches.end(), reader) != pendingFetches.end();
        if (stillThere && !reader->fetching())
            reader->finishFetch();
    }
}

// While a read is open, SQLite keeps the whole handle on that read's snapshot, so a new SELECT
// would miss later commits. If the count has changed, the idle readers are finished first to let
// the snapshot go. Inside a transaction the snapshot has to stay, so nothing is done.
void HandleState::beforeRead()
{
    if (pendingFetches.empty() || !sqlite3_get_autocommit(db))
        return;
    const bool anyIdle = std::any_of(pendingFetches.begin(), pendingFetches.end(),
                                     [](const PendingFetch* reader) { return !reader->fetching(); });
    if (anyIdle && commitCount() != pendingSince)
        finishPendingFetches();
}

void HandleState::addPendingFetch(PendingFetch* reader, quint64 since)
{
    // The first reader fixes the snapshot for those that join it, so its count stays the reference
    // until the list is empty again.
    if (pendingFetches.empty())
        pendingSince = since;
    pendingFetches.push_back(reader);
}

void HandleState::removePendingFetch(PendingFetch* reader)
{
    std::erase(pendingFetches, reader);
    if (pendingFetches.empty())
        pendingSince = 0;
}

// A handle has one state however many connections use it. routinesFrom counts when the state is
// created; for an existing one it is ignored.
std::shared_ptr<HandleState> HandleState::forHandle(sqlite3* handle, const RoutineRegistry* routinesFrom)
{
    auto& states = handleStates();
    if (auto existing = states[handle].lock())
        return existing;
    auto state = std::shared_ptr<HandleState>(new HandleState(handle, routinesFrom), [](HandleState* s) {
        handleStates().erase(s->db);
        delete s;
    });
    states[handle] = state;
    return state;
}

// The connection bound last speaks for the session. The list must not be empty here.
Connection& HandleState::connection() const
{
    return *connections.back();
}

void HandleState::ensureReady()
{
    if (!installed) {
        installFunctions(*this);
        installSessionObjects(*this);
        installed = true;
        // A version unlike the registry's makes the next block run at once, so a fresh handle gets
        // its row sources too.
        routinesVersion = ~quint64(0);
    }
    if (routines.version() != routinesVersion) {
        translations.clear();
        installRowSources(*this);
        routinesVersion = routines.version();
    }
}

// The context points into this state through routines and the captured this, so it must not
// outlive it. An unknown link gives a null string.
TranslationContext HandleState::translationContext() const
{
    TranslationContext context;
    context.routines = &routines;
    context.link = [this](const QString& link) {
        const auto it = links.find(link.toUpper());
        return it == links.end() ? QString() : it->second;
    };
    return context;
}

namespace {

// Translations made on any handle of the process, for the handles whose routines and links are
// the same: a connection opened again (a second session, a test's fresh database) translates
// nothing it was not the first to see.
class SharedTranslations {
public:
    std::shared_ptr<const Translation> find(const QString& key)
    {
        const std::lock_guard lock(mutex_);
        return kept_.value(key);
    }
    void keep(const QString& key, std::shared_ptr<const Translation> translation)
    {
        const std::lock_guard lock(mutex_);
        if (kept_.size() > 8000)
            kept_.clear();
        kept_.insert(key, std::move(translation));
    }

private:
    std::mutex mutex_;
    QHash<QString, std::shared_ptr<const Translation>> kept_;
};

SharedTranslations& sharedTranslations()
{
    static SharedTranslations shared;
    return shared;
}

} // namespace

// The handle's own cache is keyed by the SQL alone, because changed routines or links clear it.
// The key of the process-wide one must name what can change the result: fingerprint 1f, 2 schemas
// and link HQ give 1f, 2, HQ=HQ and then the SQL, with separators between.
std::shared_ptr<const Translation> HandleState::translate(const QString& sql)
{
    if (auto cached = translations.value(sql))
        return cached;
    QString key = QString::number(routines.fingerprint(), 16) + u'\x1f' + QString::number(knownSchemas().size()) + u'\x1f';
    for (const auto& [link, attached] : links)
        key += link + u'=' + attached + u'\x1f';
    key += sql;
    auto translated = sharedTranslations().find(key);
    if (!translated) {
        translated = std::make_shared<const Translation>(db::translate(sql, translationContext()));
        sharedTranslations().keep(key, translated);
    }
    if (translations.size() > 2000)
        translations.clear();
    translations.insert(sql, translated);
    return translated;
}

QDateTime HandleState::nowDateTime() const
{
    // The offset is in seconds: 1.5 adds 1500 ms. The next line drops the milliseconds, as
    // Oracle's SYSDATE has none: 10:00:00.700 becomes 10:00:02.
    QDateTime now = QDateTime::currentDateTime().addMSecs(qint64(clockOffset * 1000));
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

double HandleState::now() const
{
    return toJulianDay(nowDateTime());
}

// A read can stay open on the handle itself or, failing that, on a separate reading connection if
// there is one for this SQL. With neither, no commit count is taken.
PendingFetchStart startPendingFetch(Connection& connection, const QString& sql)
{
    HandleState& state = connection.d()->ready();
    PendingFetchStart start;
    start.mayStayOpen = state.readersMayStayOpen();
    if (!start.mayStayOpen)
        start.reader = state.readingConnection(sql);
    if (start.mayStayOpen || start.reader)
        start.since = state.commitCount();
    return start;
}

std::weak_ptr<HandleState> addPendingFetch(Connection& connection, PendingFetch* reader, quint64 since)
{
    connection.d()->ready().addPendingFetch(reader, since);
    return connection.d()->state;
}

void removePendingFetch(const std::weak_ptr<HandleState>& handle, PendingFetch* reader)
{
    if (const auto state = handle.lock())
        state->removePendingFetch(reader);
}

// --- StatementCache ------------------------------------------------------------------------

sqlite3_stmt* StatementCache::take(const QString& text)
{
    // A statement leaves the cache while in use, so two users of the same text do not share one.
    // The caller has to give it back or finalize it.
    const auto it = kept_.find(text);
    if (it == kept_.end() || it->empty())
        return nullptr;
    sqlite3_stmt* stmt = it->back();
    it->pop_back();
    if (it->empty())
        kept_.erase(it);
    --count_;
    return stmt;
}

// Takes the statement over. The reset ends its read, which could otherwise hold a lock or
// snapshot, and clearing lets go of the bound values. A full cache is emptied before this one is
// added.
void StatementCache::give(const QString& text, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    // A statement that failed reports its error again on reset: the reset itself is what counts.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (count_ >= kCapacity)
        clear();
    kept_[text].push_back(stmt);
    ++count_;
}

void StatementCache::clear()
{
    for (const auto& statements : std::as_const(kept_))
        for (sqlite3_stmt* stmt : statements)
            sqlite3_finalize(stmt);
    kept_.clear();
    count_ = 0;
}

// --- Private -------------------------------------------------------------------------------

void Connection::Private::bind(sqlite3* db, bool owning)
{
    // handle and owns are set first so that, if ensureReady throws below, the destructor of
    // Connection still closes an owned handle through unbind.
    handle = db;
    owns = owning;
    state = HandleState::forHandle(db);
    state->connections.push_back(self);
    state->answers.clear(); // the session (its user) is now this connection's
    const char* file = sqlite3_db_filename(db, "main");
    path = file && *file ? QString::fromUtf8(file) : QStringLiteral(":memory:");
    state->ensureReady();
}

// The order matters: readers finish while the connection is still listed, then it leaves the list,
// and the last one out clears what hangs on the handle before that is closed. Without a handle
// nothing happens, so release() may come before the destructor.
void Connection::Private::unbind()
{
    if (!handle)
        return;
    // Readers on the handle may be reading through this connection: they finish while it is here.
    state->finishPendingFetches();
    auto& list = state->connections;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    state->answers.clear();
    if (list.empty()) {
        state->closeReader();
        // sqlite3_close_v2 keeps a handle alive until its prepared statements are finalized, so
        // the cached ones go first.
        state->statements.clear();
    }
    // A host's handle lives on after this, so the functions that work with the state must be off
    // it before the state goes.
    if (list.empty() && !owns && state->installed)
        uninstallFunctions(*state);
    if (owns) {
        state->tearingDown = true;
        sqlite3_close_v2(handle);
    }
    state.reset();
    handle = nullptr;
    owns = false;
}

HandleState& Connection::Private::ready()
{
    if (!handle)
        throw DbError(QStringLiteral("Connection %1 is not connected to a database").arg(name));
    state->ensureReady();
    return *state;
}

// --- helpers -------------------------------------------------------------------------------

QString quotedName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString sqlLiteral(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'';
}

// SQLite keeps the error of the latest call on the handle, so this has to come right after the
// failure. It does not return.
void throwSqlite(sqlite3* db, const QString& statement)
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), statement, sqlite3_extended_errcode(db));
}

// Runs the SQL as SQLite reads it, without Oracle translation, and accepts several statements in
// one text. shownStatement, when given, replaces the SQL in the error.
void execNative(sqlite3* db, const QString& sql, const QString& shownStatement)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DbError(message, shownStatement.isEmpty() ? sql : shownStatement, sqlite3_extended_errcode(db));
    }
}

// --- Connection ----------------------------------------------------------------------------

Connection::Connection()
    : d_(std::make_unique<Private>())
{
    d_->self = this;
}

Connection::~Connection()
{
    setName({});
    d_->unbind();
}

std::unique_ptr<Connection> Connection::open(const QString& path, const QString& name)
{
    sqlite3* db = nullptr;
    // Each connection lives in one thread (the user interface's): no per-call locking.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("Cannot open database %1: %2").arg(path, message));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::unique_ptr<Connection> c(new Connection());
    try {
        execNative(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        // Oracle reads "X" as a name only: a quoted name that matches no column must fail, not
        // quietly become a text literal.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // WAL is what lets readersMayStayOpen leave reads open on this file. Databases in memory
        // and the temporary one behind an empty path go without it.
        if (path != QLatin1String(":memory:") && !path.isEmpty())
            execNative(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    // From here on the connection closes the handle, also when bind throws. Inside the try block
    // above it would be closed twice.
    c->d_->bind(db, true);
    c->setName(name);
    return c;
}

// Copies main alone into a new database in memory: linked files and the rows of temp tables stay
// behind.
std::unique_ptr<Connection> Connection::openCopy(const Connection& source, const QString& name)
{
    if (!source.isConnected())
        throw DbError(QStringLiteral("No database to copy"));
    std::unique_ptr<Connection> c = open(QStringLiteral(":memory:"), name);
    sqlite3_backup* backup = sqlite3_backup_init(c->handle(), "main", source.handle(), "main");
    if (!backup)
        throwSqlite(c->handle(), QStringLiteral("copy of %1").arg(source.path()));
    sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK)
        throwSqlite(c->handle(), QStringLiteral("copy of %1").arg(source.path()));
    // The copy brought the definitions of the session-private tables: create them here too.
    installSessionObjects(*c->d_->state);
    return c;
}

QByteArray Connection::image() const
{
    if (!isConnected())
        throw DbError(QStringLiteral("No database to copy"));
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(handle(), "main", &size, 0);
    if (!bytes)
        throwSqlite(handle(), QStringLiteral("image of %1").arg(path()));
    QByteArray image(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return image;
}

std::unique_ptr<Connection> Connection::openImage(const QByteArray& image, const QString& name)
{
    std::unique_ptr<Connection> c = open(QStringLiteral(":memory:"), name);
    const auto size = sqlite3_int64(image.size());
    // The buffer comes from SQLite's allocator because SQLite will resize and free it. At least
    // one byte is asked for: sqlite3_malloc64(0) gives null, which would read as out of memory.
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(std::max<sqlite3_int64>(size, 1))));
    if (!bytes)
        throw DbError(QStringLiteral("out of memory"));
    std::memcpy(bytes, image.constData(), size_t(size));
    // SQLite owns the buffer from here on, also when it refuses it.
    const int rc = sqlite3_deserialize(c->handle(), "main", bytes, size, size,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK)
        throwSqlite(c->handle(), QStringLiteral("image of %1 bytes").arg(size));
    // A database that is not one shows only at its first read: make it show here.
    execNative(c->handle(), QStringLiteral("SELECT COUNT(*) FROM sqlite_schema"), QString());
    // The image brought the definitions of the session-private tables: create them here too.
    installSessionObjects(*c->d_->state);
    return c;
}

qint64 Connection::totalChanges() const
{
    return isConnected() ? qint64(sqlite3_total_changes64(handle())) : 0;
}

// A second handle on the same file, with its own transaction and temp tables; params and links are
// not carried over. A database in memory is refused, because opening it again would give a new,
// empty one.
std::unique_ptr<Connection> Connection::openSession(const QString& name) const
{
    if (!isConnected() || d_->path == QLatin1String(":memory:"))
        throw DbError(QStringLiteral("Connection %1 has no database another session can open").arg(d_->name));
    return open(d_->path, name);
}

// Same handle, so transaction, links and session values are shared. The params are copied because
// the new connection now speaks for the session and sessionUser can read them. It does not own the
// handle and must be released before the owner closes it.
std::unique_ptr<Connection> Connection::openShared(const QString& name) const
{
    if (!isConnected())
        throw DbError(QStringLiteral("Connection %1 has no session to share").arg(d_->name));
    std::unique_ptr<Connection> c = adopt(d_->handle, name);
    c->setParams(params());
    return c;
}

std::unique_ptr<Connection> Connection::adopt(DatabaseHandle* handle, const QString& name)
{
    return adopt(reinterpret_cast<sqlite3*>(handle), name);
}

// The host keeps ownership: the connection will not close the handle, and the settings that open()
// makes are not applied.
std::unique_ptr<Connection> Connection::adopt(sqlite3* handle, const QString& name)
{
    if (!handle)
        throw DbError(QStringLiteral("No database handle to adopt"));
    std::unique_ptr<Connection> c(new Connection());
    c->d_->bind(handle, false);
    c->setName(name);
    return c;
}

Connection* Connection::byName(const QString& name)
{
    const auto& list = namedConnections();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->name().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

const QString& Connection::name() const
{
    return d_->name;
}

void Connection::setName(const QString& name)
{
    auto& list = namedConnections();
    // Removed before the name changes, so a connection is listed once at most. Naming it again
    // moves it to the end, where byName looks first.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    d_->name = name;
    if (!name.isEmpty())
        list.push_back(this);
}

DatabaseHandle* Connection::sessionHandle() const
{
    return reinterpret_cast<DatabaseHandle*>(d_->handle);
}

sqlite3* Connection::handle() const
{
    return d_->handle;
}

bool Connection::ownsHandle() const
{
    return d_->owns;
}

QString Connection::path() const
{
    return d_->path;
}

void Connection::release()
{
    d_->unbind();
}

void Connection::attachHandle(DatabaseHandle* handle)
{
    attachHandle(reinterpret_cast<sqlite3*>(handle));
}

void Connection::attachHandle(sqlite3* handle)
{
    d_->unbind();
    if (handle)
        d_->bind(handle, false);
}

bool Connection::isConnected() const
{
    return d_->handle != nullptr;
}

const QStringList& Connection::params() const
{
    return d_->params;
}

void Connection::setParams(const QStringList& lines)
{
    d_->params = lines;
    if (d_->state)
        d_->state->answers.clear(); // the session user may come from them
}

// The first line whose key fits wins, and the value starts after the first '=': A=b=c gives b=c. A
// null string means that the key is missing; a key without a value gives an empty one.
QString Connection::param(const QString& name) const
{
    for (const QString& line : d_->params) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            const QString value = eq < 0 ? QString() : line.mid(eq + 1);
            return value.isNull() ? QStringLiteral("") : value;
        }
    }
    return {};
}

// Before the handle's transaction starts or ends, or it writes outside the statements of
// Query: the readers with rows left read them first (see PendingFetch).
void Connection::Private::settleReaders()
{
    if (state)
        state->finishPendingFetches();
}

void Connection::startTransaction()
{
    d_->ready();
    d_->settleReaders();
    if (inTransaction())
        throw DbError(QStringLiteral("A transaction is already active on %1").arg(d_->name));
    // IMMEDIATE takes the write lock now, so another writer shows here and not at the first write
    // halfway through the work.
    execNative(d_->handle, QStringLiteral("BEGIN IMMEDIATE"));
}

void Connection::commit()
{
    d_->settleReaders();
    if (inTransaction())
        execNative(d_->handle, QStringLiteral("COMMIT"));
}

// A ROLLBACK can abort reads still open on the handle, which is why the readers come first.
void Connection::rollback()
{
    d_->settleReaders();
    if (inTransaction())
        execNative(d_->handle, QStringLiteral("ROLLBACK"));
}

bool Connection::inTransaction() const
{
    return d_->handle && !sqlite3_get_autocommit(d_->handle);
}

void Connection::savepoint(const QString& name)
{
    checkIdentifier(name, "savepoint");
    d_->ready();
    d_->settleReaders();
    execNative(d_->handle, QStringLiteral("SAVEPOINT ") + quotedName(name));
}

// Outside a transaction SAVEPOINT starts one, and releasing that outermost savepoint commits it.
// Inside another, the changes merely join the outer one.
void Connection::releaseSavepoint(const QString& name)
{
    checkIdentifier(name, "savepoint");
    d_->ready();
    d_->settleReaders();
    execNative(d_->handle, QStringLiteral("RELEASE ") + quotedName(name));
}

// The savepoint remains after this: it can be rolled back to again and still has to be released.
void Connection::rollbackToSavepoint(const QString& name)
{
    checkIdentifier(name, "savepoint");
    d_->ready();
    d_->settleReaders();
    execNative(d_->handle, QStringLiteral("ROLLBACK TO ") + quotedName(name));
}

// One statement runs on its own, in whatever transaction is active. Several share a guard whose
// commit is reached after the last one, so an error on the way skips it. An empty script takes the
// second way and runs nothing.
void Connection::execute(const QString& script)
{
    const auto statements = sql::splitStatements(sql::tokenize(script));
    if (statements.size() == 1) {
        Query(*this, sql::joinTokens(statements.front())).exec();
        return;
    }
    TransactionGuard guard(*this);
    for (const auto& tokens : statements)
        Query(*this, sql::joinTokens(tokens)).exec();
    guard.commit();
}

QString Connection::translate(const QString& sql) const
{
    const auto translated = d_->ready().translate(sql);
    return translated->kind == StatementKind::Block ? sql : translated->sql;
}

// The offset belongs to the handle, so connections sharing it see the same clock. The kept answers
// go because they may rest on the old time.
void Connection::setClockOffset(double seconds)
{
    d_->ready();
    d_->settleReaders(); // their rows would read the clock as it was
    d_->state->clockOffset = seconds;
    d_->state->answers.clear();
}

double Connection::clockOffset() const
{
    return d_->state ? d_->state->clockOffset : 0;
}

// The link is recorded after ATTACH has succeeded, so a failure leaves the list as it was. Names
// are kept in capitals, so hq and HQ are one link. Earlier translations were made without it and
// are dropped.
void Connection::attachLink(const QString& linkName, const QString& path)
{
    checkIdentifier(linkName, "database link");
    HandleState& state = d_->ready();
    d_->settleReaders();
    const QString attached = linkName.toUpper();
    SqliteStatement attach(d_->handle, QStringLiteral("ATTACH DATABASE ?1 AS ") + quotedName(attached));
    attach.bind(1, path);
    attach.step();
    state.links[attached] = attached;
    state.translations.clear();
    state.linksChanged();
}

// An unknown link, or a missing handle, is passed over in silence. Readers are finished first
// because SQLite refuses to detach a database that is being read.
void Connection::detachLink(const QString& linkName)
{
    if (!hasLink(linkName))
        return;
    HandleState& state = d_->ready();
    d_->settleReaders();
    const QString attached = linkName.trimmed().toUpper();
    SqliteStatement detach(d_->handle, QStringLiteral("DETACH DATABASE ") + quotedName(attached));
    detach.step();
    state.links.erase(attached);
    state.translations.clear();
    state.linksChanged();
}

bool Connection::hasLink(const QString& linkName) const
{
    return d_->state && d_->state->links.count(linkName.trimmed().toUpper()) > 0;
}

// The registry can be changed through this reference: the next ready() sees the new version and
// renews the row sources. The reference is good as long as the handle's state.
RoutineRegistry& Connection::routines()
{
    return d_->ready().routines;
}

QStringList Connection::enabledRoles() const
{
    return d_->state ? d_->state->enabledRoles : QStringList();
}

// temp belongs to the handle, so the values are private to the session and shared by its
// connections. Writing a name again replaces its value; names are stored in capitals, as
// sessionValue looks them up.
void Connection::setSessionValue(const QString& name, const QVariant& value)
{
    d_->ready();
    d_->settleReaders();
    SqliteStatement write(d_->handle, QStringLiteral(
        "INSERT INTO temp.ZORVA_SESSION_CONTEXT (NAME, VALUE) VALUES (?1, ?2) "
        "ON CONFLICT (NAME) DO UPDATE SET VALUE = excluded.VALUE"));
    write.bind(1, name.toUpper()).bind(2, value);
    write.step();
}

QVariant Connection::sessionValue(const QString& name) const
{
    // Read for every row of a list that calls USER (the rights of each row's company): compiled once.
    SqliteStatement read(d_->ready().statements, d_->handle, QStringLiteral(
        "SELECT VALUE FROM temp.ZORVA_SESSION_CONTEXT WHERE NAME = ?1"));
    read.bind(1, name.toUpper());
    return read.step() ? read.column(0) : QVariant();
}

void Connection::setSessionUser(const QString& user)
{
    setSessionValue(QStringLiteral("USER"), user.trimmed().toUpper());
}

// A user set with setSessionUser comes first, then the USER NAME line of the params. With neither,
// the result is empty.
QString Connection::sessionUser() const
{
    const QVariant user = sessionValue(QStringLiteral("USER"));
    if (!user.isNull())
        return user.toString();
    return param(QStringLiteral("USER NAME")).trimmed().toUpper();
}

} // namespace zorva::db
