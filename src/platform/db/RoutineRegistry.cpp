/*
 * Keeps routines in a map keyed by canonical name and answers lookups from it, then from an
 * optional fallback registry. Functions, procedures and row expressions are stored through one
 * common step, row sources through their own, and both raise the version. Lookup by partial name
 * goes through an index of name tails, built on first need and rebuilt once the version has moved;
 * the same pass computes the fingerprint. A row expression is stored twice over: as a callable
 * body that runs a SELECT by key, and as the description that lets a statement read the expression
 * in place.
 */
#include "RoutineRegistry.h"

#include "DbError.h"
#include "Query.h"
#include "RowExpressions.h"
#include "SqlFunctionSupport.h"
#include "Translator.h"

#include <cmath>

namespace zorva::db {

namespace {

// Keys of routines_ are made here on every path that stores, finds or removes, which is what makes
// names match without regard to case or surrounding blanks.
QString canonical(const QString& name)
{
    return name.trimmed().toUpper();
}

} // namespace

QVariant scalarOfArguments(Connection& connection, const QString& sql, const RoutineArgs& args)
{
    std::vector<std::pair<QString, QVariant>> values;
    for (size_t i = 0; i < args.size(); ++i)
        values.push_back({QStringLiteral("p%1").arg(i), args[i]});
    return Query::scalar(connection, sql, values);
}

ParamMode Routine::mode(size_t position) const
{
    return position < modes.size() ? modes[position] : ParamMode::In;
}

// The fallback is borrowed, not owned, so it must outlive this registry.
RoutineRegistry::RoutineRegistry(const RoutineRegistry* fallback)
    : fallback_(fallback)
{
}

RoutineRegistry& RoutineRegistry::global()
{
    static RoutineRegistry registry;
    return registry;
}

void RoutineRegistry::add(const QString& name, RoutineAccess access, RoutineBody body,
                          std::vector<ParamMode> modes)
{
    store(name, access, std::move(body), std::move(modes), false);
}

void RoutineRegistry::addFromRows(const QString& name, RoutineBody body)
{
    store(name, RoutineAccess::Reads, std::move(body), {}, true);
}

void RoutineRegistry::addRowExpression(const QString& name, const QString& table, const QString& key,
                                       const QString& expression, int furtherArguments)
{
    storeRowExpression(name, table, key, expression, furtherArguments, nullptr);
}

// Builds an ordinary row expression that calls the SQL function kRowFunction. For values T.A and
// T.B and one further argument the text is kRowFunction('SCHEMA.PKG.NAME', T.A, T.B, :p1), so
// `compute` sees A at index 0, B at 1 and the argument at 2.
void RoutineRegistry::addRowFunction(const QString& name, const QString& table, const QString& key,
                                     const QStringList& values, int furtherArguments, RowFunctionBody compute)
{
    QStringList arguments = QStringList{QStringLiteral("'") + canonical(name) + QStringLiteral("'")} + values;
    for (int i = 1; i <= furtherArguments; ++i)
        arguments << QStringLiteral(":p%1").arg(i);
    storeRowExpression(name, table, key, QLatin1String(kRowFunction) + u'(' + arguments.join(QStringLiteral(", ")) + u')',
                       furtherArguments, std::move(compute));
}

void RoutineRegistry::storeRowExpression(const QString& name, const QString& table, const QString& key,
                                         const QString& expression, int furtherArguments, RowFunctionBody compute)
{
    auto row = std::make_shared<RowExpression>();
    row->table = canonical(table);
    row->key = canonical(key);
    row->expression = expression;
    // The larger count wins: with 0 declared and an expression that reads :p2, the routine takes 2
    // further arguments, so a call may pass 3 values with the key.
    row->arguments = std::max(furtherArguments, db::furtherArguments(expression));
    row->compute = std::move(compute);
    // The table gets the alias T because the expression names its columns as T.COLUMN. A NULL key
    // equals no row, so the answer is then NULL.
    const QString sql = QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM ") + row->table
                      + QStringLiteral(" T WHERE T.") + row->key + QStringLiteral(" = :p0");
    const size_t most = size_t(1 + row->arguments);
    const QString called = canonical(name).section(u'.', -1);
    // The body captures its values by copy, since it runs long after this method has returned.
    store(name, RoutineAccess::Reads,
          [sql, most, called](Connection& c, RoutineArgs& a) {
              if (a.size() > most)
                  throw DbError(QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to '%1'").arg(called));
              return scalarOfArguments(c, sql, a);
          },
          {}, true, std::move(row));
}

// Keeps the pointer to SQLite's values rather than copies, so the object must not outlive the SQL
// function call it serves.
RowValues::RowValues(sqlite3_value** values, int count)
    : values_(values)
    , count_(count)
{
    // Checked before the loop, because read_ has a fixed size and is written without another bound
    // check.
    if (count < 0 || count > kMostValues)
        throw DbError(QStringLiteral("ORA-00939: too many arguments for function"));
    for (int i = 0; i < count; ++i) {
        switch (sqlite3_value_type(values[i])) {
        case SQLITE_INTEGER:
            read_[i] = {double(sqlite3_value_int64(values[i])), Kind::Number};
            break;
        case SQLITE_FLOAT:
            read_[i] = {sqlite3_value_double(values[i]), Kind::Number};
            break;
        default:
            // A text is only marked here and converted when a rule asks for its number, so a
            // non-number text that no rule reads raises no error.
            read_[i] = {0, fn::isNull(values[i]) ? Kind::Null : Kind::Other};
            break;
        }
    }
}

// Reached from number() for texts, for NULLs and for positions out of range. Only the last are
// refused here, although isNull() reports them as NULL; numberOrZero() asks isNull() first and so
// gives 0 for them.
double RowValues::otherNumber(int i) const
{
    if (i < 0 || i >= count_)
        throw DbError(QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call (%1 values)").arg(count_));
    return fn::number(values_[i]);
}

void RoutineRegistry::store(const QString& name, RoutineAccess access, RoutineBody body, std::vector<ParamMode> modes,
                            bool answerFromRows, std::shared_ptr<const RowExpression> rowExpression)
{
    auto routine = std::make_shared<Routine>();
    routine->name = canonical(name);
    routine->modes = std::move(modes);
    routine->body = std::move(body);
    routine->access = access;
    routine->answerFromRows = answerFromRows;
    routine->rowExpression = std::move(rowExpression);
    // Replaces the pointer, not the routine it points to: whoever holds the earlier routine can
    // finish with it.
    routines_[routine->name] = routine;
    // Without this step tails() would go on serving an index and a fingerprint made before the
    // change.
    ++version_;
}

void RoutineRegistry::addRowSource(const QString& name, const QStringList& columns,
                                   int argumentCount, RowSourceBody body)
{
    if (columns.isEmpty())
        throw DbError(QStringLiteral("Row source %1 declares no column").arg(name));
    auto routine = std::make_shared<Routine>();
    routine->name = canonical(name);
    for (const QString& c : columns)
        routine->columns << c.toUpper();
    routine->argumentCount = argumentCount;
    routine->rows = std::move(body);
    routines_[routine->name] = routine;
    ++version_;
}

// Removes only this registry's own entry. If the fallback holds the same name, that routine is
// found again afterwards.
void RoutineRegistry::remove(const QString& name)
{
    routines_.erase(canonical(name));
    ++version_;
}

std::shared_ptr<const Routine> RoutineRegistry::find(const QString& name) const
{
    const auto it = routines_.find(canonical(name));
    if (it != routines_.end())
        return it->second;
    return fallback_ ? fallback_->find(name) : nullptr;
}

void RoutineRegistry::collect(std::map<QString, std::shared_ptr<const Routine>>& into) const
{
    // The fallback goes first so that this registry's own routines overwrite those of the same
    // name.
    if (fallback_)
        fallback_->collect(into);
    for (const auto& [name, routine] : routines_)
        into[name] = routine;
}

std::shared_ptr<const RoutineRegistry::Tails> RoutineRegistry::tails() const
{
    const quint64 now = version();
    std::shared_ptr<const Tails> kept = tails_.load();
    if (kept && kept->version == now)
        return kept;
    auto made = std::make_shared<Tails>();
    made->version = now;
    std::map<QString, std::shared_ptr<const Routine>> all;
    collect(all);
    QByteArray kinds;
    for (const auto& [name, routine] : all) {
        // Two-part names go to byTail[0] and three-part names to byTail[1], without their schema:
        // ZORVA_MAT.CNPJ is filed under CNPJ, ZORVA.PKG_ZORVA.GET_EMPRESA under
        // PKG_ZORVA.GET_EMPRESA. Names of other lengths are reachable only in full.
        const QStringList own = name.split(u'.');
        if (own.size() == 2 || own.size() == 3)
            made->byTail[own.size() - 2].emplace(own.mid(1).join(u'.'), routine); // the first by name stays
        // The control characters keep neighbouring fields and routines apart, so that different
        // sets of names do not run together into the same bytes.
        kinds += name.toUtf8() + '\x1f' + routine->columns.join(u',').toUtf8() + '\x1f'
                 + QByteArray::number(routine->argumentCount) + (routine->isRowSource() ? "R" : "F");
        for (const ParamMode m : routine->modes)
            kinds += char('0' + int(m));
        // A statement that calls a row expression holds the expression itself.
        if (const auto& row = routine->rowExpression)
            kinds += '\x1f' + row->table.toUtf8() + '\x1f' + row->key.toUtf8() + '\x1f' + row->expression.toUtf8();
        kinds += '\x1e';
    }
    // The fixed seed lets equal descriptions in two registries hash alike. The length is mixed
    // into the top 16 bits, so two descriptions must also agree there to give the same
    // fingerprint.
    made->fingerprint = qHash(kinds, 0) ^ (quint64(kinds.size()) << 48);
    tails_.store(made);
    return made;
}

quint64 RoutineRegistry::fingerprint() const
{
    return tails()->fingerprint;
}

std::shared_ptr<const Routine> RoutineRegistry::resolve(const QStringList& rawParts) const
{
    QStringList parts;
    for (const QString& p : rawParts)
        parts << canonical(p);
    if (parts.isEmpty() || parts.size() > 3)
        return nullptr;
    const QString joined = parts.join(u'.');
    // An exact name wins over a tail: a two-part reference is tried as SCHEMA.NAME before it is
    // taken as PKG.NAME in some schema.
    if (auto exact = find(joined))
        return exact;
    if (parts.size() == 3)
        return nullptr;
    // One part looks in byTail[0], two parts in byTail[1], matching how tails() files them.
    const auto& byTail = tails()->byTail[parts.size() - 1];
    const auto it = byTail.find(joined);
    return it == byTail.end() ? nullptr : it->second;
}

QStringList RoutineRegistry::names() const
{
    std::map<QString, std::shared_ptr<const Routine>> all;
    collect(all);
    QStringList out;
    for (const auto& entry : all)
        out << entry.first;
    return out;
}

quint64 RoutineRegistry::version() const
{
    // Neither number ever goes down, so a change on either side always changes the sum.
    return version_ + (fallback_ ? fallback_->version() : 0);
}

} // namespace zorva::db
