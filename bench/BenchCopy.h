#pragma once
// Copies of rows for the benchmarks' large databases.
#include "platform/db/Query.h"

#include <QStringList>
#include <functional>
#include <utility>

namespace zorva::bench {

// The columns of `table` and, for each, what a copy selects in its place.
inline std::pair<QStringList, QStringList> copyColumns(db::Connection& c, const QString& table,
                                                       const std::function<QString(const QString&)>& expression)
{
    db::Query columns(c, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    columns.exec();
    QStringList names;
    QStringList values;
    for (int i = 0; i < columns.columnCount(); ++i) {
        names << columns.columnName(i);
        values << expression(names.last());
    }
    return {names, values};
}

} // namespace zorva::bench
