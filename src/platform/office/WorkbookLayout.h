#pragma once
// What the XLSX and XLS writers share: the checks Excel's limits impose, sheet names, the cells as
// they land on the sheet (column titles first) with their display formats, and Excel's date numbers.
#include "Workbook.h"

#include <functional>

namespace zorva::office::layout {

struct Limits {
    int rows;
    int columns;
};

// Throws OfficeError naming the sheet or cell that Excel would refuse.
void check(const Workbook& workbook, const Limits& limits);

QString sheetName(const Workbook& workbook, std::size_t index);

int rowCount(const Sheet& sheet);    // column titles included
int columnCount(const Sheet& sheet); // the widest of the titles and the rows

using CellVisitor = std::function<void(int row, int column, const Cell& cell, const QString& format)>;
// Visits every non-empty cell in row order, the column titles as row 0 when there are any. The
// format is the one to show a number or date with; empty means Excel's "General".
void forEachCell(const Sheet& sheet, const CellVisitor& visit);

// Days since 1899-12-30 with the time as the fraction: Excel's date number for any date from
// 1900-03-01 on (earlier ones are off by Excel's leap-year 1900).
double excelSerial(const QDateTime& dateTime);

} // namespace zorva::office::layout
