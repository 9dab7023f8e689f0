// XLSX through libxlsxwriter.
#include "OfficeError.h"
#include "StagedFile.h"
#include "Workbook.h"
#include "WorkbookLayout.h"

#include <QFile>
#include <QHash>

#include <memory>
#include <xlsxwriter.h>

namespace zorva::office {

namespace {

constexpr layout::Limits xlsxLimits{1048576, 16384};

struct WorkbookFree {
    void operator()(lxw_workbook* w) const { lxw_workbook_free(w); }
};

class XlsxBook {
public:
    explicit XlsxBook(const QString& file)
        : book_(workbook_new(QFile::encodeName(file).constData()))
    {
        if (!book_)
            throw OfficeError(cannotWriteMessage(file, QStringLiteral("sem memória")));
    }

    void addSheet(const Sheet& sheet, const QString& name)
    {
        lxw_worksheet* ws = workbook_add_worksheet(book_.get(), name.toUtf8().constData());
        if (!ws)
            throw OfficeError(QStringLiteral("A planilha \"%1\" não pôde ser criada.").arg(name));
        for (std::size_t c = 0; c < sheet.columns.size(); ++c)
            if (sheet.columns[c].width > 0)
                check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), sheet.columns[c].width, nullptr));
        layout::forEachCell(sheet, [&](int row, int column, const Cell& cell, const QString& format) {
            check(writeCell(ws, lxw_row_t(row), lxw_col_t(column), cell, formatFor(format)));
        });
    }

    // Writes the file; the workbook is freed whatever the outcome.
    void close(const QString& target)
    {
        const lxw_error error = workbook_close(book_.release());
        if (error != LXW_NO_ERROR)
            throw OfficeError(cannotWriteMessage(target, QString::fromUtf8(lxw_strerror(error))));
    }

private:
    static void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            throw OfficeError(QString::fromUtf8(lxw_strerror(error)));
    }

    static lxw_error writeCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t column, const Cell& cell, lxw_format* format)
    {
        switch (cell.type()) {
        case CellType::Text:
            return worksheet_write_string(ws, row, column, std::get<QString>(cell.value).toUtf8().constData(), nullptr);
        case CellType::Number:
            return worksheet_write_number(ws, row, column, std::get<double>(cell.value), format);
        case CellType::Date:
            return worksheet_write_number(ws, row, column, layout::excelSerial(std::get<QDateTime>(cell.value)), format);
        case CellType::Boolean:
            return worksheet_write_boolean(ws, row, column, std::get<bool>(cell.value), nullptr);
        default:
            return LXW_NO_ERROR;
        }
    }

    // One format object per display format: the workbook keeps every one it is given.
    lxw_format* formatFor(const QString& numberFormat)
    {
        if (numberFormat.isEmpty())
            return nullptr;
        lxw_format*& format = formats_[numberFormat];
        if (!format) {
            format = workbook_add_format(book_.get());
            format_set_num_format(format, numberFormat.toUtf8().constData());
        }
        return format;
    }

    std::unique_ptr<lxw_workbook, WorkbookFree> book_;
    QHash<QString, lxw_format*> formats_;
};

} // namespace

void writeXlsx(const Workbook& workbook, const QString& path)
{
    layout::check(workbook, xlsxLimits);
    StagedFile file(path);
    XlsxBook book(file.path());
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
        book.addSheet(workbook.sheets[i], layout::sheetName(workbook, i));
    book.close(path);
    file.commit();
}

} // namespace zorva::office
