// Objects that every session needs and that SQLite keeps per connection: DUAL, the data
// dictionary view, the session context, the session-private (global temporary) tables; and the
// sequences, which SQLite lacks.
#include "ConnectionPrivate.h"
#include "DbError.h"
#include "SqliteStatement.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace zorva::db {

namespace {

// Where the definitions of global temporary tables are kept, so that every session creates its
// own private copy of each.
const char* const kTemporaryCatalog = "ZORVA_TEMPORARY_TABLE";
// The table lives in the main database, so its counters are shared by the connections to that
// database and outlast a session. It comes into being with the first createSequence, which is why
// the lookups below test for it before they prepare a query on it.
const char* const kSequenceTable = "ZORVA_SEQUENCE";

// Stored tables are named OWNER__TABLE, and the view splits at the first double underscore: in
// SALES__ORDERS instr gives 6, so OWNER is characters 1 to 5 and TABLE_NAME starts at 8. A
// declared type VARCHAR2(30) gives DATA_TYPE VARCHAR2, and the cast of '30)' reads only the
// leading digits, so DATA_LENGTH is 30; NUMBER(10,2) gives 10. A type without parentheses has a
// NULL length. Names without a double underscore, such as the helper tables here, are left out.
const char* const kAllTabColumns = R"(
CREATE TEMP VIEW IF NOT EXISTS ALL_TAB_COLUMNS AS
SELECT substr(upper(m.name), 1, instr(m.name, '__') - 1) AS OWNER,
       substr(upper(m.name), instr(m.name, '__') + 2) AS TABLE_NAME,
       upper(p.name) AS COLUMN_NAME,
       upper(trim(CASE WHEN instr(p.type, '(') > 0 THEN substr(p.type, 1, instr(p.type, '(') - 1)
                  ELSE p.type END)) AS DATA_TYPE,
       CASE WHEN instr(p.type, '(') > 0 THEN CAST(substr(p.type, instr(p.type, '(') + 1) AS INTEGER) END
           AS DATA_LENGTH,
       CASE WHEN p."notnull" THEN 'N' ELSE 'Y' END AS NULLABLE,
       p.cid + 1 AS COLUMN_ID
FROM main.sqlite_schema m JOIN pragma_table_info(m.name, 'main') p
WHERE m.type IN ('table', 'view') AND instr(m.name, '__') > 0
)";

bool tableExists(sqlite3* db, const char* schema, const QString& name)
{
    SqliteStatement find(db, QStringLiteral("SELECT 1 FROM %1.sqlite_schema WHERE type = 'table' AND upper(name) = upper(?1)")
                                 .arg(QLatin1String(schema)));
    find.bind(1, name);
    return find.step();
}

} // namespace

bool Connection::hasObject(const QString& oracleName) const
{
    HandleState& state = d_->ready();
    const QStringList parts = oracleName.trimmed().toUpper().split(u'.');
    // An object of a schema not stored apart (SYS) is known by its own name.
    QString stored = parts.join(u'.');
    if (parts.size() == 2)
        stored = isKnownSchema(parts[0]) ? tableNameFor(parts[0], parts[1]) : parts[1];
    // Both schemas are searched because views such as DUAL and the session-private tables exist
    // only in temp. The query doesn't filter on type, so a table, view, index or trigger of that
    // name counts alike.
    for (const char* schema : {"main", "temp"}) {
        SqliteStatement find(state.db, QStringLiteral("SELECT 1 FROM %1.sqlite_schema WHERE upper(name) = ?1")
                                           .arg(QLatin1String(schema)));
        find.bind(1, stored);
        if (find.step())
            return true;
    }
    // Preparing a query on a table that doesn't exist fails, so a database without any sequence
    // has to answer here.
    if (!tableExists(state.db, "main", QString::fromLatin1(kSequenceTable)))
        return false;
    SqliteStatement sequence(state.db, QStringLiteral("SELECT 1 FROM %1 WHERE NAME = ?1").arg(QLatin1String(kSequenceTable)));
    // Sequences are rows keyed by their dotted name, not schema objects, so the name is compared
    // as it was given (trimmed and in upper case) and not in its stored table form.
    sequence.bind(1, parts.join(u'.'));
    return sequence.step();
}

