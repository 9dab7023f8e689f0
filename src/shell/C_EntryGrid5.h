#pragma once
// The browse screen of the current generation: the list query MainTable under cached updates,
// the standard tool bar (new, alter, delete, locate, filter, print, exit), the user's rights on
// the screen, the criteria remembered between two filter commands, and the re-sorting of the
// list by a click on a grid title. New, alter and delete are the descendant's, through a record
// editor on MainTable; the base only enables the commands.
//
// A descendant sets MainTable's SQL (with the WHERE and ORDER BY markers when the list is to be
// filtered or sorted) and UPD_MainTable's statements, binds B_Novo and its own handlers, points
// Grid (or cxGridTV, cxGridBandTV) at the grid to print, and calls the inherited handlers first.
// Its panels go below the tool bar: FormColumn(*this).addWidget(...).
#include "C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/MemDataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Language.h"
#include "platform/ui/Menus.h"

#include <tuple>

namespace zorva {

class TF_FiltroGlobal2;

// The user's restrictions on the screen being opened; true forbids.
struct DireitosUsuario {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Reads the restrictions from the base schema's package on "Data_Base": each is true exactly
// when the package answers 1. A database error propagates.
DireitosUsuario LeDireitosUsuario();

// Lists a data grid under a title: each generation of browse screens has its own list report.
using TImprimeGrade = void (*)(ui::TCustomDBGrid* grid, const QString& titulo);

// The print command of a browse screen: the list report of the first of the three grids that is
// set, under the title; nothing when none is. A data grid is listed by `imprimeGrade`, the
// component pack's grids by the current list report.
void ImprimeGradeDaTela(const QString& titulo, ui::TDBGrid* Grid, ui::TcxGrid* cxGridTV,
                        ui::TcxGrid* cxGridBandTV, TImprimeGrade imprimeGrade);

// The commands both generations of browse screens open with: new, alter and delete, as
// tool-bar buttons and as pop-up items.
std::tuple<ui::TSpeedButton*, ui::TSpeedButton*, ui::TSpeedButton*> AddBotoesRegistro(ui::TToolBar& bar);
std::tuple<ui::TMenuItem*, ui::TMenuItem*, ui::TMenuItem*> AddItensRegistro(ui::TPopupMenu& menu);

class TF_EntryGrid5 : public ui::TForm, public ToolBarFrame {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* owner = nullptr, const QString& name = QStringLiteral("F_EntryGrid5"));

    ui::TPanel* Template_Panel1;
    ui::TSpeedButton* B_Novo;
    ui::TSpeedButton* B_Altera;
    ui::TSpeedButton* B_Exclui;
    ui::TBevel* Template_Separator1;
    ui::TSpeedButton* B_Localiza;
    ui::TSpeedButton* B_Pesquisa_Principal;
    ui::TSpeedButton* B_Filtro;
    ui::TBevel* Template_Separator2;
    ui::TSpeedButton* B_Print;
    ui::TBevel* Template_Separator3;
    ui::TSpeedButton* B_Sair;

    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Novo1;
    ui::TMenuItem* Altera1;
    ui::TMenuItem* Exclui1;
    ui::TMenuItem* N1;
    ui::TMenuItem* Filtro1;
    ui::TMenuItem* Imprime1;
    ui::TMenuItem* N2;
    ui::TMenuItem* Sair1;

    db::Dataset* MainTable;
    db::DataSource* DS_MainTable;
    db::UpdateSql* UPD_MainTable;
    // The remembered criteria of the filter command: rows only in memory, from show to close.
    db::MemDataset* Q_Criterio_Filtro2;
    ui::LanguageTable* siLang_F_EntryGrid5;

    // The grid the print command lists: the first of the three that is set.
    ui::TDBGrid* Grid = nullptr;
    ui::TcxGrid* cxGridTV = nullptr;
    ui::TcxGrid* cxGridBandTV = nullptr;
    QStringList ReportFields;
    QString Log_Zorva;

    void FormCreate(QObject* Sender);
    // Opens the criteria, reads the rights, opens the list and enables the commands.
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    void FormDestroy(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    // Takes the focus away so that a pending exit check runs before the descendant searches.
    void B_LocalizaClick(QObject* Sender);
    void B_FiltroClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Novo1Click(QObject* Sender);
    void Altera1Click(QObject* Sender);
    void Exclui1Click(QObject* Sender);
    void Filtro1Click(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    void MainTableAfterOpen(db::Dataset& DataSet);
    void MainTableAfterPost(db::Dataset& DataSet);
    void MainTableAfterDelete(db::Dataset& DataSet);

    // Title click of a data grid: sorts the list ascending by the column.
    void CliqueTitulo(ui::TColumn& Column);
    // Title click of the component pack's grid: sorts by the column, descending when the grid
    // shows it sorted ascending, ascending otherwise, and shows the new order on the title.
    void CliqueTituloCxGrid(ui::TCustomDBGrid& pGrid, ui::TColumn& Column);

    // New from the insert right; alter, delete and print from whether the list has rows (alter
    // also without the update right: the editor then opens read-only). Hidden buttons keep
    // their state; the menu items follow their buttons.
    void Ativa_Desativa_Botoes();

private:
    void buildToolBar();
    void buildMenu();
    void buildTranslations();

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    DireitosUsuario direitos;
};

} // namespace zorva
