#pragma once
// A Dataset as report data: rows in the dataset's view order, fields shown with their own
// display formats, memo fields with their whole text. A closed dataset is opened when the report starts reading it; a sub-detail's
// dataset is closed and opened again for each master row, so that its parameters follow the
// master.
#include "DataSource.h"

namespace zorva::db {
class Dataset;
class Field;
}

namespace zorva::report {

class Report;

class DatasetSource : public DataSource {
public:
    explicit DatasetSource(db::Dataset& dataset) : dataset_(dataset) {}

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QString displayText(const QString& field) const override;
    void reopen() override;

private:
    db::Field& field(const QString& name) const;

    db::Dataset& dataset_;
};

// Binds a dataset to a name of the report's layout.
void bindDataset(Report& report, const QString& name, db::Dataset& dataset);

} // namespace zorva::report
