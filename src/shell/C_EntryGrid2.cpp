/*
 * Drives a browse list by rewriting its query as text. Showing the screen records the filtered
 * query's SQL as the base, reads the user's rights and opens the main query. Each filter starts
 * again from that base and feeds the remembered criterion, order and extra condition to the
 * dialog, while a title click replaces just the sorting tail of the current text and leaves the
 * column behind for the next filter. The descendant must therefore have set its queries before the
 * screen is shown. Menu items press the matching tool button, so the button's handler serves both.
 */
#include "C_EntryGrid2.h"

#include "C_Consult_Form5.h"
#include "C_FiltroGlobal.h"
#include "C_FiltroGlobal2.h"
#include "U_Listagem.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

// The trailing comment is part of the text searched for on the next title click, so the string
// written and the string looked for must stay identical.
const QString kOrdemCrescente = QStringLiteral(" ASC /* ORDER ASC */");
const QString kOrdemDecrescente = QStringLiteral(" DESC /* ORDER DESC */");

// The older browse screen whose filtered query this is, if any.
TF_EntryGrid2* telaQueFiltra(db::Dataset& consulta)
{
    // The nearest enclosing screen decides: if the query is not the one it filters, the search
    // ends there and does not go on to outer screens. A query with no such screen among its owners
    // gives null.
    for (QObject* dono = consulta.parent(); dono; dono = dono->parent())
        if (auto* tela = qobject_cast<TF_EntryGrid2*>(dono))
            return tela->MainTableFiltro == &consulta ? tela : nullptr;
    return nullptr;
}

// Re-sorts the query by the column: the text from the ORDER BY marker on is replaced (a text
// without the marker is wrapped as an inline view first). With `alterna` the direction is the
// opposite of an ascending order on the same column, ascending otherwise.
void ordenaPorColuna(db::Dataset& consulta, const QString& campo, bool alterna)
{
    ui::WaitCursor espera;
    const QString coluna = IdentificadorSQL(campo);
    QString texto = consulta.SQL.Text();
    QString direcao;
    // Must look at the text before the old order is cut off below. For a column NOME the first
    // click finds no ascending order and writes ASC, the second finds it and writes DESC, the
    // third finds only DESC and writes ASC again. Without alterna no direction is written, which
    // SQL takes as ascending.
    if (alterna)
        direcao = texto.contains(QStringLiteral("ORDER BY ") + coluna + kOrdemCrescente) ? kOrdemDecrescente
                                                                                        : kOrdemCrescente;
    // The marker is written back along with the new order, so the wrapping as an inline view
    // happens at most once; later sorts find the marker and cut there.
    const int marca = texto.indexOf(kClausulaOrderBy);
    texto = marca >= 0 ? texto.left(marca) : QStringLiteral("SELECT * FROM (") + texto + QStringLiteral(") X");
    consulta.SQL.SetText(texto);
    consulta.SQL.Add(kClausulaOrderBy);
    consulta.SQL.Add(QStringLiteral("ORDER BY ") + coluna + direcao);
    consulta.Open();
    // Only the column is remembered, not its direction, and only when this query is the one its
    // screen filters.
    if (TF_EntryGrid2* tela = telaQueFiltra(consulta))
        tela->ULTIMO_ORDER_BY_Filtro = coluna;
}

} // namespace

// A grid without a dataset is ignored.
void OrdenaGridPorColuna(ui::TCustomDBGrid& Grid, ui::TColumn& Column)
{
    if (db::Dataset* consulta = Grid.DataSet())
        ordenaPorColuna(*consulta, Column.FieldName(), false);
}

// The descendant's constructor body runs after this one, so MainTable is still null here and
// nothing may touch it before FormShow.
TF_EntryGrid2::TF_EntryGrid2(QWidget* owner, const QString& name) : ui::TForm(owner, name)
{
    setCaption(QStringLiteral("F_EntryGrid2"));
    SetFormFrame(*this, FormBorder::Sizeable, true, true);
    KeyPreview = true;
    // Fills the inherited frame fields, ToolBar1 among them, which buildToolBar then adds its
    // buttons to.
    static_cast<ToolBarFrame&>(*this) = BuildToolBar(*this);
    buildToolBar();
    buildMenu();
    OnShow = ui::handler(this, &TF_EntryGrid2::FormShow);
    OnDestroy = ui::handler(this, &TF_EntryGrid2::FormDestroy);
    OnKeyPress = [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); };
    FormCreate(this);
}

