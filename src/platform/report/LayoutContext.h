#pragma once
// What an item sees of the printing under way: the data of the row being printed and the time
// the report was generated. The engine points it at the right data for each band.
#include "Items.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <utility>

namespace zorva::report {

class DataSource;

class LayoutContext {
public:
    // Values of the detail data's last row, kept for the footers printed after it.
    using Snapshot = std::map<QString, std::pair<QVariant, QString>>;

    QDateTime printTime;
    // The band's own data; emptyRow makes its fields print empty.
    DataSource* current = nullptr;
    bool emptyRow = false;
    DataSource* main = nullptr;
    const Snapshot* snapshot = nullptr;
    std::function<DataSource*(const QString&)> lookup;

    QVariant value(const FieldRef& ref) const;
    // The shown text of the field, through mask when one is given.
    QString text(const FieldRef& ref, const QString& mask = {}) const;

private:
    DataSource* resolve(const QString& dataset) const;
    const std::pair<QVariant, QString>* kept(DataSource* source, const QString& field) const;
};

} // namespace zorva::report
