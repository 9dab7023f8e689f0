#pragma once
// Stored routines of the ERP's database, written in C++. A routine is known by its full Oracle
// name ("ZORVA.PKG_ZORVA.GET_EMPRESA", "ZORVA_MAT.CNPJ"), is called from SQL as a function and
// from "BEGIN pkg.proc(:a, :b); END;" blocks as a procedure, and may have OUT parameters there.
// A row source is a routine that returns rows; SQL reads it in FROM, with or without TABLE(...).
//
// Names are matched without regard to case. A reference without schema ("pkg_erro.MENSAGEM_PKG")
// finds the package in whichever schema holds it, as an Oracle synonym would.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3_value;

namespace zorva::db {

class Connection;

enum class ParamMode { In, Out, InOut };

// What a routine may do to the database, as Oracle sees it when SQL calls the routine.
enum class RoutineAccess {
    Reads,      // reads rows and session state only: callable anywhere
    Writes,     // writes rows or session state: callable from PL/SQL blocks and from inside a
                // statement that writes (DML, its triggers), refused in a query (ORA-14551)
    Autonomous, // writes, and is autonomous in Oracle (PRAGMA AUTONOMOUS_TRANSACTION): callable
                // from a query too, but never in the read-only mode. Here it still writes in
                // the caller's transaction.
};

using RoutineArgs = std::vector<QVariant>;
// Argument i of a call, NULL when the caller passed fewer.
inline QVariant argument(const RoutineArgs& args, size_t i)
{
    return i < args.size() ? args[i] : QVariant();
}
// The first value of `sql` (NULL without rows) with the routine's arguments bound as :p0, :p1...
QVariant scalarOfArguments(Connection& connection, const QString& sql, const RoutineArgs& args);
// The body of a routine: reads its arguments, may overwrite OUT/IN OUT ones, returns its value
// (ignored for procedures).
using RoutineBody = std::function<QVariant(Connection& connection, RoutineArgs& args)>;
using Row = std::vector<QVariant>;
using RowSourceBody = std::function<std::vector<Row>(Connection& connection, const RoutineArgs& args)>;

// The values a row function reads: its values of the row, then the call's further arguments,
// each read as the dialect's SQL functions read their arguments.
class RowValues {
public:
    // Reads each value's kind and number once: a rule reads some of them several times.
    RowValues(sqlite3_value** values, int count);
    int size() const { return count_; }
    // NULL or an empty text, as Oracle has it; so is a value past the last.
    bool isNull(int i) const { return i < 0 || i >= count_ || read_[i].kind == Kind::Null; }
    // A number or a date's day number; throws on a non-number text.
    double number(int i) const
    {
        return i >= 0 && i < count_ && read_[i].kind == Kind::Number ? read_[i].value : otherNumber(i);
    }
    double numberOrZero(int i) const { return isNull(i) ? 0.0 : number(i); } // NVL(value, 0)
    double day(int i) const { return std::trunc(number(i)); }                // TRUNC(date): the whole day
    // Whole days from date `from` to date `to` (TRUNC(to) - TRUNC(from)) when `to` is the later
    // day; 0 when it is not, or either is NULL.
    double daysAfter(int from, int to) const
    {
        if (isNull(from) || isNull(to))
            return 0;
        const double days = day(to) - day(from);
        return days > 0 ? days : 0;
    }

private:
    // A value that is not a stored number: converted as the dialect converts it, or refused.
    double otherNumber(int i) const;

    enum class Kind : unsigned char { Null, Number, Other };
    struct Read {
        double value;
        Kind kind;
    };
    static constexpr int kMostValues = 127; // what one SQL function call can pass
    sqlite3_value** values_;
    int count_;
    Read read_[kMostValues]; // the first count_ set
};
// A row function's answer: NULL, a number as the SQL functions answer one (an integer when
// whole), or a decimal (a real number even when whole, as `x + 0.0` gives).
struct RowAnswer {
    enum class Kind { Null, Number, Decimal };
    Kind kind = Kind::Null;
    double value = 0;
    static RowAnswer number(double v) { return {Kind::Number, v}; }
    static RowAnswer decimal(double v) { return {Kind::Decimal, v}; }
};
using RowFunctionBody = std::function<RowAnswer(const RowValues& values)>;

// A routine whose answer is an expression over one row of one table, the row its first
// argument keys: the expression reads the row's columns as T.COLUMN and the further arguments
// as :p1, :p2...
struct RowExpression {
    QString table;      // "SCHEMA.TABLE", upper case
    QString key;        // the key column, upper case
    QString expression; // Oracle SQL
    int arguments = 0;  // the further arguments it takes (its :p1 to :pN at least): a call may give fewer, not more
    RowFunctionBody compute; // set for a row function: the expression calls it
};

struct Routine {
    QString name; // canonical: upper case, dotted
    std::vector<ParamMode> modes; // per position; positions beyond the list are IN
    RoutineBody body;
    QStringList columns; // row sources only: names of the result columns
    int argumentCount = 0; // row sources only
    RowSourceBody rows;
    RoutineAccess access = RoutineAccess::Reads;
    // Its answer depends on nothing but its arguments, the rows stored in the main database and
    // the session's values and user (not the clock, nor a temporary table of its own): a call
    // from SQL may be given the answer of an earlier call with the same arguments while none of
    // them can have changed (see RoutineMemo).
    bool answerFromRows = false;
    // Set for a routine added by addRowExpression.
    std::shared_ptr<const RowExpression> rowExpression;

