#pragma once
// The statements that write a cached dataset's changes back: one for modified rows, one for
// inserted rows, one for deleted rows. ":FIELD" takes the row's current value of FIELD and
// ":OLD_FIELD" its value as read from the database, so that a row is found by its original key
// even when the key itself was edited. A dataset points at an update object it does not own;
// screens swap statements, or the whole object, at run time.
#include "DatasetSql.h"

#include <QObject>

namespace zorva::db {

class Dataset;

enum class UpdateKind { Modify, Insert, Delete };

class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject* parent = nullptr);

    SqlText ModifySQL;
    SqlText InsertSQL;
    SqlText DeleteSQL;
    SqlText& SQL(UpdateKind kind);

    // Runs the statement of the kind for the dataset's current row. A statement that is empty
    // or holds only comments does nothing: the change stays in memory. An INSERT, UPDATE or
    // DELETE that touches other than exactly one row fails with "Update failed", so that a row
    // changed or removed by someone else is not silently skipped. A parameter that names no
    // field of the dataset fails naming it.
    void Apply(UpdateKind kind, Dataset& dataset);

    // True when the text holds nothing but comments and blanks.
    static bool IsNoOp(const QString& sql);
};

} // namespace zorva::db
