#pragma once
// A workbook to export: sheets of typed cells under column titles, and the two file formats it is
// written in: XLSX and the legacy binary XLS of Excel 97-2003. Display formats are Excel format
// codes ("#,##0.00", "dd/mm/yyyy"), the same in both formats.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <variant>
#include <vector>

namespace zorva::office {

enum class CellType { Empty, Text, Number, Date, Boolean };

struct Cell {
    // Alternatives in the order of CellType, so that type() is the alternative's index.
    using Value = std::variant<std::monostate, QString, double, QDateTime, bool>;

    Value value;
    // Display format of a number or date; empty: the column's. Without either, numbers show as
    // "General" and dates as "dd/mm/yyyy", followed by " hh:mm:ss" when the time is not midnight.
    QString format;

    CellType type() const { return static_cast<CellType>(value.index()); }

    static Cell empty() { return {}; }
    static Cell text(const QString& s) { return {Value(std::in_place_type<QString>, s), {}}; }
    static Cell number(double n, const QString& format = {}) { return {Value(std::in_place_type<double>, n), format}; }
    static Cell date(const QDateTime& d, const QString& format = {}) { return {Value(std::in_place_type<QDateTime>, d), format}; }
    static Cell boolean(bool b) { return {Value(std::in_place_type<bool>, b), {}}; }
};

struct Column {
    QString title;
    CellType type = CellType::Text; // how appendRow() reads this column's values
    double width = 0;               // in characters; 0 leaves the format's default width
    QString format;                 // display format of the column's numbers or dates
};

struct Sheet {
    QString name; // empty: "Sheet" followed by the sheet's position from 1
    std::vector<Column> columns; // their titles form the first row when there are any
    std::vector<std::vector<Cell>> rows;

    // Appends a row of values read by their columns' types. A null value gives an empty cell; a value
    // its column's type cannot read (text in a number column) is kept as text rather than lost.
    void appendRow(const QVariantList& values);
};

struct Workbook {
    std::vector<Sheet> sheets;
};

// Both writers replace the file at path in one step: on any failure they throw OfficeError and
// leave whatever was at path untouched. They refuse a workbook without sheets, a sheet name Excel
// refuses (longer than 31 characters, holding one of []:*?/\, starting or ending with an
// apostrophe, or repeated in any case) and a text longer than 32767 characters.
void writeXlsx(const Workbook& workbook, const QString& path);
// XLS also refuses a sheet of more than 65536 rows (column titles included) or 256 columns.
void writeXls(const Workbook& workbook, const QString& path);

} // namespace zorva::office
