/*
 * Writes one changed row of a dataset to the database. Apply picks the statement for the kind of
 * change, fills its parameters by name from the dataset's current row, runs it and then checks how
 * many rows it touched. The statement text is read afresh at each call, so a swapped statement
 * takes effect with the next row.
 */
#include "UpdateSql.h"

#include "Dataset.h"
#include "DbError.h"
#include "Query.h"
#include "SqlTokenizer.h"

namespace zorva::db {

namespace {

// Statements whose count of touched rows says whether the row was found.
bool countsRows(const QString& sql)
{
    const sql::Tokens tokens = sql::tokenize(sql);
    const size_t first = sql::nextSignificant(tokens, 0);
    if (first >= tokens.size())
        return false;
    const sql::Token& t = tokens[first];
    return t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE") || t.isWord("MERGE");
}

// A boolean is bound as the 64-bit integer 1 or 0; other types pass through as they are.
QVariant bindable(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return QVariant(qint64(value.toBool() ? 1 : 0));
    return value;
}

} // namespace

UpdateSql::UpdateSql(QObject* parent) : QObject(parent) {}

SqlText& UpdateSql::SQL(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Insert: return InsertSQL;
    case UpdateKind::Delete: return DeleteSQL;
    case UpdateKind::Modify: break;
    }
    return ModifySQL;
}

bool UpdateSql::IsNoOp(const QString& sql)
{
    const sql::Tokens tokens = sql::tokenize(sql);
    return sql::nextSignificant(tokens, 0) >= tokens.size();
}

void UpdateSql::Apply(UpdateKind kind, Dataset& dataset)
{
    const QString sql = SQL(kind).Text();
    if (IsNoOp(sql))
        return;
    Query query(dataset.GetConnection(), sql);
    for (const QString& name : query.parameterNames()) {
        // The prefix counts only if the rest names a field. With a field CODE, OLD_CODE takes
        // CODE's old value; without one, it is looked up as a field called OLD_CODE and takes that
        // field's current value.
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)
                         && dataset.FindField(name.mid(4));
        const Field* field = dataset.FindField(old ? name.mid(4) : name);
        if (!field)
            throw DbError(QStringLiteral("Field '%1' not found").arg(name), sql);
        query.bind(name, bindable(old ? field->OldValue() : field->Value()));
    }
    query.exec();
    // Both 0 and 2 touched rows fail here. The statement has already run by then, and nothing in
    // this method undoes it.
    if (countsRows(sql) && query.rowsAffected() != 1)
        throw DbError(QStringLiteral("Update failed"), sql);
}

} // namespace zorva::db