TF_EntryGrid2::~TF_EntryGrid2() = default;

void TF_EntryGrid2::buildToolBar()
{
    std::tie(B_Novo, B_Altera, B_Exclui) = AddBotoesRegistro(*ToolBar1);
    ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Filtro = AddToolButton(*ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                             QStringLiteral("Filtra os dados"));
    B_Print = AddToolButton(*ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprime relatório de conferência"));
    // Nothing in this class enables printing again; a screen that has a grid to list turns it on
    // itself.
    B_Print->setEnabled(false);
    ToolBar1->addDivider(QStringLiteral("ToolButton2"));
    B_Sair = AddToolButton(*ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a tela"));

    // B_Novo gets no handler here; the descendant assigns one.
    B_Altera->OnClick = ui::handler(this, &TF_EntryGrid2::B_AlteraClick);
    B_Exclui->OnClick = ui::handler(this, &TF_EntryGrid2::B_ExcluiClick);
    B_Filtro->OnClick = ui::handler(this, &TF_EntryGrid2::B_FiltroClick);
    B_Print->OnClick = ui::handler(this, &TF_EntryGrid2::B_PrintClick);
    B_Sair->OnClick = ui::handler(this, &TF_EntryGrid2::B_SairClick);
}

void TF_EntryGrid2::buildMenu()
{
    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    std::tie(Novo1, Altera1, Exclui1) = AddItensRegistro(*PopupMenu1);
    Filtro1 = PopupMenu1->addItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), Qt::CTRL | Qt::Key_F);
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), Qt::CTRL | Qt::Key_P);
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), Qt::ALT | Qt::Key_F4);
    Permisses1 = PopupMenu1->addItem(QStringLiteral("Permisses1"), QStringLiteral("Permissões"));
    PopupMenu1->attachTo(this);

    Novo1->OnClick = ui::handler(this, &TF_EntryGrid2::Novo1Click);
    Altera1->OnClick = ui::handler(this, &TF_EntryGrid2::Altera1Click);
    Exclui1->OnClick = ui::handler(this, &TF_EntryGrid2::Exclui1Click);
    Filtro1->OnClick = ui::handler(this, &TF_EntryGrid2::Filtro1Click);
    Imprime1->OnClick = ui::handler(this, &TF_EntryGrid2::Imprime1Click);
    Sair1->OnClick = ui::handler(this, &TF_EntryGrid2::Sair1Click);
}

// Call it before the screen is shown: FormShow takes the base SQL from the query set at that
// moment. Only the pointer is kept.
void TF_EntryGrid2::SetMaintableFiltro(db::Dataset& Query)
{
    MainTableFiltro = &Query;
}

QString TF_EntryGrid2::GetCriterioFiltro() const
{
    return ULTIMO_CRITERIO_Filtro;
}

QString TF_EntryGrid2::GetSQLPrincipal() const
{
    return SQL_INICIAL_Filtro;
}

void TF_EntryGrid2::FormCreate(QObject*) {}

void TF_EntryGrid2::FormShow(QObject*)
{
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    // Has to be taken before any filter or title click changes the text, because every later
    // filter is built on it.
    SQL_INICIAL_Filtro = MainTableFiltro->SQL.Text();
    ui::ProcessMessages();
    static_cast<DireitosUsuario&>(*this) = LeDireitosUsuario();
    B_Novo->setEnabled(!NO_Insert);
    // Without the update right the button stays usable and only changes its label, since the
    // record can still be viewed.
    B_Altera->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    Novo1->setEnabled(OwnEnabled(B_Novo));
    Altera1->setEnabled(OwnEnabled(B_Altera));
    Exclui1->setEnabled(OwnEnabled(B_Exclui));
    MainTable->Open();
}

