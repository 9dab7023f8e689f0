#pragma once
// The list report of the browse screens: whatever a grid shows, one report column per grid
// column under the column's title, in the page frame of TF_Relatorio_Default5. Columns that do
// not fit a portrait page turn it to landscape; columns that do not fit that either are left
// out.
#include "U_Relatorio_Default5.h"

namespace zorva {

// What a list report is built from. The component pack's table view prints every column, its
// banded view only the visible ones; both right-justify texts and dates as well as numbers.
enum TTipoGrade { tgDBGrid, tgTableView, tgBandedView };

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();

    report::Band& ColumnHeaderBand1;
    report::Band& DetailBand1;

    // Builds the columns from the grid's columns (hidden ones too, except in a banded view), in
    // the grid's order. Without a grid, or a grid without dataset, the report has no columns.
    void CriaRelatorio(ui::TCustomDBGrid* Grid, TTipoGrade tipo = tgDBGrid);
};

extern TF_Listagem5* F_Listagem5;

// The print command of a browse screen: builds the list of the grid into F_Listagem5 under the
// title, shows it in the preview and frees it.
void ImprimeGrid(ui::TCustomDBGrid* grid, const QString& titulo, TTipoGrade tipo = tgDBGrid);

} // namespace zorva
