#pragma once
// A dataset without a statement: fields are declared with AddField, rows live only in memory,
// and every post and delete is final at once (nothing is ever pending). Text fields are cut to
// their declared size.
#include "Dataset.h"

namespace zorva::db {

class MemDataset : public Dataset {
    Q_OBJECT
public:
    explicit MemDataset(QObject* parent = nullptr);

    // Opens the dataset empty with the declared fields.
    void CreateDataSet();
    // Removes every row, keeping the dataset open.
    void EmptyTable();
};

} // namespace zorva::db
