/*
 * Runs a browse screen that owns its query, update object and filter criteria, and supplies the
 * rights query, the record buttons and menu items and the print dispatch that another screen
 * generation also uses. The constructor builds the bar, menu and data objects and wires the
 * events; showing the form loads the rights before opening the query. From then on each open, post
 * and delete reaches Ativa_Desativa_Botoes, which derives the commands' state from the rights and
 * from whether there are records. Filtering works on a copy of the criteria, which comes back only
 * when the dialog is confirmed.
 */
#include "C_EntryGrid5.h"

#include "C_Consult_Form5.h"
#include "C_FiltroGlobal2.h"
#include "U_Listagem5.h"
#include "platform/ui/Interaction.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace zorva {

namespace {

// A right that was never set comes back null and NVL turns it into 0, which means not forbidden.
// Selecting from DUAL gives exactly one row, so the reader needs no test for an empty result.
const QString kSqlDireitos = QStringLiteral(
    "SELECT NVL(zorva.pkg_zorva.get_NO_INSERT,0) NO_INSERT, "
    "NVL(zorva.pkg_zorva.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(zorva.pkg_zorva.get_NO_DELETE,0) NO_DELETE from DUAL");

// Only the value 1 forbids; 0 or any other number leaves the operation allowed.
bool proibido(const db::Dataset& direitos, const QString& coluna)
{
    return direitos.FieldByName(coluna).AsInteger() == 1;
}

// A button the screen hides keeps the state it has.
void enableIfShown(QWidget* button, bool enabled)
{
    // Asks for the button's own hidden state. Using isVisible instead would also skip buttons
    // whose window is not on screen at the moment.
    if (!button->isHidden())
        button->setEnabled(enabled);
}

void follow(ui::TMenuItem* item, const QWidget* button)
{
    item->setEnabled(OwnEnabled(button));
}

} // namespace

// Queries the database on each call through a temporary dataset, so a change of rights is seen the
// next time a screen asks. The results are positional: their order must match the fields of
// DireitosUsuario.
DireitosUsuario LeDireitosUsuario()
{
    db::Dataset consulta;
    consulta.SetDatabaseName(QStringLiteral("Data_Base"));
    consulta.SQL.SetText(kSqlDireitos);
    consulta.Open();
    return {proibido(consulta, QStringLiteral("NO_INSERT")), proibido(consulta, QStringLiteral("NO_UPDATE")),
            proibido(consulta, QStringLiteral("NO_DELETE"))};
}

// Prints the first grid that is set, in the order of the parameters, and does nothing when all
// three are null. The plain grid's printing routine is passed in because the screen generations
// use different ones.
void ImprimeGradeDaTela(const QString& titulo, ui::TDBGrid* Grid, ui::TcxGrid* cxGridTV,
                        ui::TcxGrid* cxGridBandTV, TImprimeGrade imprimeGrade)
{
    if (Grid)
        imprimeGrade(Grid, titulo);
    else if (cxGridTV)
        ImprimeGrid(cxGridTV, titulo, tgTableView);
    else if (cxGridBandTV)
        ImprimeGrid(cxGridBandTV, titulo, tgBandedView);
}

// The braces matter: a braced list is evaluated from left to right, so the buttons are added to
// the bar in this order. Callers unpack the result with std::tie in the same order.
std::tuple<ui::TSpeedButton*, ui::TSpeedButton*, ui::TSpeedButton*> AddBotoesRegistro(ui::TToolBar& bar)
{
    return {AddToolButton(bar, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                          QStringLiteral("Cria um novo registro")),
            AddToolButton(bar, QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                          QStringLiteral("Altera o registro corrente")),
            AddToolButton(bar, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                          QStringLiteral("Exclui o registro corrente"))};
}

// Relies on the same left-to-right evaluation for the order of the menu. The shortcuts are Insert,
// Alt+Enter and Ctrl+Delete.
std::tuple<ui::TMenuItem*, ui::TMenuItem*, ui::TMenuItem*> AddItensRegistro(ui::TPopupMenu& menu)
{
    return {menu.addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), Qt::Key_Insert),
            menu.addItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"), Qt::ALT | Qt::Key_Return),
            menu.addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), Qt::CTRL | Qt::Key_Delete)};
}

