/*
 * Runs one SQL statement at a time on a connection's SQLite handle and reads its result. exec()
 * translates the text, gives back a statement compiled for another translation and dispatches on
 * the statement's kind; what is compiled here is taken from the handle's kept statements where
 * possible. A statement without columns is stepped to its end at once, while one with columns
 * waits for next(). The value and pack methods read the row next() stands on, so the order is
 * bind, exec, next, read. Column details exist only after exec().
 */
#include "Query.h"

#include "ConnectionPrivate.h"
#include "DayNumber.h"
#include "PlsqlBlock.h"
#include "SqliteStatement.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <sqlite3.h>

namespace zorva::db {

namespace {

struct Column {
    QString name;
    ColumnType type = ColumnType::Unknown;
    int size = 0;
    int scale = 0;
};

// Type, size and scale from an Oracle declared type ("NUMBER(15,2)", "VARCHAR2(60)", "DATE").
Column describeDeclared(const char* declared)
{
    Column c;
    const QString decl = QString::fromUtf8(declared).trimmed().toUpper();
    // "NUMBER(15,2)" gives size 15 and scale 2. "VARCHAR2(60)" gives 60 and 0, because the missing
    // second group reads as 0.
    static const QRegularExpression sized(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\)"));
    const auto m = sized.match(decl);
    if (m.hasMatch()) {
        c.size = m.captured(1).toInt();
        c.scale = m.captured(2).toInt();
    }
    // The part before the parenthesis decides the type. NUMBER(10) becomes Integer, NUMBER(15,2)
    // becomes Float, and a bare NUMBER is Float too, as it may hold fractions. LONG must match
    // exactly, so LONG RAW goes on to the RAW test and becomes Blob.
    const QString base = decl.section(u'(', 0, 0).trimmed();
    if (base.startsWith(QLatin1String("DATE")) || base.startsWith(QLatin1String("TIMESTAMP")))
        c.type = ColumnType::Date;
    else if (base == QLatin1String("CLOB") || base == QLatin1String("NCLOB") || base == QLatin1String("LONG"))
        c.type = ColumnType::Clob;
    else if (base == QLatin1String("BLOB") || base.contains(QLatin1String("RAW")))
        c.type = ColumnType::Blob;
    else if (base.contains(QLatin1String("CHAR")) || base == QLatin1String("TEXT"))
        c.type = ColumnType::Text;
    else if (base.contains(QLatin1String("INT")))
        c.type = ColumnType::Integer;
    else if (base == QLatin1String("NUMBER") || base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL"))
        c.type = m.hasMatch() && c.scale == 0 ? ColumnType::Integer : ColumnType::Float;
    else if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base.startsWith(QLatin1String("DOUBLE")))
        c.type = ColumnType::Float;
    return c;
}

// The same, read once per declared type: a statement taken again from the kept ones (a
// routine's, on every row of a list) describes its columns anew. (Not thread_local: a library
// with thread-local objects to destroy stays in the process after the host unloads it.)
Column describe(const char* declared)
{
    // SQLite gives no declared type for an expression. Its type stays Unknown, which leaves room
    // for readAsDates() and the date mark on a value.
    if (!declared)
        return {};
    static std::mutex guard;
    static QHash<QByteArray, Column> described;
    // The key is a copy of the text, since SQLite's pointer does not outlive the statement.
    const QByteArray key(declared);
    // Held until the result has been copied out: another thread's insert may move the entries of
    // the hash.
    const std::lock_guard lock(guard);
    const auto it = described.constFind(key);
    if (it != described.cend())
        return *it;
    return *described.insert(key, describeDeclared(declared));
}

// DDL: statements kept for reuse were compiled against the tables as they were.
bool changesSchema(const Translation& t)
{
    // Among the translated kinds, those that create something count as DDL. A block does not,
    // because each SQL statement inside it runs through its own Query and is checked there.
    if (t.kind != StatementKind::Plain)
        return t.kind != StatementKind::Block && t.kind != StatementKind::Commit && t.kind != StatementKind::Rollback
            && t.kind != StatementKind::SetRole;
    // The first word, read in place: this runs for every statement, a routine's on every row.
    qsizetype i = 0;
    while (i < t.sql.size() && t.sql[i].isSpace())
        ++i;
    qsizetype end = i;
    while (end < t.sql.size() && !t.sql[end].isSpace())
        ++end;
    const QStringView head = QStringView(t.sql).mid(i, end - i);
    for (const char* word : {"CREATE", "ALTER", "DROP"})
        if (head.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// BEGIN, COMMIT, SAVEPOINT...: SQLite calls them read-only, but they start or end what the
// handle's open readers see.
bool controlsTransaction(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    // Only the beginning is compared, so "COMMIT;" matches with its semicolon attached.
    const QStringView head = QStringView(sql).mid(i);
    for (const char* word : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"})
        if (head.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

struct Query::Private {
    // Not owned: the connection must outlive the query and stay at the same address.
    Connection* connection;
    QString sql;
    std::map<QString, QVariant> binds; // by upper-case name
    bool selfCommitting = false;

    std::shared_ptr<const Translation> translation;
    sqlite3_stmt* stmt = nullptr;
    // Only compared with `translation`, never read through; equal pointers mean that `stmt` was
    // compiled from the current translation.
    const Translation* preparedFor = nullptr;
    // Where the statement goes back when this query is done with it (kept alive by the
    // connections on the handle, not by the query).
    std::weak_ptr<HandleState> cacheOwner;
    QString cacheKey;
    bool hasRow = false;
    // True from the start, so next() returns false until exec() has opened a result.
    bool done = true;
    bool readsOnly = false;
    int rows = 0;
    std::vector<Column> columns;
    std::vector<int> dateColumns; // expressions read as dates (readAsDates)
    int reprepares = 0; // of the statement when its columns were read
    LocalOffsets offsets;

    ~Private() { finalize(); }

    void finalize()
    {
        // While the handle's state is alive the statement goes back to its store under the
        // translated text. Otherwise it is destroyed, which SQLite accepts for a null statement as
        // well. `cacheOwner` is set only at the end of a successful prepare(), so a statement
        // refused halfway is not kept.
        if (const auto owner = cacheOwner.lock(); owner && stmt)
            owner->statements.give(cacheKey, stmt);
        else
            sqlite3_finalize(stmt);
        stmt = nullptr;
        cacheOwner.reset();
        preparedFor = nullptr;
        columns.clear();
        hasRow = false;
        done = true;
    }

    void prepare(HandleState& state);
    void bindAll();
    void readColumns();
    void runStatement(HandleState& state);
    void runSpecial(HandleState& state);
    bool packInto(int i, PackedRow::Builder& row, std::size_t slot);
};

void Query::Private::prepare(HandleState& state)
{
    // The same translation run again needs no compiling. The statement must be reset before it can
    // take new values, and the columns read earlier are kept.
    if (stmt && preparedFor == translation.get()) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        hasRow = false;
        return;
    }
    finalize();
    stmt = state.statements.take(translation->sql);
    if (!stmt) {
        const QByteArray text = translation->sql.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(state.db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail)
            != SQLITE_OK) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
            throwSqlite(state.db, sql);
        }
        // SQLite compiles the first statement and points `tail` at the rest, inside `text`.
        // "SELECT 1;;" leaves ";" and passes; "SELECT 1; SELECT 2" leaves a second statement and
        // is refused.
        if (tail && !QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";") {
            finalize();
            throw DbError(QStringLiteral("A query holds one statement; run scripts with Connection::execute"), sql);
        }
        // A text of blanks or comments only prepares to no statement at all.
        if (!stmt)
            throw DbError(QStringLiteral("No SQL statement"), sql);
    }
    // From here on finalize() returns the statement to the store instead of destroying it, so this
    // comes after all the checks.
    cacheOwner = connection->d()->state;
    cacheKey = translation->sql;
    preparedFor = translation.get();
    readColumns();
}

void Query::Private::readColumns()
{
    // next() compares this count with the current one to learn whether SQLite has compiled the
    // statement again. The last argument 0 reads the counter without resetting it.
    reprepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    const int count = sqlite3_column_count(stmt);
    columns.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        Column c = describe(sqlite3_column_decltype(stmt, i));
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        // Names are upper case as in Oracle, except those the statement wrote in quotes.
        c.name = translation->quoted.contains(name) ? name : name.toUpper();
        // Marks set by readAsDates() are applied again here, so they survive a new reading of the
        // columns.
        if (c.type == ColumnType::Unknown && std::find(dateColumns.begin(), dateColumns.end(), i) != dateColumns.end())
            c.type = ColumnType::Date;
        columns[size_t(i)] = c;
    }
}

void Query::Private::bindAll()
{
    const QStringList& names = translation->params;
    for (int i = 0; i < names.size(); ++i) {
        const auto it = binds.find(names[i]);
        // SQLite numbers parameters from 1, so names[0] goes to position 1. A name nobody bound
        // becomes null.
        bindVariant(stmt, i + 1, it == binds.end() ? QVariant() : it->second);
    }
}

void Query::Private::runStatement(HandleState& state)
{
    prepare(state);
    // Decided before anything is stepped, because the handle has to deal with its other readers
    // before this statement starts.
    readsOnly = sqlite3_stmt_readonly(stmt) && !controlsTransaction(translation->sql);
    if (readsOnly)
        state.beforeRead();
    else
        state.finishPendingFetches();
    bindAll();
    rows = 0;
    // Having columns, not being read-only, decides who steps the statement.
    if (!columns.empty()) {
        done = false; // a SELECT: next() steps
        return;
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throwSqlite(state.db, sql);
    rows = sqlite3_changes(state.db);
    // Ends the statement at once, so that it does not stay active on the handle until its next
    // use.
    sqlite3_reset(stmt);
}

void Query::Private::runSpecial(HandleState& state)
{
    Connection& c = *connection;
    switch (translation->kind) {
    case StatementKind::CreateTable:
        // The table must exist before its rules can be read. Erasing the old rules after the run
        // also means that a CREATE that fails leaves them in place.
        runStatement(state);
        state.columnRules.erase(translation->objectName);
        addColumnRules(state.db, translation->objectName, false);
        break;
    case StatementKind::CreateView:
        // SQLite has no CREATE OR REPLACE VIEW, so the old view is dropped first; IF EXISTS lets
        // the first creation pass.
        if (translation->replace)
            execNative(state.db, QStringLiteral("DROP VIEW IF EXISTS ") + quotedName(translation->objectName), sql);
        runStatement(state);
        break;
    case StatementKind::CreateTemporaryTable:
        createTemporaryTable(c, *translation);
        break;
    case StatementKind::CreateSequence:
        createSequence(c, *translation);
        break;
    case StatementKind::SetRole:
        // The role's rights are the database's business; the session only records the name.
        if (!state.enabledRoles.contains(translation->objectName))
            state.enabledRoles << translation->objectName;
        state.answers.clear();
        break;
    case StatementKind::Commit:
        if (!selfCommitting)
            throw DbError(QStringLiteral("COMMIT is only run by a self-committing block"), sql);
        c.commit();
        break;
    case StatementKind::Rollback:
        c.rollback();
        break;
    case StatementKind::Block:
        // The block works on this query's own binds, so its OUT values can be read with
        // boundValue() afterwards.
        rows = runBlock(c, *translation, sql, binds, selfCommitting);
        break;
    case StatementKind::Plain:
        runStatement(state);
        break;
    }
}

Query::Query(Connection& connection, const QString& sql)
    : d_(std::make_unique<Private>())
{
    d_->connection = &connection;
    d_->sql = sql;
}

// Defaulted here because destroying or replacing the unique_ptr needs the complete Private. A
// query that was moved from holds no Private and may only be destroyed or assigned to.
Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

Connection& Query::connection() const
{
    return *d_->connection;
}

void Query::setSql(const QString& sql)
{
    // The same text keeps the compiled statement and the date marks. A new text drops both, but
    // the bound values stay.
    if (sql == d_->sql)
        return;
    d_->finalize();
    d_->translation.reset();
    d_->dateColumns.clear();
    d_->sql = sql;
}

const QString& Query::sql() const
{
    return d_->sql;
}

QStringList Query::parameterNames() const
{
    // The handle keeps each statement's translation, and with it its parameters: a dataset
    // opened again asks for them each time.
    try {
        return d_->connection->d()->ready().translate(d_->sql)->parameterNames;
    } catch (const DbError&) {
        return parameterNamesOf(sql::tokenize(d_->sql)); // running it will say what is wrong
    }
}

void Query::bind(const QString& name, const QVariant& value)
{
    // ":id", "id" and "ID" all end up under the key ID; binding again replaces the value.
    QString key = name.toUpper();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    d_->binds[key] = value;
}

QVariant Query::boundValue(const QString& name) const
{
    const auto it = d_->binds.find(name.toUpper());
    return it == d_->binds.end() ? QVariant() : it->second;
}

void Query::clearBindings()
{
    d_->binds.clear();
}

void Query::setSelfCommitting(bool on)
{
    d_->selfCommitting = on;
}

bool Query::selfCommitting() const
{
    return d_->selfCommitting;
}

void Query::exec()
{
    HandleState& state = d_->connection->d()->ready();
    // Each run reads the local offsets afresh: a change of the machine's zone shows from the next
    // statement on.
    d_->offsets.clear();
    startStatementOffsets();
    auto translation = state.translate(d_->sql);
    // The statement is given back before its translation is released. A later translation might
    // otherwise get the freed one's address and pass in prepare() for the one already compiled.
    if (translation != d_->translation) {
        d_->finalize();
        d_->translation = std::move(translation);
    }
    d_->hasRow = false;
    d_->rows = 0;
    d_->readsOnly = false;
    // A plain statement is left to runStatement(), which knows after compiling whether it reads or
    // writes.
    if (d_->translation->kind != StatementKind::Plain)
        state.finishPendingFetches();
    d_->runSpecial(state);
    if (changesSchema(*d_->translation))
        state.statements.clear();
}

bool Query::next()
{
    // Stepping a finished statement again would make SQLite start it over, so `done` ends the
    // reading for good until the next exec().
    if (!d_->stmt || d_->done)
        return false;
    const int rc = sqlite3_step(d_->stmt);
    if (rc == SQLITE_ROW) {
        // A table changed since the statement was compiled: SQLite compiled it again on this
        // step, and "SELECT *" may now give other columns.
        if (sqlite3_stmt_status(d_->stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != d_->reprepares)
            d_->readColumns();
        d_->hasRow = true;
        return true;
    }
    d_->hasRow = false;
    d_->done = true;
    // The state is already closed when this throws, so a further next() returns false instead of
    // stepping a failed statement.
    if (rc != SQLITE_DONE)
        throwSqlite(d_->connection->handle(), d_->sql);
    return false;
}

bool Query::readsOnly() const
{
    return d_->readsOnly;
}

int Query::rowsAffected() const
{
    return d_->rows;
}

int Query::columnCount() const
{
    return int(d_->columns.size());
}

QString Query::columnName(int i) const
{
    // An index out of range gives an empty name, and in the accessors below an Unknown type or a
    // 0, not an error.
    return i >= 0 && i < columnCount() ? d_->columns[size_t(i)].name : QString();
}

ColumnType Query::columnType(int i) const
{
    return i >= 0 && i < columnCount() ? d_->columns[size_t(i)].type : ColumnType::Unknown;
}

void Query::readAsDates(int i)
{
    // Only a column without a declared type can be marked, and only after exec(), since there are
    // no columns before it. The index is remembered for readColumns().
    if (i < 0 || i >= columnCount() || d_->columns[size_t(i)].type != ColumnType::Unknown)
        return;
    d_->dateColumns.push_back(i);
    d_->columns[size_t(i)].type = ColumnType::Date;
}

int Query::columnSize(int i) const
{
    return i >= 0 && i < columnCount() ? d_->columns[size_t(i)].size : 0;
}

int Query::columnScale(int i) const
{
    return i >= 0 && i < columnCount() ? d_->columns[size_t(i)].scale : 0;
}

int Query::columnIndex(const QString& name) const
{
    // The first match wins: of two columns named ID, the left one is found.
    for (int i = 0; i < columnCount(); ++i) {
        if (d_->columns[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Query::value(int i) const
{
    // The cast turns a negative index into a huge one, so a single comparison refuses both ends of
    // the range.
    if (!d_->hasRow || size_t(i) >= d_->columns.size())
        return {};
    // One call into the statement per value: the sqlite3_value accessors take no lock.
    sqlite3_value* v = sqlite3_column_value(d_->stmt, i);
    const ColumnType type = d_->columns[size_t(i)].type;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        // A date without a fraction may arrive as an integer, so this case needs the date test as
        // well as the next one.
        if (type == ColumnType::Date)
            return dateFromDayNumber(double(sqlite3_value_int64(v)), d_->offsets);
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        // Only an expression can carry the date mark: a column with a declared type reads a
        // stored value, and asking every number of a large result costs a call each.
        if (type == ColumnType::Date || (type == ColumnType::Unknown && sqlite3_value_subtype(v) == kDateSubtype))
            return dateFromDayNumber(sqlite3_value_double(v), d_->offsets);
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int bytes = sqlite3_value_bytes(v);
        // Empty text reads as null, as in Oracle; packInto() follows the same rule.
        if (bytes == 0)
            return {};
        return QString::fromUtf8(text, bytes);
    }
    case SQLITE_BLOB: {
        const void* data = sqlite3_value_blob(v);
        // The bytes are copied, because SQLite's buffer is only good until the statement moves on.
        return QByteArray(static_cast<const char*>(data), sqlite3_value_bytes(v));
    }
    default:
        return {};
    }
}

// Numbers, dates and 7-bit texts straight into the row; false for a value that goes through
// value(i) (texts beyond 7 bits, blobs). Inline in the loop over a row's columns.
[[gnu::always_inline]] inline bool Query::Private::packInto(int i, PackedRow::Builder& row, std::size_t slot)
{
    sqlite3_value* v = sqlite3_column_value(stmt, i);
    const ColumnType type = columns[size_t(i)].type;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        // Nothing is written for a null: true only says that value(i) is not needed, and the slot
        // stays as the builder had it.
        return true;
    case SQLITE_INTEGER:
        if (type == ColumnType::Date) {
            const Instant at = instantOfDayNumber(double(sqlite3_value_int64(v)), offsets);
            row.setInstant(slot, at.msecsSinceEpoch, at.offset);
        } else {
            row.setInteger(slot, sqlite3_value_int64(v));
        }
        return true;
    case SQLITE_FLOAT:
        if (type == ColumnType::Date || (type == ColumnType::Unknown && sqlite3_value_subtype(v) == kDateSubtype)) {
            const Instant at = instantOfDayNumber(sqlite3_value_double(v), offsets);
            row.setInstant(slot, at.msecsSinceEpoch, at.offset);
        } else {
            row.setDouble(slot, sqlite3_value_double(v));
        }
        return true;
    case SQLITE_TEXT: {
        const auto* bytes = sqlite3_value_text(v);
        const int count = sqlite3_value_bytes(v);
        if (count == 0)
            return true;
        // Eight bytes at a time, then the rest.
        int k = 0;
        // The mask tests the top bit of eight bytes at once, and memcpy allows for text at any
        // alignment. With 11 plain bytes this loop covers 8 and the next one the last 3, so k
        // reaches count. A byte beyond 7 bits stops k short of count, and the text goes through
        // value(i).
        for (std::uint64_t word; k + 8 <= count; k += 8) {
            std::memcpy(&word, bytes + k, 8);
            if (word & 0x8080808080808080ull)
                break;
        }
        while (k < count && bytes[k] < 0x80)
            ++k;
        if (k == count) {
            row.setAscii(slot, reinterpret_cast<const char*>(bytes), std::size_t(count));
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void Query::packValue(int i, PackedRow::Builder& row, std::size_t slot) const
{
    if (!d_->hasRow || size_t(i) >= d_->columns.size())
        return;
    if (!d_->packInto(i, row, slot))
        row.set(slot, value(i));
}

void Query::packRow(PackedRow::Builder& row) const
{
    if (!d_->hasRow)
        return;
    // Columns beyond the row's slots are left out, and slots beyond the columns are not touched.
    const int count = int(std::min(d_->columns.size(), row.count()));
    for (int i = 0; i < count; ++i)
        if (!d_->packInto(i, row, std::size_t(i)))
            row.set(std::size_t(i), value(i));
}

QVariant Query::value(const QString& name) const
{
    const int i = columnIndex(name);
    // A wrong name throws, whereas a wrong index only gives an empty value.
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name), d_->sql);
    return value(i);
}

namespace {

// Only binds the values. Nothing is compiled until exec(), so the caller can still change settings
// on the result.
Query prepared(Connection& c, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params)
{
    Query q(c, sql);
    for (const auto& [name, value] : params)
        q.bind(name, value);
    return q;
}

} // namespace

QVariant Query::scalar(Connection& c, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params)
{
    Query q = prepared(c, sql, params);
    q.exec();
    // A result without rows and a null in the first column both give an empty QVariant. Further
    // rows are not read; the statement goes back when q is destroyed.
    return q.next() ? q.value(0) : QVariant();
}

int Query::run(Connection& c, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params)
{
    Query q = prepared(c, sql, params);
    q.exec();
    return q.rowsAffected();
}

int Query::runCommitting(Connection& c, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params)
{
    Query q = prepared(c, sql, params);
    // Must come before exec(), which passes the setting on to COMMIT and to blocks.
    q.setSelfCommitting(true);
    q.exec();
    return q.rowsAffected();
}

bool Query::isReadOnly(Connection& c, const QString& sql)
{
    HandleState& state = c.d()->ready();
    const auto translation = state.translate(sql);
    // Other kinds are answered without compiling, even those that might write nothing.
    if (translation->kind != StatementKind::Plain)
        return false;
    // Compiled only to ask SQLite about it; it is not stepped here, so the question changes no
    // data.
    SqliteStatement statement(state.db, translation->sql, sql);
    return sqlite3_stmt_readonly(statement.get()) != 0;
}

} // namespace zorva::db
