/*
 * Carries values between SQLite and C++ under Oracle's rules and registers C++ functions with
 * SQLite. SQLite calls trampoline with the entry that define stored as user data; the body it runs
 * can read its arguments with the converters in fn and answer with the result functions. An
 * exception on that path ends as an SQL error. A date is a floating-point day number told from
 * other numbers only by its subtype, so code that produces one has to set that mark, and empty
 * text counts as NULL.
 */
#include "SqlFunctionSupport.h"

#include "DbError.h"
#include "OracleFormat.h"
#include "Query.h"
#include "SqliteStatement.h"

#include <cmath>

namespace zorva::db {

namespace {

// Dates travel between functions as day numbers marked with a subtype; newer SQLite versions
// keep subtypes only for functions that declare them.
#ifdef SQLITE_RESULT_SUBTYPE
const int kFunctionFlags = SQLITE_UTF8 | SQLITE_SUBTYPE | SQLITE_RESULT_SUBTYPE;
#else
const int kFunctionFlags = SQLITE_UTF8 | SQLITE_SUBTYPE;
#endif

// The length is passed along, so text with embedded zero characters arrives whole. A NULL value
// gives a null pointer with length 0 and thus an empty string.
QString rawText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

} // namespace

QVariant valueToVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        // Subtypes aren't stored in tables, so a day number read straight from a column comes back
        // as a plain double; only one that a function has just marked becomes a date.
        if (sqlite3_value_subtype(v) == kDateSubtype)
            return fromJulianDay(sqlite3_value_double(v));
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        if (sqlite3_value_bytes(v) == 0)
            return {};
        return rawText(v);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return {};
    }
}

void setResult(sqlite3_context* ctx, const QVariant& value)
{
    // Going through toSqlValue gives results the same rules as bound parameters: an empty string
    // or byte array turns into NULL.
    const SqlValue v = toSqlValue(value);
    switch (v.kind) {
    case SqlValue::Null:
        sqlite3_result_null(ctx);
        break;
    case SqlValue::Integer:
        sqlite3_result_int64(ctx, v.integer);
        break;
    case SqlValue::Real:
        sqlite3_result_double(ctx, v.real);
        break;
    case SqlValue::Date:
        fn::resultDate(ctx, v.real);
        break;
    case SqlValue::Blob:
        sqlite3_result_blob64(ctx, v.bytes.constData(), sqlite3_uint64(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    case SqlValue::Text:
        // The length is in bytes, two for each UTF-16 unit, so five units are passed as 10. SQLite
        // has to take its own copy (SQLITE_TRANSIENT) because v ends with this call.
        sqlite3_result_text16(ctx, v.text.utf16(), int(v.text.size() * 2), SQLITE_TRANSIENT);
        break;
    }
}

namespace fn {

QString text(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        // A date is also of type FLOAT, so the mark has to be tested before the value is formatted
        // as a number.
        if (isDate(v))
            return oracle::formatDate(fromJulianDay(sqlite3_value_double(v)), QStringLiteral("DD/MM/YYYY"));
        return oracle::numberToText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return rawText(v);
    }
}

double number(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default:
        // NULL isn't treated apart: it reaches parseNumber as empty text, just as an empty string
        // does.
        return oracle::parseNumber(rawText(v));
    }
}

qint64 integer(sqlite3_value* v)
{
    // An integer is returned directly because a double holds only 53 bits: 9007199254740993 would
    // come back as 9007199254740992. Other values lose their fraction towards zero, so -2.7 gives
    // -2.
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    return qint64(std::trunc(number(v)));
}

double dayNumber(sqlite3_value* v, const HandleState& state)
{
    // A number is taken as a day number whether or not it carries the date mark, which lets dates
    // that lost their subtype work; only other values are parsed as dates.
    if (isNumber(v))
        return number(v);
    return toJulianDay(oracle::parseDefaultDate(rawText(v), state.nowDateTime()));
}

QDateTime dateTime(sqlite3_value* v, const HandleState& state)
{
    return fromJulianDay(dayNumber(v, state));
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_text16(ctx, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double value)
{
    // The bound lies just below 2^53, so each whole double under it is exact and fits qint64: 4.0
    // becomes the integer 4, while 2.5 and 1e16 stay floating point.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        sqlite3_result_int64(ctx, qint64(value));
    else
        sqlite3_result_double(ctx, value);
}

void resultDate(sqlite3_context* ctx, double dayNumber)
{
    sqlite3_result_double(ctx, dayNumber);
    // The order matters: setting a result value clears the subtype, so the mark has to come after
    // it.
    sqlite3_result_subtype(ctx, kDateSubtype);
}

void resultDate(sqlite3_context* ctx, const QDateTime& value)
{
    if (!value.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    resultDate(ctx, toJulianDay(value));
}

void resultValue(sqlite3_context* ctx, sqlite3_value* v)
{
    // isNull also holds for empty text, so an empty argument is passed on as a real NULL.
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_value(ctx, v);
    if (isDate(v))
        sqlite3_result_subtype(ctx, kDateSubtype);
}

namespace {

void trampoline(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* f = static_cast<RegisteredFunction*>(sqlite3_user_data(ctx));
    try {
        // An exception must not travel through SQLite's C frames, so it has to end here. SQLite
        // copies the message, which therefore needn't outlive the handler.
        f->body(ctx, argc, argv);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "unexpected failure in a SQL function", -1);
    }
}

} // namespace

void define(HandleState& state, const char* name, int argumentCount, Function f,
            void (*destroy)(void*), Purity purity)
{
    auto entry = std::make_unique<RegisteredFunction>(RegisteredFunction{&state, f, QByteArray(name), argumentCount});
    const int flags = kFunctionFlags | (purity == Purity::Pure ? SQLITE_DETERMINISTIC : 0);
    // SQLite keeps the bare pointer as user data, so the entry must stay at its address as long as
    // the registration can be called; handing the unique_ptr to state.functions doesn't move the
    // object. SQLite also runs destroy when the registration fails, and the entry is still alive
    // then, as it is freed only by the throw that follows.
    if (sqlite3_create_function_v2(state.db, name, argumentCount, flags, entry.get(), trampoline,
                                   nullptr, nullptr, destroy) != SQLITE_OK) {
        throwSqlite(state.db, QString::fromLatin1(name));
    }
    state.functions.push_back(std::move(entry));
}

void expectArguments(const char* name, int argc, int minimum, int maximum)
{
    // SQLite checks the count itself for a fixed number of arguments; a function registered with
    // -1 receives whatever was written and needs this test.
    if (argc < minimum || argc > maximum)
        throw DbError(QStringLiteral("ORA-00909: invalid number of arguments (%1)").arg(QLatin1String(name)));
}

} // namespace fn
} // namespace zorva::db
