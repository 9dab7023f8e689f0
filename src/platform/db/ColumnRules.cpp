// SQLite keeps whatever is written into a column; Oracle converts a text written into a DATE or
// NUMBER column, rounds numbers to the column's decimals and refuses texts and numbers too
// large for their column. A trigger per table and event hands the written row to
// zorva_row_rules, which refuses with Oracle's error or writes the converted values back.
#include "ConnectionPrivate.h"
#include "DbError.h"
#include "OracleFormat.h"
#include "Query.h"
#include "SqlFunctionSupport.h"
#include "SqliteStatement.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace zorva::db {

namespace {

// SQLite passes at most 127 arguments to a function: long tables go in parts.
const int kValuesPerCall = 100;

// The owner is the part before the first "__" of the table name: column name of HR__EMP gives
// "HR"."EMP"."NAME", of EMP alone "EMP"."NAME". The result is for error texts; the SQL uses
// rule.column, which keeps its case.
QString oracleName(const QString& table, const QString& column)
{
    const qsizetype cut = table.indexOf(QLatin1String("__"));
    const QString owner = cut < 0 ? QString() : u'"' + table.left(cut) + QLatin1String("\".");
    return owner + u'"' + (cut < 0 ? table : table.mid(cut + 2)) + QLatin1String("\".\"") + column.toUpper() + u'"';
}

// A type without a rule, such as INTEGER or NUMERIC without a size, gives nothing, and its column
// then takes no place in the list of rules.
std::optional<ColumnRule> ruleOf(const QString& table, const QString& column, const QString& type)
{
    static const QRegularExpression text(QStringLiteral("^\\s*N?(VAR)?CHAR2?\\s*\\(\\s*(\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(
        QStringLiteral("^\\s*(NUMBER|NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\)"),
        QRegularExpression::CaseInsensitiveOption);
    ColumnRule rule{column, oracleName(table, column), ColumnRule::Date};
    const QString upper = type.trimmed().toUpper();
    if (upper.startsWith(QLatin1String("DATE")) || upper.startsWith(QLatin1String("TIMESTAMP")))
        return rule;
    if (const auto m = text.match(type); m.hasMatch()) {
        rule.kind = ColumnRule::Text;
        rule.digits = m.captured(2).toInt();
        return rule;
    }
    if (const auto m = number.match(type); m.hasMatch()) {
        rule.kind = ColumnRule::Number;
        rule.scale = m.captured(3).toInt();
        // For a number, digits counts those before the decimal point: NUMBER(10,2) leaves 8, so
        // values must stay below 10^8. A missing scale reads as 0. NUMBER(2,5) gives -3: values
        // must stay below 0.001.
        rule.digits = m.captured(2).toInt() - rule.scale;
        return rule;
    }
    if (upper == QLatin1String("NUMBER") || upper == QLatin1String("FLOAT")) {
        rule.kind = ColumnRule::PlainNumber;
        return rule;
    }
    return std::nullopt;
}

// Columns without a rule drop out, so an index here counts rules, not columns. The trigger text
// and applyColumnRules must see the same order, or a value would be checked against another
// column's rule.
std::vector<ColumnRule> rulesOf(sqlite3* db, const QString& table, const char* schema)
{
    SqliteStatement read(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?1, '%1')").arg(QLatin1String(schema)));
    read.bind(1, table);
    std::vector<ColumnRule> out;
    while (read.step()) {
        if (auto rule = ruleOf(table, read.column(0).toString(), read.column(1).toString()))
            out.push_back(*rule);
    }
    return out;
}

const std::vector<ColumnRule>& cachedRules(HandleState& state, const QString& table)
{
    auto it = state.columnRules.find(table);
    if (it == state.columnRules.end()) {
        // SQLite looks up an unqualified name in temp before main. The rules must come from the
        // table that the UPDATE in applyColumnRules will reach.
        SqliteStatement temporary(state.db, QStringLiteral("SELECT 1 FROM temp.sqlite_schema WHERE type = 'table' AND name = ?1"));
        temporary.bind(1, table);
        it = state.columnRules.emplace(table, rulesOf(state.db, table, temporary.step() ? "temp" : "main")).first;
    }
    return it->second;
}

[[noreturn]] void tooLarge(const ColumnRule& rule)
{
    if (rule.kind == ColumnRule::Text)
        throw DbError(QStringLiteral("ORA-12899: value too large for column %1 (maximum: %2)").arg(rule.oracleName).arg(rule.digits));
    throw DbError(QStringLiteral("ORA-01438: value larger than specified precision allowed for column %1").arg(rule.oracleName));
}

// The value to store instead of `v`, or nothing when `v` stays. Throws when Oracle refuses it.
std::optional<QVariant> apply(const ColumnRule& rule, sqlite3_value* v, const HandleState& state)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return std::nullopt;
    switch (rule.kind) {
    case ColumnRule::Text:
        // Characters never outnumber UTF-8 bytes: count them only when the bytes are too many.
        if (type == SQLITE_TEXT && sqlite3_value_bytes(v) > rule.digits && fn::text(v).size() > rule.digits)
            tooLarge(rule);
        return std::nullopt;
    case ColumnRule::Date:
        if (type == SQLITE_TEXT)
            return QVariant(fn::dayNumber(v, state));
        return std::nullopt;
    case ColumnRule::PlainNumber:
        if (type == SQLITE_TEXT)
            return QVariant(fn::number(v));
        return std::nullopt;
    case ColumnRule::Number:
        break;
    }
    // An integer has no decimals to round, so its size decides: NUMBER(5,2) takes 999 and refuses
    // 1000.
    if (type == SQLITE_INTEGER && rule.scale >= 0) {
        if (std::fabs(double(sqlite3_value_int64(v))) >= std::pow(10.0, rule.digits))
            tooLarge(rule);
        return std::nullopt;
    }
    // The limit is tested after rounding, which can push a value over it: in NUMBER(5,2), 999.996
    // becomes 1000.00 and is refused.
    const double rounded = oracle::roundNumber(fn::number(v), rule.scale);
    if (std::fabs(rounded) >= std::pow(10.0, rule.digits))
        tooLarge(rule);
    // A real that rounding leaves as it was needs no write. A text is returned whatever its
    // decimals, because a number has to replace it.
    if (type == SQLITE_FLOAT && rounded == sqlite3_value_double(v))
        return std::nullopt;
    return QVariant(rounded);
}

} // namespace

