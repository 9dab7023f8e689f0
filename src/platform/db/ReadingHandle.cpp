// The reading handle of a handle whose readers may not leave their statements open on it (the
// host's, which the module adopts): see HandleState::readingConnection.
#include "ConnectionPrivate.h"
#include "DbError.h"
#include "SqliteStatement.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace zorva::db {

namespace {

// The temporary objects the layer makes alike on every handle it works on: a statement that
// names them reads the same on the reading handle (the session context is copied there).
const char* const kSessionObjects[] = {"DUAL", "ALL_TAB_COLUMNS", "ZORVA_SESSION_CONTEXT"};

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

std::vector<std::pair<QString, QVariant>> sessionContext(sqlite3* db)
{
    std::vector<std::pair<QString, QVariant>> rows;
    SqliteStatement read(db, QStringLiteral("SELECT NAME, VALUE FROM temp.ZORVA_SESSION_CONTEXT ORDER BY NAME"));
    while (read.step())
        rows.emplace_back(read.column(0).toString(), read.column(1));
    return rows;
}

int likeIgnoresCase(sqlite3* db)
{
    SqliteStatement probe(db, QStringLiteral("SELECT 'a' LIKE 'A'"));
    return probe.step() ? probe.column(0).toInt() : -1;
}

} // namespace

Connection* HandleState::readingConnection(const QString& sql)
{
    // Inside a transaction the query must see its writes; the read-only mode and the blocks
    // watch what runs on this very handle.
    if (readingFor || tearingDown || connections.empty() || !sqlite3_get_autocommit(db) || readOnlyDepth > 0
        || plsqlDepth > 0)
        return nullptr;
    const std::vector<AttachedFile> files = attachedFiles(db);
    const QString key = attachedFilesKey(files);
    if (key != readerFiles) {
        // The host attached or detached a database, or this is the first use.
        const bool busy = std::any_of(pendingFetches.begin(), pendingFetches.end(),
                                      [](const PendingFetch* r) { return r->fetching(); });
        if (busy)
            return nullptr;
        finishPendingFetches();
        if (!pendingFetches.empty())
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
    // A temporary object of this handle the reading handle has not alike (a session-private
    // table with this session's rows, one the host made): the statement runs here.
    SqliteStatement temporary(db, QStringLiteral("SELECT name, sql FROM temp.sqlite_schema WHERE type IN ('table', 'view')"));
    while (temporary.step()) {
        const QString name = temporary.column(0).toString();
        const bool alike = std::any_of(std::begin(kSessionObjects), std::end(kSessionObjects),
                                       [&](const char* object) { return name.compare(QLatin1String(object), Qt::CaseInsensitive) == 0; })
            && readerTemp.value(name.toUpper()) == temporary.column(1).toString();
        if (!alike && translation->sql.contains(name, Qt::CaseInsensitive))
            return nullptr;
    }
    if (!readerMirrorsSession())
        return nullptr;
    // Readers already waiting there read a moment someone may have committed after.
    beforeRead();
    return reader.get();
}

// The session state the functions and routines read, as this handle has it now. Changing it
// on this handle (the clock, a session value, a role) made the waiting readers read their rest
// first; a change the host made itself since does too, before the reading handle takes it.
bool HandleState::readerMirrorsSession()
{
    HandleState& mirror = *reader->d()->state;
    const int like = likeIgnoresCase(db);
    const qint64 changes = sqlite3_total_changes64(db);
    std::vector<std::pair<QString, QVariant>> context;
    if (changes != readerChanges) {
        context = sessionContext(db);
        if (context == readerContext)
            readerChanges = changes;
    }
    const bool contextMoved = changes != readerChanges;
    if (like != readerLike || contextMoved) {
        const bool busy = std::any_of(pendingFetches.begin(), pendingFetches.end(),
                                      [](const PendingFetch* r) { return r->fetching(); });
        if (busy || like < 0)
            return false;
        finishPendingFetches();
        if (!pendingFetches.empty())
            return false;
        try {
            if (like != readerLike) {
                execNative(mirror.db, QStringLiteral("PRAGMA case_sensitive_like = %1").arg(like ? 0 : 1));
                readerLike = like;
            }
            if (contextMoved) {
                execNative(mirror.db, QStringLiteral("DELETE FROM temp.ZORVA_SESSION_CONTEXT"));
                for (const auto& [name, value] : context) {
                    SqliteStatement write(mirror.db, QStringLiteral("INSERT INTO temp.ZORVA_SESSION_CONTEXT (NAME, VALUE) VALUES (?1, ?2)"));
                    write.bind(1, name).bind(2, value);
                    write.step();
                }
                readerContext = std::move(context);
                readerChanges = changes;
            }
        } catch (const DbError&) {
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
        SqliteStatement mode(db, QStringLiteral("PRAGMA %1.journal_mode").arg(quotedName(f.schema)));
        if (!mode.step() || mode.column(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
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
    readerContext.clear();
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
    readerContext.clear();
}

} // namespace zorva::db
