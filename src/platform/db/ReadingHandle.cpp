// The reading handle of a handle whose readers may not leave their statements open on it (the
// host's, which the module adopts): see HandleState::readingConnection.
#include "ConnectionPrivate.h"
#include "DbError.h"
#include "SqliteStatement.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>
#include <sqlite3.h>

namespace zorva::db {

namespace {

// SQLite text that starts with SELECT (after blanks, comments and opening parentheses).
bool isSelect(const QString& sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql[i].isSpace() || sql[i] == u'(') {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    if (QStringView(sql).mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
        return false;
    return i + 6 >= n || !(sql[i + 6].isLetterOrNumber() || sql[i + 6] == u'_');
}

// Names the handle's temporary database itself ("temp".X).
bool namesTemp(const QString& sql)
{
    static const QRegularExpression temp(QStringLiteral("(\\btemp|\"temp\")\\s*\\."),
                                         QRegularExpression::CaseInsensitiveOption);
    return temp.match(sql).hasMatch();
}

// Every row of a table, as one text: what tells that its rows changed.
QByteArray tableContent(sqlite3* db, const QString& table)
{
    QByteArray content;
    SqliteStatement read(db, QStringLiteral("SELECT * FROM temp.%1").arg(quotedName(table)));
    const int columns = sqlite3_column_count(read.get());
    while (read.step()) {
        for (int i = 0; i < columns; ++i) {
            sqlite3_value* v = sqlite3_column_value(read.get(), i);
            const int type = sqlite3_value_type(v);
            content += char('0' + type);
            if (type == SQLITE_INTEGER)
                content += QByteArray::number(qint64(sqlite3_value_int64(v)));
            else if (type == SQLITE_FLOAT)
                content += QByteArray::number(sqlite3_value_double(v), 'g', 17);
            else if (type != SQLITE_NULL)
                content += QByteArray::number(sqlite3_value_bytes(v)) + ':'
                    + QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
            content += '\x1f';
        }
        content += '\x1e';
    }
    return content;
}

// Gives `to`'s temporary table the rows `from`'s has, values exactly as stored.
void copyTable(sqlite3* from, sqlite3* to, const QString& table)
{
    execNative(to, QStringLiteral("DELETE FROM temp.%1").arg(quotedName(table)));
    SqliteStatement read(from, QStringLiteral("SELECT * FROM temp.%1").arg(quotedName(table)));
    const int columns = sqlite3_column_count(read.get());
    QStringList places;
    for (int i = 1; i <= columns; ++i)
        places << QStringLiteral("?%1").arg(i);
    SqliteStatement write(to, QStringLiteral("INSERT INTO temp.%1 VALUES (%2)").arg(quotedName(table), places.join(u',')));
    while (read.step()) {
        for (int i = 0; i < columns; ++i)
            sqlite3_bind_value(write.get(), i + 1, sqlite3_column_value(read.get(), i));
        if (sqlite3_step(write.get()) != SQLITE_DONE)
            throwSqlite(to, table);
        sqlite3_reset(write.get());
    }
}

int likeIgnoresCase(sqlite3* db)
{
    SqliteStatement probe(db, QStringLiteral("SELECT 'a' LIKE 'A'"));
    return probe.step() ? probe.column(0).toInt() : -1;
}

// A failure of a waiting reader reading its rest, on its way through the reading handle's own
// failures (which only keep the query on the handle).
struct ReadersFailed {
    std::exception_ptr error;
};

void finishReaders(HandleState& state)
{
    try {
        state.finishPendingFetches();
    } catch (...) {
        throw ReadersFailed{std::current_exception()};
    }
}

// Has every waiting reader read its rest before the reading handle changes; false while one is
// stepping right now (it holds the moment it began) or one is left.
bool settleReaders(HandleState& state)
{
    const auto& readers = state.pendingFetches;
    if (std::any_of(readers.begin(), readers.end(), [](const PendingFetch* r) { return r->fetching(); }))
        return false;
    finishReaders(state);
    return readers.empty();
}

} // namespace

Connection* HandleState::readingConnection(const QString& sql)
{
    // What fails on the way (a statement the host's own authorizer refuses) leaves the query
    // here, read whole; what a waiting reader throws as it reads its rest is told, as anywhere.
    Connection* connection = nullptr;
    try {
        connection = readingConnectionOrNull(sql);
    } catch (const ReadersFailed& failed) {
        std::rethrow_exception(failed.error);
    } catch (const DbError&) {
        return nullptr;
    }
    // Readers already waiting there read a moment someone may have committed after.
    if (connection)
        beforeRead();
    return connection;
}

Connection* HandleState::readingConnectionOrNull(const QString& sql)
{
    // Inside a transaction the query must see its writes; the read-only mode and the blocks
    // watch what runs on this very handle.
    if (readingFor || tearingDown || connections.empty() || !sqlite3_get_autocommit(db) || readOnlyDepth > 0
        || plsqlDepth > 0)
        return nullptr;
    // A statement stepping on the handle (the host's own, a query of the module's read row by
    // row) holds the moment it began: read whole here, the query reads that moment too, as it
    // always did.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s))
            return nullptr;
    const std::vector<AttachedFile> files = attachedFiles(db);
    const QString key = attachedFilesKey(files);
    if (key != readerFiles) {
        // The host attached or detached a database, or this is the first use.
        if (!settleReaders(*this))
            return nullptr;
        closeReader();
        readerFiles = key;
        readerRefused = !openReader(files);
    }
    if (readerRefused || !reader)
        return nullptr;

    const auto translation = translate(sql);
    if (translation->kind != StatementKind::Plain || !isSelect(translation->sql) || namesTemp(translation->sql))
        return nullptr;
    // A sequence moves (and CURRVAL is this session's); a routine that writes writes here.
    if (translation->sql.contains(QLatin1String(kNextvalFunction), Qt::CaseInsensitive)
        || translation->sql.contains(QLatin1String(kCurrvalFunction), Qt::CaseInsensitive))
        return nullptr;
    for (const QString& name : translation->routines) {
        const auto routine = routines.find(name);
        if (!routine || routine->writes())
            return nullptr;
    }
    // The temporary objects of this handle: those the reading handle has alike (the layer's
    // views, the session context and the session-private tables, whose rows are copied there)
    // read the same there; a statement that names another one (one the host made) runs here,
    // and so does one that calls a routine, which might read it.
    QStringList mirrored;
    bool foreign = false;
    SqliteStatement temporary(db, QStringLiteral("SELECT name, sql, type FROM temp.sqlite_schema WHERE type IN ('table', 'view')"));
    while (temporary.step()) {
        const QString name = temporary.column(0).toString();
        const auto there = readerTemp.constFind(name.toUpper());
        if (there != readerTemp.cend() && there.value() == temporary.column(1).toString()) {
            if (temporary.column(2).toString() == QLatin1String("table"))
                mirrored << name;
            continue;
        }
        foreign = true;
        if (translation->sql.contains(name, Qt::CaseInsensitive))
            return nullptr;
    }
    if (foreign && !translation->routines.isEmpty())
        return nullptr;
    if (!readerMirrorsSession(mirrored))
        return nullptr;
    return reader.get();
}

// The session state the functions and routines read, as this handle has it now: the clock, the
// roles, the parameters, the rows of the session's temporary tables. Changing it on this handle
// (the clock, a session value, a role, a write) made the waiting readers read their rest first;
// a change the host made itself since does too, before the reading handle takes it.
bool HandleState::readerMirrorsSession(const QStringList& tables)
{
    HandleState& mirror = *reader->d()->state;
    const int like = likeIgnoresCase(db);
    const qint64 changes = sqlite3_total_changes64(db);
    QHash<QString, QByteArray> contents;
    bool moved = false;
    const bool sameTables = readerContents.size() == tables.size()
        && std::all_of(tables.begin(), tables.end(), [&](const QString& t) { return readerContents.contains(t); });
    if (changes != readerChanges || !sameTables) {
        for (const QString& table : tables)
            contents.insert(table, tableContent(db, table));
        moved = contents != readerContents;
        if (!moved)
            readerChanges = changes;
    }
    if (like != readerLike || moved) {
        if (like < 0 || !settleReaders(*this))
            return false;
        try {
            if (like != readerLike) {
                execNative(mirror.db, QStringLiteral("PRAGMA case_sensitive_like = %1").arg(like ? 0 : 1));
                readerLike = like;
            }
            if (moved) {
                for (const QString& table : tables)
                    if (contents.value(table) != readerContents.value(table))
                        copyTable(db, mirror.db, table);
                readerContents = std::move(contents);
                readerChanges = changes;
            }
        } catch (const DbError&) {
            readerContents.clear();
            readerChanges = -1;
            return false;
        }
    }
    mirror.clockOffset = clockOffset;
    mirror.enabledRoles = enabledRoles;
    mirror.currentValues = currentValues;
    reader->setParams(connection().params());
    return true;
}

bool HandleState::openReader(const std::vector<AttachedFile>& files)
{
    if (files.empty() || files.front().schema != QLatin1String("main"))
        return false;
    for (const AttachedFile& f : files) {
        // One in memory no other handle can reach; one without WAL a waiting read would hold
        // off every writer of.
        if (f.file.isEmpty())
            return false;
        if (!journalIsWal(db, f.schema))
            return false;
    }
    int timeout = 0;
    {
        SqliteStatement busy(db, QStringLiteral("PRAGMA busy_timeout"));
        timeout = busy.step() ? busy.column(0).toInt() : 0;
    }
    sqlite3* handle = nullptr;
    const QByteArray path = files.front().file.toUtf8();
    if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(handle);
        return false;
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, timeout);
    // Double-quoted texts read as this handle reads them.
    for (const int option : {SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL}) {
        int on = 1;
        sqlite3_db_config(db, option, -1, &on);
        sqlite3_db_config(handle, option, on, nullptr);
    }
    try {
        for (const AttachedFile& f : files) {
            if (f.schema == QLatin1String("main"))
                continue;
            SqliteStatement attach(handle, QStringLiteral("ATTACH DATABASE ?1 AS ") + quotedName(f.schema));
            attach.bind(1, f.file);
            attach.step();
        }
        // Its own state, whose routines are this handle's (those added here included).
        const auto state = forHandle(handle, &routines);
        state->readingFor = this;
        state->links = links;
        reader = Connection::adopt(handle);
    } catch (const DbError&) {
        reader.reset();
        sqlite3_close_v2(handle);
        return false;
    }
    SqliteStatement temporary(handle, QStringLiteral("SELECT name, sql FROM temp.sqlite_schema"));
    while (temporary.step())
        readerTemp.insert(temporary.column(0).toString().toUpper(), temporary.column(1).toString());
    readerLike = likeIgnoresCase(handle);
    readerChanges = -1;
    readerContents.clear();
    return true;
}

void HandleState::closeReader()
{
    if (!reader)
        return;
    const std::shared_ptr<HandleState> state = reader->d()->state;
    sqlite3* handle = reader->handle();
    reader.reset(); // its functions leave the handle with it
    state->tearingDown = true;
    sqlite3_close_v2(handle);
    readerTemp.clear();
    readerLike = -1;
    readerChanges = -1;
    readerContents.clear();
}

} // namespace zorva::db
