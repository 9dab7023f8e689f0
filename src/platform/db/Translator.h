#pragma once
// The Oracle dialect on SQLite: rewrites one Oracle-flavoured statement into the SQLite text
// that does the same, leaving string literals, quoted names and comments untouched.
//
// Rules, in the order a reader meets them in a statement:
// - SCHEMA.OBJECT of a known schema becomes the table SCHEMA__OBJECT; any other dotted name
//   (alias.column) stays as written.
// - Registered routines (with or without schema, with or without parentheses) become calls of
//   the routine dispatcher; row sources become eponymous tables, TABLE(...) around them dropped.
// - seq.NEXTVAL / seq.CURRVAL (a sequence without schema is found in any schema); SYSDATE,
//   CURRENT_DATE, USER, UID, SESSIONTIMEZONE (DEFAULT SYSDATE included).
// - "DELETE table" gains its FROM; FOR UPDATE [OF ...] [NOWAIT | WAIT n | SKIP LOCKED] is
//   dropped; MINUS is EXCEPT; '' is NULL; q'[...]' literals become plain ones.
// - Text holding a NUL, and a colon that starts no parameter, are refused.
// - table@LINK reads the attached database of that link; an unknown link is an error.
// - :name parameters become numbered ones; names are collected upper-cased, each once.
// - DDL: CREATE SEQUENCE, CREATE GLOBAL TEMPORARY TABLE, CREATE OR REPLACE VIEW and SET ROLE
//   are recognised so the connection can run them its own way.
#include "SqlTokenizer.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zorva::db {

class RoutineRegistry;

enum class StatementKind {
    Plain,                // run the translated text
    Block,                // BEGIN ... END; run statement by statement
    CreateTable,          // translated text; DATE columns get their implicit conversion
    CreateTemporaryTable, // session-private table, defined once for every connection
    CreateView,           // translated text; OR REPLACE drops the old view first
    CreateSequence,
    SetRole,
    Commit,
    Rollback,
};

struct Translation {
    StatementKind kind = StatementKind::Plain;
    QString sql;            // SQLite text
    QStringList params;     // parameter ?N is params[N-1]
    QStringList parameterNames; // every :name of the statement as written, upper case, once each, in order
    QStringList quoted;     // quoted identifiers, without their quotes
    QStringList routines;   // full names of the routines the statement calls
    sql::Tokens tokens;     // the statement as written (blocks run from these)
    QString objectName;     // CREATE ...: the SQLite name of the object; sequences: dotted name
    qint64 start = 1;       // CREATE SEQUENCE
    qint64 increment = 1;
    bool replace = false;   // CREATE OR REPLACE VIEW
};

struct TranslationContext {
    const RoutineRegistry* routines = nullptr;
    // Attached database name for a link name, empty when no such link is attached.
    std::function<QString(const QString& link)> link;
};

// The schemas whose objects live in this database as SCHEMA__OBJECT tables. The layer knows
// none of its own: whoever provides the database registers them once, before the first
// statement (translations made before do not see them).
void registerSchemas(const QStringList& names);
const QStringList& knownSchemas();
bool isKnownSchema(const QString& name);
// "ZORVA_FIS", "CTE" -> "ZORVA_FIS__CTE"
QString tableNameFor(const QString& schema, const QString& object);

// SYSDATE, CURRENT_DATE, USER, UID, SESSIONTIMEZONE: words that read the clock or the session.
bool isSessionWord(const QString& word);

// Every :name of a statement, upper case, once each, in order of first appearance.
QStringList parameterNamesOf(const sql::Tokens& tokens);

// Translates one statement (no trailing semicolon needed). Throws DbError naming the statement
// when it cannot be mapped.
Translation translate(const QString& sql, const TranslationContext& context);
Translation translate(const sql::Tokens& tokens, const QString& original,
                      const TranslationContext& context);

// Name of the SQL function through which translated SQL calls registered routines, and of the
// sequence functions; registered on every connection.
inline constexpr const char* kRoutineFunction = "zorva_call";
// zorva_row_function('SCHEMA.PKG.NAME', values...): the C++ body of a row function.
inline constexpr const char* kRowFunction = "zorva_row_function";
inline constexpr const char* kNextvalFunction = "zorva_nextval";
inline constexpr const char* kCurrvalFunction = "zorva_currval";

// Name of the eponymous table through which a row source is read.
QString rowSourceTableName(const QString& routineName);

} // namespace zorva::db
