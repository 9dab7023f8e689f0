#pragma once
// The lookup dialogs: a modal grid over a query chosen by the caller, with an optional search
// panel, handing back one column of the chosen row. Three generations live from the library's
// load to its unload, one instance each (F_PesquisaGlobal5, F_PesquisaGlobal2,
// F_PesquisaGlobal), and every caller reuses them. What the user types to search is always a
// bound parameter.
//
// TF_PesquisaGlobal, the oldest: the caller writes the query (comparing with the parameter
// :WordSearch when it searches), sets ResultField and WordSearch, and calls Open.
#include "C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QVariant>

namespace zorva {

// What the lookup generations share: the caption "Pesquisa ", the search panel with its text,
// the tool bar with OK and cancel, the grid over the query, and the keys: Enter in the search
// area searches and moves to the grid, Enter elsewhere ends with OK, Esc cancels, F3 clicks the
// search button.
class TF_PesquisaBase : public ui::TForm {
    Q_OBJECT
public:
    int ResultField = 1;
    bool WordSearch = false;
    ui::TForm* TableForm = nullptr;

    ui::TPanel* Panel1;
    ui::TEdit* Word_Search;
    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;
    ui::TSpeedButton* B_Tabela;
    ui::TDBGrid* DBGrid1;
    db::DataSource* DataSource1;
    db::Dataset* Query;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Pesquisar1;
    ui::TMenuItem* OK1;
    ui::TMenuItem* Cancela1;
    ui::TPopupMenu* PopupMenu2;

    void B_OKClick();
    void B_CancelaClick();
    void Pesquisar1Click();

protected:
    TF_PesquisaBase(const QString& name, const QString& pesquisar1);

    // Where the search controls sit: Enter there searches. The button F3 and the search key click.
    void setAreaPesquisa(QWidget* area, ui::TSpeedButton* botao);
    // The popup of the search area with its one item.
    ui::TMenuItem* criaMenuPesquisa(const QString& item, const QString& legenda, QWidget* dono);
    // Shows the dialog; on OK (with a row) runs aoConfirmar and gives the column ResultField of
    // the current row, else Null. The query is closed afterwards, also on failure.
    QVariant escolhe(const std::function<void()>& aoConfirmar = {});
    // Sizes the dialog to the query it shows: wide enough for every column (their widths fit
    // what they show), within the screen. The show handlers call it once the query is open.
    void ajustaAoConteudo();
    ToolBarFrame barra;

private:
    void FormKeyPress(QChar& Key);
    QWidget* areaPesquisa_ = nullptr;
    ui::TSpeedButton* botaoPesquisa_ = nullptr;
};

class TF_PesquisaGlobal : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal();

    // Shows the caller's query; the column ResultField of the chosen row, or Null.
    QVariant Open();
    // A column (1-based) of the row chosen by the last confirmed Open.
    QVariant GetResults(int index) const;

    void FormShow();
    void B_PesquisaClick();
    void DBGrid1TitleClick(ui::TColumn& Column);

    ui::TSpeedButton* B_Pesquisa;
    ui::TRadioButton* RadioButton1;
    ui::TRadioButton* RadioButton2;
    ui::TRadioButton* RadioButton3;
    ui::TMenuItem* Pesquisar2;

private:
    void atribuiParametro();
    QVariantList Results;
};

// Title click of an older lookup or list: re-sorts the query by the column, toggling between
// ascending and descending on the same column. When the new text cannot be opened the error
// box "Erro no filtro!" shows, the previous text comes back and the action ends silently.
void AlternaOrdemGrid(ui::TCustomDBGrid& Grid, ui::TColumn& Column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;

// The load of the library creates the three lookup dialogs (current generation first); its
// unload frees them in the same order, clearing each global before freeing its dialog.
void CriaPesquisasGlobais();
void LiberaPesquisasGlobais();

} // namespace zorva
