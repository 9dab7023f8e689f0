#pragma once
// Row helpers the demo installation's loaders share.
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

using Values = std::vector<std::pair<QString, QVariant>>;

// INSERT of one row into `table` (Oracle form), the values bound by column name.
void insertRow(db::Connection& c, const QString& table, const Values& row);

// `base` with the columns of `extra` laid over it: a column already there takes the new value,
// any other is added.
Values withColumns(Values base, const Values& extra);

// The next value of a sequence (Oracle form, "ZORVA_FIS.SQ_CTE").
qint64 nextval(db::Connection& c, const char* sequence);

} // namespace zorva::dbside
