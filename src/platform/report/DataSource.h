#pragma once
// What a report reads its rows from. A report names its data by dataset name; the caller binds a
// DataSource to each name before printing (Report::bind). DatasetSource adapts a db::Dataset;
// RowSource holds rows built in code.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zorva::report {

class DataSource {
public:
    virtual ~DataSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Value and shown text of a field of the current row, the field found by name without regard
    // to case. Both throw ReportError naming the field when there is no such field.
    virtual QVariant value(const QString& field) const = 0;
    virtual QString displayText(const QString& field) const = 0;
    // Reads the rows again before a sub-detail prints them for a new master row.
    virtual void reopen() { first(); }
};

// Rows held in memory: the field names and one list of values per row, in field order.
// Shown text: numbers as FloatToStr or the field's display format, dates as dd/mm/yyyy (with the
// time when it is not midnight), everything else as its text.
class RowSource : public DataSource {
public:
    RowSource(QStringList fields, std::vector<QVariantList> rows = {});

    void append(QVariantList row);
    void setDisplayFormat(const QString& field, const QString& mask);
    int rowCount() const { return int(rows_.size()); }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QString displayText(const QString& field) const override;

private:
    int indexOf(const QString& field) const;

    QStringList fields_;
    QStringList formats_;
    std::vector<QVariantList> rows_;
    int current_ = 0;
};

// The shown text of a value under a display format: numbers through FormatFloat, dates through
// FormatDateTime; an empty mask gives the plain shown text described above; null gives "".
QString formatValue(const QVariant& value, const QString& mask = {});

} // namespace zorva::report
