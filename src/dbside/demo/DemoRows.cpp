#include "DemoRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QStringList>
#include <algorithm>

namespace zorva::dbside {

void insertRow(db::Connection& c, const QString& table, const Values& row)
{
    QStringList columns;
    QStringList markers;
    for (const auto& [column, value] : row) {
        columns << column;
        markers << u':' + column;
    }
    db::Query::run(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, columns.join(QLatin1String(", ")), markers.join(QLatin1String(", "))),
                   row);
}

Values withColumns(Values base, const Values& extra)
{
    for (const auto& [column, value] : extra) {
        const auto same = std::find_if(base.begin(), base.end(), [&column = column](const auto& p) { return p.first == column; });
        if (same != base.end())
            same->second = value;
        else
            base.emplace_back(column, value);
    }
    return base;
}

qint64 nextval(db::Connection& c, const char* sequence)
{
    return db::Query::scalar(c, QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(QLatin1String(sequence))).toLongLong();
}

} // namespace zorva::dbside