    bool writes() const { return access != RoutineAccess::Reads; }
    bool isRowSource() const { return bool(rows); }
    ParamMode mode(size_t position) const;
};

class RoutineRegistry {
public:
    // `fallback` is consulted for names this registry does not hold itself; a connection's
    // registry falls back on the process-wide one, so a test can replace a routine on its own
    // database without touching any other.
    explicit RoutineRegistry(const RoutineRegistry* fallback = nullptr);

    // The process-wide registry that every connection starts from.
    static RoutineRegistry& global();

    // Adds or replaces a routine. A routine that writes rows or session state says so.
    void add(const QString& name, RoutineAccess access, RoutineBody body, std::vector<ParamMode> modes = {});
    void add(const QString& name, RoutineBody body, std::vector<ParamMode> modes = {})
    {
        add(name, RoutineAccess::Reads, std::move(body), std::move(modes));
    }
    // Adds a routine that only reads and whose answer depends on nothing but its arguments, the
    // stored rows and the session (Routine::answerFromRows).
    void addFromRows(const QString& name, RoutineBody body);
    // Adds a routine that computes `expression` over the row of `table` whose `key` column is its
    // first argument (RowExpression): NULL when no row has that key. Called alone it reads the
    // row by the key; a statement that reads the table itself under an alias and passes the
    // alias's key column reads the expression in the call's place instead (SQL, no nested
    // statement per row: see RowExpressions.h). As it may run on every row of a long list, it is
    // best written with the database's own COALESCE, CASE and arithmetic where they mean the
    // same: NVL, GREATEST, TRUNC and ROUND are functions of the dialect, each a call per row.
    // The expression reads the call's further arguments as :p1, :p2...; a call may give fewer
    // (the rest are NULL) but not more than `furtherArguments` or, when the expression reads
    // more, than it reads (wrong number of arguments, as Oracle has it).
    void addRowExpression(const QString& name, const QString& table, const QString& key, const QString& expression,
                          int furtherArguments = 0);
    // A row expression computed in C++, one call per row whatever the rule's size: `compute`
    // reads `values` (Oracle SQL over the row as T.COLUMN: columns, or other row expressions of
    // the table) and then the call's `furtherArguments` further arguments, in that order. Called
    // alone and read in a statement's place as addRowExpression's are.
    void addRowFunction(const QString& name, const QString& table, const QString& key, const QStringList& values,
                        int furtherArguments, RowFunctionBody compute);
    void addRowSource(const QString& name, const QStringList& columns, int argumentCount,
                      RowSourceBody body);
    void remove(const QString& name);

    // The routine with exactly this full name.
    std::shared_ptr<const Routine> find(const QString& name) const;
    // The routine a dotted reference names: "SCHEMA.PKG.NAME", "SCHEMA.NAME", "PKG.NAME"
    // (package in any schema) or "NAME" (schema-level routine in any schema).
    std::shared_ptr<const Routine> resolve(const QStringList& parts) const;
    QStringList names() const;

    // Grows on every change here or in the fallback; lets users cache what depends on names.
    quint64 version() const;
    // The same for two registries (and for one at two moments) that hold routines of the same
    // names and kinds, whatever their bodies: what a statement's translation depends on, so that
    // translations can be shared between the registries of two connections.
    quint64 fingerprint() const;

private:
    void storeRowExpression(const QString& name, const QString& table, const QString& key, const QString& expression,
                            int furtherArguments, RowFunctionBody compute);
    void store(const QString& name, RoutineAccess access, RoutineBody body, std::vector<ParamMode> modes,
               bool answerFromRows, std::shared_ptr<const RowExpression> rowExpression = nullptr);
    void collect(std::map<QString, std::shared_ptr<const Routine>>& into) const;

    // The routines of two and of three parts by their last one and two parts, the first by full
    // name where several share a tail: a reference that names no routine exactly (every
    // "alias.column" of a statement being translated) is looked up once, not against every
    // routine. Made again when the version moves; swapped whole, so readers on other threads
    // keep the one they took.
    struct Tails {
        quint64 version = 0;
        std::map<QString, std::shared_ptr<const Routine>> byTail[2];
        quint64 fingerprint = 0;
    };
    std::shared_ptr<const Tails> tails() const;

    const RoutineRegistry* fallback_;
    std::map<QString, std::shared_ptr<const Routine>> routines_;
    quint64 version_ = 0;
    mutable std::atomic<std::shared_ptr<const Tails>> tails_;
};

} // namespace zorva::db
