#pragma once
// What a grid shows of its columns: a title or a cell text wider than the room its column gives
// it is drawn elided, and the user does not read it whole.
#include "platform/ui/DBGrids.h"

#include <QStringList>

namespace zorva::test {

// The visible columns of the grid whose title or some cell text of its rows does not fit, each as
// "FIELD: text" (empty when every column is read whole).
QStringList cutColumns(const ui::TCustomDBGrid& grid);

} // namespace zorva::test