TF_EntryGrid5::TF_EntryGrid5(QWidget* owner, const QString& name) : ui::TForm(owner, name)
{
    setCaption(QStringLiteral("EntryGrid5"));
    SetFormFrame(*this, FormBorder::Sizeable, true, true);
    // The panel must exist first, as the tool bar is built inside it rather than directly on the
    // form.
    Template_Panel1 = new ui::TPanel(this, QStringLiteral("Template_Panel1"));
    Template_Panel1->setFrameStyle(QFrame::NoFrame);
    FormColumn(*this).addWidget(Template_Panel1);
    static_cast<ToolBarFrame&>(*this) = BuildToolBar(*Template_Panel1);
    buildToolBar();
    buildMenu();

    // The form is the owner of the data objects, so they are destroyed with it and need no delete
    // of their own.
    MainTable = new db::Dataset(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->SetDatabaseName(QStringLiteral("Data_Base"));
    UPD_MainTable = new db::UpdateSql(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    // With cached updates a post or delete changes only the local cache until the updates are
    // applied, which this class does not do itself; the update object supplies the statements for
    // that. Its SQL is not set here, so an editing descendant has to provide it.
    MainTable->SetCachedUpdates(true);
    MainTable->SetUpdateObject(UPD_MainTable);
    DS_MainTable = new db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->SetDataSet(MainTable);
    // A descendant that assigns its own handler to one of these events replaces the refresh of the
    // commands and should call the matching method from its handler.
    MainTable->AfterOpen = [this](db::Dataset& ds) { MainTableAfterOpen(ds); };
    MainTable->AfterPost = [this](db::Dataset& ds) { MainTableAfterPost(ds); };
    MainTable->AfterDelete = [this](db::Dataset& ds) { MainTableAfterDelete(ds); };
    Q_Criterio_Filtro2 = CriaTabelaCriterio(this, QStringLiteral("Q_Criterio_Filtro2"));

    // Comes after the bar and the menu because the captions are tied to the names given to those
    // buttons and items.
    buildTranslations();
    OnShow = ui::handler(this, &TF_EntryGrid5::FormShow);
    OnClose = [this](QObject* sender, ui::TCloseAction& action) { FormClose(sender, action); };
    OnDestroy = ui::handler(this, &TF_EntryGrid5::FormDestroy);
    OnKeyPress = [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); };
    FormCreate(this);
}

void TF_EntryGrid5::buildToolBar()
{
    std::tie(B_Novo, B_Altera, B_Exclui) = AddBotoesRegistro(*ToolBar1);
    Template_Separator1 = ToolBar1->addDivider(QStringLiteral("Template_Separator1"));
    B_Localiza = AddToolButton(*ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                               QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal = AddToolButton(*ToolBar1, QStringLiteral("B_Pesquisa_Principal"),
                                         QStringLiteral("&Pesquisa"), QStringLiteral("Localiza um registro"));
    // Hidden by default and without a handler here; a screen that wants it shows it and binds its
    // click.
    B_Pesquisa_Principal->hide();
    B_Filtro = AddToolButton(*ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                             QStringLiteral("Filtra os dados"));
    Template_Separator2 = ToolBar1->addDivider(QStringLiteral("Template_Separator2"));
    B_Print = AddToolButton(*ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprime relatório de conferência"));
    Template_Separator3 = ToolBar1->addDivider(QStringLiteral("Template_Separator3"));
    B_Sair = AddToolButton(*ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"));

    // B_Novo is left unbound for the descendant, which knows which editor to open.
    B_Altera->OnClick = ui::handler(this, &TF_EntryGrid5::B_AlteraClick);
    B_Exclui->OnClick = ui::handler(this, &TF_EntryGrid5::B_ExcluiClick);
    B_Localiza->OnClick = ui::handler(this, &TF_EntryGrid5::B_LocalizaClick);
    B_Filtro->OnClick = ui::handler(this, &TF_EntryGrid5::B_FiltroClick);
    B_Print->OnClick = ui::handler(this, &TF_EntryGrid5::B_PrintClick);
    B_Sair->OnClick = ui::handler(this, &TF_EntryGrid5::B_SairClick);
}

void TF_EntryGrid5::buildMenu()
{
    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    std::tie(Novo1, Altera1, Exclui1) = AddItensRegistro(*PopupMenu1);
    N1 = PopupMenu1->addLine(QStringLiteral("N1"));
    Filtro1 = PopupMenu1->addItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), Qt::CTRL | Qt::Key_F);
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                   Qt::CTRL | Qt::Key_P);
    N2 = PopupMenu1->addLine(QStringLiteral("N2"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), Qt::ALT | Qt::Key_F4);
    PopupMenu1->attachTo(this);

    Novo1->OnClick = ui::handler(this, &TF_EntryGrid5::Novo1Click);
    Altera1->OnClick = ui::handler(this, &TF_EntryGrid5::Altera1Click);
    Exclui1->OnClick = ui::handler(this, &TF_EntryGrid5::Exclui1Click);
    Filtro1->OnClick = ui::handler(this, &TF_EntryGrid5::Filtro1Click);
    Imprime1->OnClick = ui::handler(this, &TF_EntryGrid5::Imprime1Click);
    Sair1->OnClick = ui::handler(this, &TF_EntryGrid5::Sair1Click);
}

void TF_EntryGrid5::buildTranslations()
{
    siLang_F_EntryGrid5 = new ui::LanguageTable(this, QStringLiteral("siLang_F_EntryGrid5"));
    ui::LanguageTable& lang = *siLang_F_EntryGrid5;
    // Registers the same texts for a button and its menu item, so the two captions cannot drift
    // apart in any language. The names must match those used when the controls were built.
    const auto both = [&lang](const char* button, const char* item, const ui::LanguageTable::Texts& texts) {
        lang.addCaption(QLatin1String(button), texts);
        lang.addCaption(QLatin1String(item), texts);
    };
    both("B_Novo", "Novo1", {"&Novo", "&Nuevo", "&New"});
    both("B_Altera", "Altera1", {"&Altera", "&Edita", "&Edit"});
    both("B_Exclui", "Exclui1", {"&Exclui", "&Borra", "&Delete"});
    lang.addCaption(QStringLiteral("B_Localiza"), {"&Localiza", "En&contra", "&Find"});
    both("B_Filtro", "Filtro1", {"&Filtro", "&Filtro", "&Filter"});
    both("B_Print", "Imprime1", {"&Imprime", "&Imprime", "&Print"});
    both("B_Sair", "Sair1", {"&Sair", "&Salir", "E&xit"});
    lang.addCaption(QStringLiteral("B_Pesquisa_Principal"), {"&Pesquisa", "", ""});
    // Not a caption: B_PrintClick reads it by this key as the start of the report title.
    lang.addString(QStringLiteral("IDS_0"), {"Listagem ", "Listado", "Report"});
    lang.Translate();
}

void TF_EntryGrid5::FormCreate(QObject*) {}

void TF_EntryGrid5::FormShow(QObject*)
{
    Q_Criterio_Filtro2->Open();
    ui::ProcessMessages();
    // Must come before Open, because opening fires MainTableAfterOpen, which already sets the
    // commands from these rights. With the two swapped, the buttons would first be set from old
    // values.
    direitos = LeDireitosUsuario();
    MainTable->Open();
    // Sets the commands even if Open did not fire the event.
    Ativa_Desativa_Botoes();
}

// Only the criteria table is closed here; MainTable stays open until the form is destroyed.
void TF_EntryGrid5::FormClose(QObject*, ui::TCloseAction&)
{
    Q_Criterio_Filtro2->Close();
}

// No null test is needed, as the constructor always creates MainTable.
void TF_EntryGrid5::FormDestroy(QObject*)
{
    MainTable->Close();
}

void TF_EntryGrid5::FormKeyPress(QObject*, QChar& Key)
{
    applyEnterRule(Key, ui::EnterRule::NextSkipGrids);
}

void TF_EntryGrid5::B_AlteraClick(QObject*) {}

void TF_EntryGrid5::B_ExcluiClick(QObject*) {}

void TF_EntryGrid5::B_LocalizaClick(QObject*)
{
    setActiveControl(nullptr);
}

void TF_EntryGrid5::B_FiltroClick(QObject*)
{
    F_FiltroGlobal2 = new TF_FiltroGlobal2(this);
    // Holds a reference to the dialog pointer, so it can both free the dialog and null the
    // pointer, also when the filter throws.
    struct Libera {
        TF_FiltroGlobal2*& dialogo;
        ~Libera()
        {
            dialogo->Free();
            dialogo = nullptr;
        }
    } libera{F_FiltroGlobal2};
    // The dialog edits its own copy of the criteria. Copying back only on OK means a cancelled
    // dialog leaves the previous criteria as they were for the next time.
    CopiaCriterios(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->OK)
        CopiaCriterios(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick(QObject*)
{
    // The lambda adds the grid kind that ImprimeGrid wants, fitting it to the two-argument routine
    // ImprimeGradeDaTela expects.
    ImprimeGradeDaTela(siLang_F_EntryGrid5->GetText(QStringLiteral("IDS_0")) + Caption(), Grid, cxGridTV,
                       cxGridBandTV, [](ui::TCustomDBGrid* grade, const QString& titulo) {
                           ImprimeGrid(grade, titulo, tgDBGrid);
                       });
}

void TF_EntryGrid5::B_SairClick(QObject*)
{
    Close();
}

// Goes through the button so that a handler assigned there by a descendant also serves the menu
// and its shortcut.
void TF_EntryGrid5::Novo1Click(QObject*)
{
    B_Novo->Click();
}

void TF_EntryGrid5::Altera1Click(QObject*)
{
    B_Altera->Click();
}

void TF_EntryGrid5::Exclui1Click(QObject*)
{
    B_Exclui->Click();
}

void TF_EntryGrid5::Filtro1Click(QObject*)
{
    B_Filtro->Click();
}

void TF_EntryGrid5::Imprime1Click(QObject*)
{
    B_Print->Click();
}

void TF_EntryGrid5::Sair1Click(QObject*)
{
    B_Sair->Click();
}

void TF_EntryGrid5::MainTableAfterOpen(db::Dataset&)
{
    Ativa_Desativa_Botoes();
}

// Posting the first record into an empty list is what makes the edit, delete and print commands
// available.
void TF_EntryGrid5::MainTableAfterPost(db::Dataset&)
{
    Ativa_Desativa_Botoes();
}

// Deleting the last record turns those commands off again.
void TF_EntryGrid5::MainTableAfterDelete(db::Dataset&)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::CliqueTitulo(ui::TColumn& Column)
{
    SortByTitleClick(Column, WhereMarkerRule::WithoutWhereMarker);
}

// Takes the current direction from the arrow in the grid's header, not from the SQL. A click on
// column 2 while it shows an ascending arrow sorts DESC; a click on any other column, or with no
// arrow shown, sorts ASC.
void TF_EntryGrid5::CliqueTituloCxGrid(ui::TCustomDBGrid& pGrid, ui::TColumn& Column)
{
    ui::WaitCursor wait;
    // The name and index are copied first, so nothing after the new sort depends on Column.
    const QString campo = Column.FieldName();
    const int coluna = Column.Index();
    QHeaderView* titulos = pGrid.horizontalHeader();
    const bool crescente = titulos->isSortIndicatorShown() && titulos->sortIndicatorSection() == coluna
                           && titulos->sortIndicatorOrder() == Qt::AscendingOrder;
    if (db::Dataset* consulta = pGrid.DataSet())
        SortQueryByColumn(*consulta, campo, WhereMarkerRule::WithoutWhereMarker,
                          crescente ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // The arrow moves only after the query was sorted; if the sort throws, the header keeps
    // showing the previous order.
    titulos->setSortIndicatorShown(true);
    titulos->setSortIndicator(coluna, crescente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// With three records and deletion forbidden, new, edit and print follow their own rules while
// delete is off; with an open but empty query only new can be on. The update right is not tested,
// because the record editor opens read-only without it.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!direitos.NO_Insert);
    // IsEmpty is asked only of an open query; a closed one counts as having no records.
    const bool temRegistros = MainTable->Active() && !MainTable->IsEmpty();
    enableIfShown(B_Altera, temRegistros);
    enableIfShown(B_Print, temRegistros);
    enableIfShown(B_Exclui, temRegistros && !direitos.NO_Delete);
    // Runs after the buttons are set, since each item copies its button. The item of a hidden
    // button thus takes whatever state that button kept.
    follow(Novo1, B_Novo);
    follow(Altera1, B_Altera);
    follow(Exclui1, B_Exclui);
    follow(Imprime1, B_Print);
}

} // namespace zorva
