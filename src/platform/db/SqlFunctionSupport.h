#pragma once
// Small helpers for writing SQL functions in the Oracle manner. Internal to platform/db.
#include "ConnectionPrivate.h"

#include <sqlite3.h>

namespace zorva::db::fn {

inline HandleState& state(sqlite3_context* ctx)
{
    return *static_cast<RegisteredFunction*>(sqlite3_user_data(ctx))->state;
}

inline bool isNull(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

inline bool isDate(sqlite3_value* v)
{
    return sqlite3_value_subtype(v) == kDateSubtype;
}

inline bool isNumber(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Oracle's implicit conversions. They throw DbError (ORA-01722 and the date errors).
QString text(sqlite3_value* v);
double number(sqlite3_value* v);
qint64 integer(sqlite3_value* v);
double dayNumber(sqlite3_value* v, const HandleState& state);
QDateTime dateTime(sqlite3_value* v, const HandleState& state);

// Results: an empty text is NULL; whole numbers come back as integers; dates carry their subtype.
void resultText(sqlite3_context* ctx, const QString& text);
void resultNumber(sqlite3_context* ctx, double value);
void resultDate(sqlite3_context* ctx, double dayNumber);
void resultDate(sqlite3_context* ctx, const QDateTime& value);
void resultValue(sqlite3_context* ctx, sqlite3_value* v); // keeps the date subtype

using Function = SqlFunctionBody;

// Whether a function's result depends on its arguments alone. A pure one may be folded once per
// statement and used in index expressions; one that reads the clock, the session or the
// database never is.
enum class Purity { ReadsState, Pure };

// Registers `f` on the handle; exceptions thrown by `f` become SQL errors. `destroy`, when
// given, runs when SQLite drops the registration (another registration replaced it).
void define(HandleState& state, const char* name, int argumentCount, Function f,
            void (*destroy)(void*) = nullptr, Purity purity = Purity::ReadsState);

// Throws unless argc lies in [minimum, maximum].
void expectArguments(const char* name, int argc, int minimum, int maximum);

} // namespace zorva::db::fn
