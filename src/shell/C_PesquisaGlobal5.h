#pragma once
// The lookup dialog of the current generation, the one behind the code fields' search buttons
// and F3. It wraps the caller's select, may order it by a column, hides a "ROWID" column in the
// grid (ResultField still counts it) and keeps it out of the search columns, and a search with
// exactly one hit chooses that row at once.
//
//     const QVariant codigo = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, {});
#include "C_PesquisaGlobal2.h"

namespace zorva {

class TF_PesquisaGlobal5 : public TF_PesquisaPorPalavra {
    Q_OBJECT
public:
    TF_PesquisaGlobal5();

    // The value of column ResultField (1-based) of the row the user chose, Null when cancelled.
    // DefaultField is the column preselected for the search and DefaultOperator the operator
    // ("Iniciado" first), both 1-based; OrderField, when given, orders the rows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);

    void FormShow();
    void B_LocalizaClick();
    void Word_SearchChange();

    ui::TSpeedButton* B_Localiza;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

} // namespace zorva