// zorva_row_rules('TABLE', rowid, first, values...): the values are those of the table's
// columns that have a rule, in column order, from the first-th one on.
void applyColumnRules(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    HandleState& state = fn::state(ctx);
    const QString table = fn::text(argv[0]);
    const std::vector<ColumnRule>& rules = cachedRules(state, table);
    const qint64 first = fn::integer(argv[2]);
    QStringList assignments;
    std::vector<QVariant> values;
    // Values start at argv[3]: with first = 100, argv[3] belongs to rules[100]. The values of the
    // call are checked before the UPDATE below, so a refusal leaves this call's conversions
    // unwritten.
    for (int i = 3; i < argc && size_t(first + i - 3) < rules.size(); ++i) {
        const ColumnRule& rule = rules[size_t(first + i - 3)];
        if (auto converted = apply(rule, argv[i], state)) {
            values.push_back(*converted);
            // Placeholders count converted values, not columns: two conversions take ?1 and ?2,
            // and the rowid then takes ?3.
            assignments << QStringLiteral("%1 = ?%2").arg(quotedName(rule.column)).arg(values.size());
        }
    }
    if (!assignments.isEmpty()) {
        // A statement of its own inside the trigger: it fires the table's UPDATE trigger, and the
        // function runs again on the stored values. The table must have a rowid.
        SqliteStatement write(state.db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                            .arg(quotedName(table), assignments.join(QLatin1String(", ")))
                                            .arg(values.size() + 1));
        for (size_t k = 0; k < values.size(); ++k)
            write.bind(int(k) + 1, values[k]);
        write.bind(int(values.size()) + 1, fn::integer(argv[1]));
        write.step();
    }
    sqlite3_result_null(ctx);
}

void addColumnRules(sqlite3* db, const QString& table, bool temporary)
{
    const std::vector<ColumnRule> rules = rulesOf(db, table, temporary ? "temp" : "main");
    if (rules.empty())
        return;
    QString body;
    // With 250 rules the body holds three calls, starting at 0, 100 and 200. The three leading
    // arguments bring a full call to 103.
    for (size_t from = 0; from < rules.size(); from += kValuesPerCall) {
        QStringList values;
        for (size_t k = from; k < std::min(rules.size(), from + kValuesPerCall); ++k)
            values << QStringLiteral("NEW.") + quotedName(rules[k].column);
        body += QStringLiteral("SELECT zorva_row_rules(%1, NEW.rowid, %2, %3); ")
                    .arg(sqlLiteral(table)).arg(from).arg(values.join(QLatin1String(", ")));
    }
    const QString prefix = QStringLiteral("CREATE %1TRIGGER IF NOT EXISTS ").arg(temporary ? QStringLiteral("TEMP ") : QString());
    // AFTER, because a SQLite trigger cannot assign to NEW: the row is stored first and corrected
    // by rowid. The UPDATE trigger names no columns, so it passes the ruled values whichever
    // column changed.
    for (const char* event : {"INSERT", "UPDATE"}) {
        execNative(db, prefix + quotedName(table + QLatin1String("__RULES_") + QLatin1String(event))
                           + QStringLiteral(" AFTER %1 ON %2 BEGIN %3END").arg(QLatin1String(event), quotedName(table), body));
    }
}

} // namespace zorva::db