void installSessionObjects(HandleState& state)
{
    sqlite3* db = state.db;
    // SQLite's LIKE ignores the case of ASCII letters by default, while Oracle's tells them apart.
    // The setting belongs to the connection, so each one has to make it.
    execNative(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    // Session-private tables carry what a session must not leave behind (the password the host
    // hands over): deleted rows are overwritten, whatever default SQLite was built with.
    execNative(db, QStringLiteral("PRAGMA temp.secure_delete = ON"));
    execNative(db, QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS DUAL AS SELECT 'X' AS DUMMY"));
    execNative(db, QString::fromLatin1(kAllTabColumns));
    execNative(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ZORVA_SESSION_CONTEXT "
                                  "(NAME TEXT PRIMARY KEY, VALUE)"));
    // The catalog is created by the first createTemporaryTable, so a database that never had such
    // a table has nothing to replay.
    if (!tableExists(db, "main", QString::fromLatin1(kTemporaryCatalog)))
        return;
    SqliteStatement tables(db, QStringLiteral("SELECT NAME, DDL FROM %1 ORDER BY NAME").arg(QLatin1String(kTemporaryCatalog)));
    // The recorded DDL is already in SQLite's dialect and runs without another translation. The
    // table has to exist before its column rules are added.
    while (tables.step()) {
        execNative(db, tables.column(1).toString());
        addColumnRules(db, tables.column(0).toString(), true);
    }
}

void createTemporaryTable(Connection& c, const Translation& t)
{
    sqlite3* db = c.handle();
    execNative(db, t.sql, sql::joinTokens(t.tokens));
    addColumnRules(db, t.objectName, true);
    // The catalog goes into main, unlike the table it describes, so that installSessionObjects can
    // find the definition from another connection.
    execNative(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (NAME TEXT PRIMARY KEY, DDL TEXT NOT NULL)")
                       .arg(QLatin1String(kTemporaryCatalog)));
    SqliteStatement record(db, QStringLiteral("INSERT OR REPLACE INTO %1 (NAME, DDL) VALUES (?1, ?2)")
                                   .arg(QLatin1String(kTemporaryCatalog)));
    // The translated text is recorded, not the Oracle original, because installSessionObjects runs
    // it as it stands. NAME is the primary key, so recording the same name again replaces the
    // earlier definition.
    record.bind(1, t.objectName).bind(2, t.sql);
    record.step();
}

// --- sequences -------------------------------------------------------------------------------

void createSequence(Connection& c, const Translation& t)
{
    sqlite3* db = c.handle();
    execNative(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (NAME TEXT PRIMARY KEY, "
                                  "LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL)")
                       .arg(QLatin1String(kSequenceTable)));
    // With a step of zero nextSequenceValue would hand out the same number again and again.
    if (t.increment == 0)
        throw DbError(QStringLiteral("ORA-04002: INCREMENT must be a non-zero integer"), sql::joinTokens(t.tokens));
    SqliteStatement insert(db, QStringLiteral("INSERT INTO %1 (NAME, LAST_VALUE, INCREMENT_BY) VALUES (?1, ?2, ?3)")
                                   .arg(QLatin1String(kSequenceTable)),
                           sql::joinTokens(t.tokens));
    // LAST_VALUE starts one step before the first number, because nextSequenceValue adds the step
    // before it returns. START 100 with INCREMENT 10 stores 90, so the first call gives 100 and
    // the second 110.
    insert.bind(1, t.objectName).bind(2, t.start - t.increment).bind(3, t.increment);
    try {
        // The primary key on NAME makes a second sequence of the same name fail here, and the
        // error is rethrown with the number Oracle uses for it.
        insert.step();
    } catch (const DbError&) {
        throw DbError(QStringLiteral("ORA-00955: name is already used by an existing object (%1)").arg(t.objectName),
                      sql::joinTokens(t.tokens));
    }
}

namespace {

[[noreturn]] void noSequence(const QString& name)
{
    throw DbError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(name));
}

// The stored name a reference means: the exact dotted name, or, for a name without schema,
// the sequence of that name in whichever schema holds it.
QString resolveSequence(HandleState& state, const QString& reference)
{
    const QString name = reference.trimmed().toUpper();
    if (!tableExists(state.db, "main", QString::fromLatin1(kSequenceTable)))
        noSequence(name);
    // For ORDER_SEQ, nine characters long, the last ten characters of NAME must be '.ORDER_SEQ'.
    // SALES.ORDER_SEQ matches; SALES.OLD_ORDER_SEQ doesn't, because the dot is part of the
    // comparison. A reference that holds a dot can only match exactly. An exact match sorts first,
    // and among several schemas the alphabetically first name wins.
    SqliteStatement find(state.db, QStringLiteral(
        "SELECT NAME FROM %1 WHERE NAME = ?1 OR (instr(?1, '.') = 0 AND substr(NAME, -length(?1) - 1) = '.' || ?1) "
        "ORDER BY NAME = ?1 DESC, NAME LIMIT 1").arg(QLatin1String(kSequenceTable)));
    find.bind(1, name);
    if (!find.step())
        noSequence(name);
    return find.column(0).toString();
}

} // namespace

qint64 nextSequenceValue(HandleState& state, const QString& reference)
{
    const QString name = resolveSequence(state, reference);
    // Adding and reading in one statement leaves no gap in which another connection could obtain
    // the same number. SQLite completes the update in the first step, before it delivers the
    // RETURNING row, so a single step is enough.
    SqliteStatement next(state.db, QStringLiteral(
        "UPDATE %1 SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = ?1 RETURNING LAST_VALUE")
                                       .arg(QLatin1String(kSequenceTable)));
    next.bind(1, name);
    if (!next.step())
        noSequence(name);
    const qint64 value = next.column(0).toLongLong();
    // The key is the resolved name, so CURRVAL finds the value whether either reference was
    // written with or without its schema.
    state.currentValues[name] = value;
    return value;
}

qint64 currentSequenceValue(HandleState& state, const QString& reference)
{
    // The value comes from this session's memory and not from LAST_VALUE, which another session
    // may have moved on since. The name is still resolved against the table, so an unknown
    // sequence gives ORA-02289 and a known one not yet used here gives ORA-08002.
    const QString name = resolveSequence(state, reference);
    const auto it = state.currentValues.find(name);
    if (it == state.currentValues.end())
        throw DbError(QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(name));
    return it->second;
}

} // namespace zorva::db
