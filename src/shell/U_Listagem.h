#pragma once
// The older list report: the visible columns of a data grid in the older page frame, head
// justified as the column's title and text as the column (numbers to the right).
#include "U_Relatorio_Default.h"

namespace zorva::ui {
class TCustomDBGrid;
}

namespace zorva {

class TF_Listagem : public TF_Relatorio_Default {
public:
    TF_Listagem();

    report::Band& ColumnHeaderBand1;
    report::Band& DetailBand1;

    void CriaRelatorio(ui::TCustomDBGrid* Grid);
};

extern TF_Listagem* F_Listagem;

// The print command of the older browse screens over a data grid.
void ImprimeGridAntigo(ui::TCustomDBGrid* grid, const QString& titulo);

} // namespace zorva
