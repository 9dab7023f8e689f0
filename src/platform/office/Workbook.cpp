#include "Workbook.h"

#include "OfficeError.h"
#include "WorkbookLayout.h"

#include <QSet>

#include <cmath>

namespace zorva::office {

namespace {

Cell dateCell(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return Cell::date(v.toDate().startOfDay());
    const QDateTime d = v.toDateTime();
    return d.isValid() ? Cell::date(d) : Cell::text(v.toString());
}

Cell numberCell(const QVariant& v, bool asBoolean)
{
    if (v.typeId() == QMetaType::Bool)
        return asBoolean ? Cell::boolean(v.toBool()) : Cell::number(v.toBool() ? 1 : 0);
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (!ok)
        return Cell::text(v.toString());
    return asBoolean ? Cell::boolean(n != 0) : Cell::number(n);
}

Cell cellOf(const QVariant& v, CellType type)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return Cell::empty();
    switch (type) {
    case CellType::Number: return numberCell(v, false);
    case CellType::Boolean: return numberCell(v, true);
    case CellType::Date: return dateCell(v);
    default: return Cell::text(v.toString());
    }
}

} // namespace

void Sheet::appendRow(const QVariantList& values)
{
    std::vector<Cell> row;
    row.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        row.push_back(cellOf(values[i], i < qsizetype(columns.size()) ? columns[i].type : CellType::Text));
    rows.push_back(std::move(row));
}

namespace layout {

namespace {

constexpr int maxSheetName = 31;
constexpr int maxText = 32767;

void checkSheetName(const QString& name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    const bool bad = name.size() > maxSheetName || name.startsWith(u'\'') || name.endsWith(u'\'')
        || std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
    if (bad)
        throw OfficeError(QStringLiteral("Nome de planilha inválido: \"%1\".").arg(name));
}

void checkSize(const Sheet& sheet, const QString& name, const Limits& limits)
{
    if (rowCount(sheet) > limits.rows || columnCount(sheet) > limits.columns)
        throw OfficeError(QStringLiteral("A planilha \"%1\" passa do limite do formato: %2 linhas e %3 colunas.")
                              .arg(name).arg(limits.rows).arg(limits.columns));
}

void checkTexts(const Sheet& sheet, const QString& name)
{
    forEachCell(sheet, [&](int row, int column, const Cell& cell, const QString&) {
        if (cell.type() == CellType::Text && std::get<QString>(cell.value).size() > maxText)
            throw OfficeError(QStringLiteral("O texto da linha %1, coluna %2 da planilha \"%3\" passa de %4 caracteres.")
                                  .arg(row + 1).arg(column + 1).arg(name).arg(maxText));
    });
}

} // namespace

void check(const Workbook& workbook, const Limits& limits)
{
    if (workbook.sheets.empty())
        throw OfficeError(QStringLiteral("A pasta de trabalho não tem planilhas."));
    QSet<QString> seen;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const QString name = sheetName(workbook, i);
        checkSheetName(name);
        if (seen.contains(name.toLower()))
            throw OfficeError(QStringLiteral("Nome de planilha repetido: \"%1\".").arg(name));
        seen.insert(name.toLower());
        checkSize(workbook.sheets[i], name, limits);
        checkTexts(workbook.sheets[i], name);
    }
}

QString sheetName(const Workbook& workbook, std::size_t index)
{
    const QString& name = workbook.sheets[index].name;
    return name.isEmpty() ? QStringLiteral("Sheet%1").arg(index + 1) : name;
}

int rowCount(const Sheet& sheet)
{
    return int(sheet.rows.size()) + (sheet.columns.empty() ? 0 : 1);
}

int columnCount(const Sheet& sheet)
{
    std::size_t n = sheet.columns.size();
    for (const auto& row : sheet.rows)
        n = std::max(n, row.size());
    return int(n);
}

namespace {

QString defaultFormat(const Cell& cell)
{
    if (cell.type() != CellType::Date)
        return {};
    return std::get<QDateTime>(cell.value).time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                                 : QStringLiteral("dd/mm/yyyy hh:mm:ss");
}

QString formatOf(const Sheet& sheet, std::size_t column, const Cell& cell)
{
    if (cell.type() != CellType::Number && cell.type() != CellType::Date)
        return {};
    if (!cell.format.isEmpty())
        return cell.format;
    if (column < sheet.columns.size() && !sheet.columns[column].format.isEmpty())
        return sheet.columns[column].format;
    return defaultFormat(cell);
}

// Cells Excel has no value for (an invalid date, an infinite number) are left blank rather than
// written as something Excel would refuse to open; an empty text is a blank cell in Excel too.
bool isBlank(const Cell& cell)
{
    switch (cell.type()) {
    case CellType::Empty: return true;
    case CellType::Text: return std::get<QString>(cell.value).isEmpty();
    case CellType::Number: return !std::isfinite(std::get<double>(cell.value));
    case CellType::Date: return !std::get<QDateTime>(cell.value).isValid();
    default: return false;
    }
}

} // namespace

void forEachCell(const Sheet& sheet, const CellVisitor& visit)
{
    int row = 0;
    if (!sheet.columns.empty()) {
        for (std::size_t c = 0; c < sheet.columns.size(); ++c)
            if (!sheet.columns[c].title.isEmpty())
                visit(row, int(c), Cell::text(sheet.columns[c].title), {});
        ++row;
    }
    for (const auto& cells : sheet.rows) {
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (!isBlank(cells[c]))
                visit(row, int(c), cells[c], formatOf(sheet, c, cells[c]));
        ++row;
    }
}

double excelSerial(const QDateTime& dateTime)
{
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    return double(dateTime.date().toJulianDay() - epoch) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace layout

} // namespace zorva::office
