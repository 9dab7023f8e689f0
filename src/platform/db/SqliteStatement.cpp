/*
 * Wraps one prepared SQLite statement and converts values on their way in and out. A caller
 * constructs it, binds parameters, steps, and reads columns while step returns true; a failure to
 * prepare or to step is thrown together with the SQL text to show. The handle is either finalized
 * at the end or returned to the cache it was meant for. toSqlValue holds the conversion rules,
 * which binding and function results share.
 */
#include "SqliteStatement.h"

#include "ConnectionPrivate.h"
#include "DbError.h"
#include "Query.h"

#include <sqlite3.h>

#include <utility>

namespace zorva::db {

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, const QString& shown)
    : db_(db)
    , shown_(shown.isEmpty() ? sql : shown)
{
    const QByteArray text = sql.toUtf8();
    // A failed prepare leaves the handle null, so nothing is lost although the destructor doesn't
    // run after this throw.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
        throwSqlite(db, shown_);
}

SqliteStatement::SqliteStatement(StatementCache& kept, sqlite3* db, const QString& sql)
    : db_(db)
    , shown_(sql)
{
    stmt_ = kept.take(sql);
    if (!stmt_) {
        const QByteArray text = sql.toUtf8();
        // Reached only when the cache had no statement for this text. The persistent flag tells
        // SQLite that the statement will be kept for long.
        if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(std::exchange(stmt_, nullptr));
            throwSqlite(db, shown_);
        }
    }
    kept_ = &kept;
}

SqliteStatement::~SqliteStatement()
{
    if (kept_)
        kept_->give(shown_, stmt_);
    else
        sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::bind(int index, const QVariant& value)
{
    // Parameters count from 1, whereas column counts from 0.
    bindVariant(stmt_, index, value);
    return *this;
}

bool SqliteStatement::step()
{
    // Constraint violations surface here, not when preparing. A statement that returns no rows
    // gives false on success.
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwSqlite(db_, shown_);
}

QVariant SqliteStatement::column(int index) const
{
    // Valid only after step returned true. Text and blobs are copied into the result, so it
    // survives the next step.
    return valueToVariant(sqlite3_column_value(stmt_, index));
}

SqlValue toSqlValue(const QVariant& value)
{
    SqlValue v;
    if (!value.isValid() || value.isNull())
        return v;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        v.kind = SqlValue::Integer;
        v.integer = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        v.kind = SqlValue::Real;
        v.real = value.toDouble();
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A plain date counts as midnight of that day, so it equals a date-time at 00:00. An
        // invalid one becomes NULL, and its number is then ignored.
        const QDateTime date = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        v.kind = date.isValid() ? SqlValue::Date : SqlValue::Null;
        v.real = toJulianDay(date);
        break;
    }
    case QMetaType::QByteArray:
        v.bytes = value.toByteArray();
        v.kind = v.bytes.isEmpty() ? SqlValue::Null : SqlValue::Blob;
        break;
    default:
        // Other types go through their string form; one that has none gives an empty string and so
        // becomes NULL, as Oracle treats empty text.
        v.text = value.toString();
        v.kind = v.text.isEmpty() ? SqlValue::Null : SqlValue::Text;
    }
    return v;
}

void bindVariant(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    const SqlValue v = toSqlValue(value);
    switch (v.kind) {
    case SqlValue::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case SqlValue::Integer:
        sqlite3_bind_int64(stmt, index, v.integer);
        break;
    case SqlValue::Real:
    case SqlValue::Date:
        // A bound double carries no subtype, so an SQL function given a date parameter sees a
        // plain number, unlike a date returned through setResult.
        sqlite3_bind_double(stmt, index, v.real);
        break;
    case SqlValue::Blob:
        sqlite3_bind_blob64(stmt, index, v.bytes.constData(), sqlite3_uint64(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    case SqlValue::Text:
        sqlite3_bind_text16(stmt, index, v.text.utf16(), int(v.text.size() * 2), SQLITE_TRANSIENT);
        break;
    }
}

} // namespace zorva::db
