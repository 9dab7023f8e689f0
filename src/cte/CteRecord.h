#pragma once
// The CT-e row ZORVA_FIS.CTE as the console's list dataset writes it: its stored columns, the
// statements of the list's update object, and the one-row observations dataset with its own
// update statement.
#include "platform/db/UpdateSql.h"

#include <QStringList>

namespace zorva {

class CteRecord {
public:
    // Every stored column of ZORVA_FIS.CTE, in the table's order.
    static const QStringList& Colunas();
    // The columns the insert writes: every stored column but those that the release routine, the
    // electronic-document manager, the cancellation dialog and the database maintain (and the
    // observations, which have their own statement). The update writes the same but ORIGEM.
    static QStringList ColunasInsert();
    static QStringList ColunasUpdate();

    // Insert, modify and delete statements of the list dataset (UPD_MainTable). An empty DIFAL
    // form is written as "U" and an empty base-zero flag as 0; rows are found by :OLD_ID_CTE.
    static void SetUpdateStatements(db::UpdateSql& update);

    // Q_Observacoes: always one row for the parameter ID_CTE, the CT-e's observations or, while
    // the CT-e is not stored yet, two single blanks and the id.
    static QStringList ObservacoesSQL();
    // UPD_Observacoes: only the update of the two observation columns; no insert, no delete.
    static void SetObservacoesUpdateStatements(db::UpdateSql& update);
};

} // namespace zorva
