#include "GridColumns.h"

#include <QHeaderView>
#include <QStyle>

namespace zorva::test {

QStringList cutColumns(const ui::TCustomDBGrid& grid)
{
    // A cell draws its text inside a margin on each side, a title inside the header's.
    const int cellMargins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    const int titleMargins = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &grid);
    const QFontMetrics cells(grid.font());
    const QFontMetrics titles(grid.horizontalHeader()->font());
    QStringList cut;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const ui::TColumn& column = grid.Columns(i);
        if (!column.Visible())
            continue;
        const auto fits = [&](const QFontMetrics& metrics, const QString& text, int margins) {
            return grid.columnWidth(i) >= metrics.horizontalAdvance(text) + margins;
        };
        if (!fits(titles, column.Title(), titleMargins))
            cut << column.FieldName() + QStringLiteral(": ") + column.Title();
        for (int row = 0; row < grid.RowCount(); ++row)
            if (!fits(cells, grid.CellText(row, i), cellMargins))
                cut << column.FieldName() + QStringLiteral(": ") + grid.CellText(row, i);
    }
    return cut;
}

} // namespace zorva::test
