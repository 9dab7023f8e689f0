#pragma once
// One statement with named parameters (":name") and typed values. Values are QVariant: null,
// qint64, double, QString, QDateTime, QByteArray. An empty string bound is NULL, as on Oracle.
// Result column names come back in upper case unless the SQL quoted them.
#include "Connection.h"
#include "DatasetRow.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

namespace zorva::db {

enum class ColumnType { Unknown, Integer, Float, Text, Date, Blob, Clob };

class Query {
public:
    explicit Query(Connection& connection, const QString& sql = {});
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;

    Connection& connection() const;
    void setSql(const QString& sql);
    const QString& sql() const;

    // Parameter names found in the statement, upper-cased, each once, in order of appearance.
    QStringList parameterNames() const;
    // Binds a value at every occurrence of :name (matched without regard to case).
    void bind(const QString& name, const QVariant& value);
    QVariant boundValue(const QString& name) const;
    void clearBindings();

    // Runs the statement. For a SELECT, positions before the first row: call next().
    // A "BEGIN ... END;" block runs statement by statement as one unit: when one of its
    // statements fails, none of its writes stays.
    void exec();
    bool next();
    // Rows written by the last exec() (for a block, by all of its statements).
    int rowsAffected() const;
    // True when the last exec() ran one plain statement that only reads (no write, no
    // transaction or savepoint started or ended).
    bool readsOnly() const;

    // A self-committing block: its COMMIT commits everything pending on the connection, the
    // caller's earlier writes included, as the ERP's blocks that end in COMMIT do. Without this
    // a COMMIT inside a statement is refused, so that no commit ever happens unseen.
    void setSelfCommitting(bool on);
    bool selfCommitting() const;

    int columnCount() const;
    QString columnName(int i) const;
    ColumnType columnType(int i) const;   // from the declared type; DATE columns are dates
    // Column i, an expression without a declared type, holds dates: its numbers are read as day
    // numbers (SQLite keeps no type for an expression, nor its date mark through a sort).
    void readAsDates(int i);
    // Declared size: VARCHAR2(60) -> 60, NUMBER(15,2) -> 15; 0 when not declared.
    int columnSize(int i) const;
    // Declared decimals: NUMBER(15,2) -> 2; 0 otherwise.
    int columnScale(int i) const;
    int columnIndex(const QString& name) const; // -1 when absent; ignores case
    QVariant value(int i) const;
    QVariant value(const QString& name) const; // throws DbError naming the field when absent
    // Value i into slot `slot` of a packed row being built: the same value value(i) gives,
    // numbers and 7-bit texts without a QVariant or a QString on the way.
    void packValue(int i, PackedRow::Builder& row, std::size_t slot) const;
    // Every column into the slot of its number, as packValue(i, row, i) would (columns beyond
    // the row's slots left out).
    void packRow(PackedRow::Builder& row) const;

    // The first column of the first row, or a null QVariant when there is no row.
    static QVariant scalar(Connection& c, const QString& sql,
                           const std::vector<std::pair<QString, QVariant>>& params = {});
    static int run(Connection& c, const QString& sql,
                   const std::vector<std::pair<QString, QVariant>>& params = {});
    // run() of a self-committing block (see setSelfCommitting).
    static int runCommitting(Connection& c, const QString& sql,
                             const std::vector<std::pair<QString, QVariant>>& params = {});

    // True when the statement only reads (checked by the database before it runs).
    static bool isReadOnly(Connection& c, const QString& sql);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

// Values of Oracle DATE columns are day numbers of the local wall-clock time, counted from
// midnight: the chronological Julian day (the astronomical Julian day + 0.5), so that the
// integer part is the day and TRUNC of a date is its midnight. These convert both ways.
double toJulianDay(const QDateTime& dt);
QDateTime fromJulianDay(double jd);

} // namespace zorva::db
