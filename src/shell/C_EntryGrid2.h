#pragma once
// The browse screen of the older generation. The descendant points MainTable at its own query
// in its constructor (and MainTableFiltro at another one when that is the one to filter); the
// base shows the rights on the tool bar, filters with the free-text dialog and remembers the
// criterion, the order and an extra condition as text, and toggles the order of a title click
// between ascending and descending.
#include "C_EntryGrid5.h"
#include "C_Global_Form5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"

namespace zorva {

class TF_EntryGrid2 : public ui::TForm, public ToolBarFrame, public DireitosUsuario {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget* owner = nullptr, const QString& name = QStringLiteral("F_EntryGrid2"));
    ~TF_EntryGrid2() override;

    // The filtered query's SQL when the screen was shown: the unfiltered base.
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    // Comma text of the last order list, or the quoted column of the last title click.
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    // The query that filters and title clicks rewrite; MainTable unless set otherwise.
    db::Dataset* MainTableFiltro = nullptr;
    // The grid the print command lists: the first of the three that is set.
    ui::TDBGrid* Grid = nullptr;
    ui::TcxGrid* cxGridTV = nullptr;
    ui::TcxGrid* cxGridBandTV = nullptr;
    db::Dataset* MainTable = nullptr;
    QStringList ReportFields;
    QString Log_Zorva;

    ui::TSpeedButton* B_Novo;
    ui::TSpeedButton* B_Altera;
    ui::TSpeedButton* B_Exclui;
    ui::TSpeedButton* B_Filtro;
    ui::TSpeedButton* B_Print;
    ui::TSpeedButton* B_Sair;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Novo1;
    ui::TMenuItem* Altera1;
    ui::TMenuItem* Exclui1;
    ui::TMenuItem* Filtro1;
    ui::TMenuItem* Imprime1;
    ui::TMenuItem* Sair1;
    ui::TMenuItem* Permisses1;

    void SetMaintableFiltro(db::Dataset& Query);
    QString GetCriterioFiltro() const;
    QString GetSQLPrincipal() const;
    // Applies the remembered criterion and order plus this condition, without the dialog.
    void AplicaFiltro(const QString& Condicao);
    // Reads MainTable's current row again from the database by its key column.
    void AtualizaValueFields(const QString& pChaveUnica);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    void B_FiltroClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Novo1Click(QObject* Sender);
    void Altera1Click(QObject* Sender);
    void Exclui1Click(QObject* Sender);
    void Filtro1Click(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    // Bind to the grids' title clicks: sorts by the column, ascending, then descending on the
    // next click of the same title.
    void OnCliqueTitulo(ui::TColumn& Column);

private:
    void buildToolBar();
    void buildMenu();
    void filtra(bool oculto, const QString& condicao);
};

// A title click of another screen's grid: sorts its query by the column, always ascending.
void OrdenaGridPorColuna(ui::TCustomDBGrid& Grid, ui::TColumn& Column);

} // namespace zorva