// The descendant may never have set MainTable, hence the test.
void TF_EntryGrid2::FormDestroy(QObject*)
{
    if (MainTable)
        MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(QObject*, QChar& Key)
{
    applyEnterRule(Key, ui::EnterRule::NextAlways);
}

void TF_EntryGrid2::B_FiltroClick(QObject*)
{
    filtra(false, ULTIMA_CONDICAO_EXTRA);
}

void TF_EntryGrid2::AplicaFiltro(const QString& Condicao)
{
    filtra(true, Condicao);
}

// Shared by the button, which shows the dialog, and AplicaFiltro, which runs it hidden. The
// remembered texts change only when the dialog returns a command different from the current one.
void TF_EntryGrid2::filtra(bool oculto, const QString& condicao)
{
    const QString anterior = MainTableFiltro->SQL.Text();
    F_FiltroGlobal = new TF_FiltroGlobal();
    // Frees the dialog and clears the shared pointer on every way out, including the early return
    // and an exception.
    struct Libera {
        ~Libera()
        {
            F_FiltroGlobal->Free();
            F_FiltroGlobal = nullptr;
        }
    } libera;
    // The base text goes in, not the current one, so a new criterion replaces the previous filter
    // instead of piling up on it.
    F_FiltroGlobal->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    F_FiltroGlobal->MemoWhere->setText(ULTIMO_CRITERIO_Filtro);
    F_FiltroGlobal->CONDICAO_EXTRA = condicao;
    F_FiltroGlobal->setOrdemCommaText(ULTIMO_ORDER_BY_Filtro);
    const QString comando = F_FiltroGlobal->Filtro(*MainTableFiltro, oculto);
    // Both texts end as the SQL lines leave them: only the command itself counts.
    if (comando.trimmed().compare(anterior.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    ULTIMO_CRITERIO_Filtro = F_FiltroGlobal->MemoWhere->Text();
    ULTIMO_ORDER_BY_Filtro = F_FiltroGlobal->OrdemCommaText();
    // In the visible case the condition passed in already is the remembered one.
    if (oculto)
        ULTIMA_CONDICAO_EXTRA = condicao;
    ui::WaitCursor espera;
    // The values are assigned after the text that uses them and before Open, and while the dialog
    // that holds them still exists.
    MainTableFiltro->SQL.SetText(comando);
    MainTableFiltro->GetParams().AssignValues(F_FiltroGlobal->ParametersValues);
    MainTableFiltro->Open();
}

void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica)
{
    MainTable->RefreshRecord(pChaveUnica);
}

void TF_EntryGrid2::B_PrintClick(QObject*)
{
    // ImprimeGridAntigo is used only for a plain Grid; the other two kinds go through the shared
    // printing routine.
    ImprimeGradeDaTela(QStringLiteral("Listagem ") + Caption(), Grid, cxGridTV, cxGridBandTV, ImprimeGridAntigo);
}

void TF_EntryGrid2::B_AlteraClick(QObject*) {}

void TF_EntryGrid2::B_ExcluiClick(QObject*) {}

void TF_EntryGrid2::B_SairClick(QObject*)
{
    Close();
}

void TF_EntryGrid2::Novo1Click(QObject*)
{
    B_Novo->Click();
}

void TF_EntryGrid2::Altera1Click(QObject*)
{
    B_Altera->Click();
}

void TF_EntryGrid2::Exclui1Click(QObject*)
{
    B_Exclui->Click();
}

void TF_EntryGrid2::Filtro1Click(QObject*)
{
    B_Filtro->Click();
}

void TF_EntryGrid2::Imprime1Click(QObject*)
{
    B_Print->Click();
}

void TF_EntryGrid2::Sair1Click(QObject*)
{
    B_Sair->Click();
}

// Sorts the dataset the column's field belongs to, which need not be the filtered query. A column
// without a field does nothing.
void TF_EntryGrid2::OnCliqueTitulo(ui::TColumn& Column)
{
    if (db::Field* campo = Column.Field())
        ordenaPorColuna(campo->DataSet(), Column.FieldName(), true);
}

} // namespace zorva
