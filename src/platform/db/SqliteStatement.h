#pragma once
// A prepared SQLite statement for the layer's own SQL (already SQLite text, no translation).
#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace zorva::db {

class StatementCache;

class SqliteStatement {
public:
    // Throws DbError naming `shown` (or the text itself) when the text does not compile.
    SqliteStatement(sqlite3* db, const QString& sql, const QString& shown = {});
    // The same, compiled once: taken from the handle's kept statements and given back at the
    // end, for a statement that runs on every row of a list (the session's values).
    SqliteStatement(StatementCache& kept, sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, const QVariant& value); // 1-based
    bool step();  // true while a row is there; throws on error
    QVariant column(int index) const;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString shown_;
    StatementCache* kept_ = nullptr;
};

// A QVariant as SQLite stores it, the Oracle way: an empty text or byte array is NULL, a date
// is its day number.
struct SqlValue {
    enum Kind { Null, Integer, Real, Date, Blob, Text };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
    QString text;
};
SqlValue toSqlValue(const QVariant& value);

void bindVariant(sqlite3_stmt* stmt, int index, const QVariant& value);

} // namespace zorva::db
