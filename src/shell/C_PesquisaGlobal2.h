#pragma once
// The lookup dialogs that wrap the caller's select themselves and search it word by word: the
// user picks a column, an operator and the letter case, types the text, and the dialog writes
// one condition between the query's WHERE and ORDER BY markers with the text as a bound
// parameter. TF_PesquisaGlobal2 is the older of the two (C_PesquisaGlobal5 has the current).
//
//     const QVariant codigo = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
//     if (!codigo.isNull())
//         edit->setText(codigo.toString());
#include "C_PesquisaGlobal.h"

namespace zorva {

enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaPorPalavra : public TF_PesquisaBase {
    Q_OBJECT
public:
    ui::TComboBox* ComboBox1;
    ui::TComboBox* ComboBox2;
    ui::TRadioButton* RadioMaiuscula;
    ui::TRadioButton* RadioMinuscula;
    ui::TRadioButton* RadioIdentico;
    ui::TMenuItem* Localizar1;

    // Title click: the order tail replaced by an ascending order on the column.
    void DBGrid1TitleClick(ui::TColumn& Column);

protected:
    TF_PesquisaPorPalavra(const QString& name, const QString& pesquisar1, const QStringList& operadores);

    // Closes the query and writes its SQL: the caller's select as an inline view, the markers,
    // and the extra lines (an order).
    void escreveSQL(const QString& sql, const QStringList& depois);
    // The search controls for the style: the columns to search in, the defaults chosen (1-based);
    // without `contaRowid` a "ROWID" column is left out of the choice. Returns whether the panel
    // shows.
    bool preparaPesquisa(pgStyle style, int defaultField, int defaultOperator, bool contaRowid);
    // Rewrites the condition between the markers for the typed text and opens the query.
    void pesquisa();
    // Puts the search panel and its button in the window.
    void mostraPainel(ui::TSpeedButton* botao, bool visivel);
};

class TF_PesquisaGlobal2 : public TF_PesquisaPorPalavra {
    Q_OBJECT
public:
    TF_PesquisaGlobal2();

    // The value of column ResultField (1-based) of the row the user chose, Null when cancelled.
    // DefaultField is the column preselected for the search, DefaultOperator the operator
    // ("Contendo" first), both 1-based.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void FormShow();
    void B_PesquisaClick();

    ui::TSpeedButton* B_Pesquisa;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

} // namespace zorva
