/*
 * Builds and drives the editor window for one payable title, working on the title dataset that the
 * list window owns, so its edits, posts and cancels act on the list's current row. The constructor
 * assembles the tabs and creates helper services for cost split, modalities, instalments,
 * occurrences and attachments. FormShow then reloads each tab for the current title and applies
 * enabling rules in sequence, where a later rule overrides an earlier one. Saving goes through
 * Grava, or through Gravar when the return wizard is in use. A pending invoice removal, held in
 * removeNotas_, is written only with the save. FormClose settles unsaved changes and resets the
 * controls for the next title.
 */
#include "U_Titulo_Pagar_Detalhe.h"

#include "payables/ConsultasPagar.h"
#include "payables/U_Titulo_Pagar.h"

#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

// Points to the editor built last. The constructor sets it, and the destructor clears it only
// while it still points to the dying instance, so destroying an older editor leaves a newer one
// reachable.
TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe = nullptr;

namespace {

using titulo_pagar::Configuracao;
using titulo_pagar::Inteiro;
using titulo_pagar::Valor;

using titulo_pagar::campo;

// Takes widgets of mixed types as QWidget pointers and dereferences each one without a null test,
// so every control passed in must already have been created.
void habilita(std::initializer_list<QWidget*> controles, bool ativo)
{
    for (QWidget* controle : controles)
        controle->setEnabled(ativo);
}

// Window colour when the control is enabled, button face when not.
void corPorEstado(QWidget* controle)
{
    // A widget for which controlOf gives null is skipped and keeps its colour.
    if (auto* c = ui::controlOf(controle))
        c->setColor(controle->isEnabled() ? ui::clWindow : ui::clBtnFace);
}

// Returns the one-letter origin code that drives most of the rules below; the letters and their
// captions are paired in the constructor. It reads the dataset at each call, so a copy taken
// before ORIGEM is changed goes stale.
QString origemDoTitulo(db::Dataset& ds)
{
    return campo(ds, "ORIGEM").AsString();
}

} // namespace

// Keeps a reference to the list for the editor's whole life, because the title dataset and its
// data source belong to it. The order matters: tab sheets first, then their contents, then the
// services that work on them, and last the settings that go over the finished controls.
TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(TF_Titulo_Pagar& lista)
    : TF_DetailGrid2(&lista, QStringLiteral("F_Titulo_Pagar_Detalhe")), lista_(lista)
{
    F_Titulo_Pagar_Detalhe = this;
    setCaption(QStringLiteral("Título Pagar Detalhe"));
    b_parcela = AddToolButton(*ToolBar1, QStringLiteral("b_parcela"), QStringLiteral("G&erar Parcelas"),
                              QStringLiteral("Gera as parcelas do Título"));
    b_parcela->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_parcelaClick);
    B_Grava->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::B_GravaClick);
    B_Novo->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::B_NovoClick);
    OnShow = ui::handler(this, &TF_Titulo_Pagar_Detalhe::FormShow);
    OnClose = [this](QObject* sender, ui::TCloseAction& action) { FormClose(sender, action); };

    pnlCabecalho = new ui::TPanel(this, QStringLiteral("pnlCabecalho"));
    FormColumn(*this).addWidget(pnlCabecalho);
    criaCabecalho(pnlCabecalho);

    PageControl1 = new ui::TPageControl(this, QStringLiteral("PageControl1"));
    FormColumn(*this).addWidget(PageControl1, 1);
    TabSheet1 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Documento"));
    TabSheet2 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Distribuição Financeira"));
    tbFavorecido = new ui::TTabSheet(PageControl1, QStringLiteral("tbFavorecido"), QStringLiteral("Favorecido"));
    TabSheet4 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet4"), QStringLiteral("Modalidade Pagamento"));
    TabSheet3 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet3"), QStringLiteral("Histórico Pagamento"));
    TabSheet5 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet5"), QStringLiteral("Ocorrências"));
    tabAnexos = new ui::TTabSheet(PageControl1, QStringLiteral("tabAnexos"), QStringLiteral("Anexos"));
    TabSheet6 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet6"), QStringLiteral("Nota Entrada"));
    TabSheet7 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet7"), QStringLiteral("Histórico Cancelamento PagFor"));
    tbs_Conversao = new ui::TTabSheet(PageControl1, QStringLiteral("tbs_Conversao"), QStringLiteral("Conversão"));
    tabTitulosAdiantamento = new ui::TTabSheet(PageControl1, QStringLiteral("tabTitulosAdiantamento"),
                                               QStringLiteral("Títulos de Adiantamento"));
    tbHistoricoCancelamentoBaixa = new ui::TTabSheet(PageControl1, QStringLiteral("tbHistoricoCancelamentoBaixa"),
                                                     QStringLiteral("Hist. Cancelamento Baixa"));
    criaDocumento(TabSheet1);
    criaFavorecido(tbFavorecido);
    criaAbasSatelites();
    criaHistoricoPagamento();
    criaVisoes();
    // From here on a page change runs PageControl1Change, which calls the cost and modality
    // services created further down. No page may be switched until those exist.
    PageControl1->OnChange = ui::handler(this, &TF_Titulo_Pagar_Detalhe::PageControl1Change);

    // Ties the pending invoice removal to the base class's commit, for operation 0 only. Gravar
    // runs its own transaction and calls the removal itself.
    OnCommit = [this](int operacao) {
        if (operacao == 0)
            removeNotasNaTransacao();
    };

    nao_gravou = false;
    // The button handlers set up earlier capture only the editor and read these pointers when
    // clicked, which is why the services can be created after the buttons.
    F_Titulo_Pagar_Detalhe_Custo = ServicoTela<CustoTituloPagar>::Cria(this);
    F_Titulo_Pagar_Detalhe_Modalidade = ServicoTela<ModalidadeTituloPagar>::Cria(this);
    F_GerarParcelasContasPagar = ServicoTela<ParcelasTituloPagar>::Cria(this);
    F_Titulo_Pagar_Detalhe_Ocorrencia = ServicoTela<OcorrenciaTituloPagar>::Cria(this);
    F_Titulo_Pagar_Detalhe_Anexos = ServicoTela<AnexosTituloPagar>::Cria(this);
    // The modality list's grid comes with the modality screen: its menu and double click are the
    // tab's commands.
    auto* menuModalidade = new ui::TPopupMenu(TabSheet4, QStringLiteral("PopupModalidade"));
    AdicionaModalidade1 = menuModalidade->addItem(QStringLiteral("AdicionaModalidade1"), QStringLiteral("Ad&iciona"),
                                                  QKeySequence(Qt::Key_Insert));
    ModificaModalidade1 = menuModalidade->addItem(QStringLiteral("ModificaModalidade1"), QStringLiteral("&Modifica"),
                                                  QKeySequence(Qt::Key_Return));
    ExcluiModalidade1 = menuModalidade->addItem(QStringLiteral("ExcluiModalidade1"), QStringLiteral("Excl&ui"),
                                                QKeySequence(Qt::CTRL | Qt::Key_Delete));
    AdicionaModalidade1->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_adicionaModalidadeClick);
    ModificaModalidade1->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_modificaModalidadeClick);
    ExcluiModalidade1->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_excluiModalidadeClick);
    // The grid is looked up by object name, so the name here and the one given by the modality
    // service must match. If none is found, the menu stays unattached and the buttons are the only
    // way in.
    if (auto* grade = TabSheet4->findChild<ui::TDBGrid*>(QStringLiteral("DBGridModalidade"))) {
        menuModalidade->attachTo(grade);
        // A double click does not pass through the button, so the button's enabled state is tested
        // here; otherwise a locked title's modality could be opened for change.
        grade->OnDblClick = [this](QObject* sender) {
            if (b_modificaModalidade->isEnabled())
                b_modificaModalidadeClick(sender);
        };
    }

    // Captions and codes are parallel lists: entry i of one belongs to entry i of the other, so an
    // origin has to be added to both at the same place.
    QStringList origens = {QStringLiteral("Notas de Entradas"), QStringLiteral("Contratos"), QStringLiteral("Adiantamento"),
                           QStringLiteral("Outras Despesas"), QStringLiteral("Previsões")};
    QStringList codigos = {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("D"),
                           QStringLiteral("P")};
    // The optional entry shifts those after it. With the setting on, "O" is at index 6 and "L" at
    // 7; with it off they are at 5 and 6. That is why the code finds positions through
    // PosicaoOrigem and not by fixed numbers.
    if (Configuracao(QStringLiteral("utiliza_academico")) == 1) {
        origens << QStringLiteral("Acadêmico");
        codigos << QStringLiteral("C");
    }
    origens << QStringLiteral("Conversão") << QStringLiteral("Folha Pagamento");
    codigos << QStringLiteral("O") << QStringLiteral("L");
    RG_Origem->setItems(origens);
    RG_Origem->setValues(codigos);
    // An advance cannot be picked by hand as an origin. FormShow and FormClose disable the entry
    // again, since FormClose enables the whole group.
    RG_Origem->setItemEnabled(PosicaoOrigem(QStringLiteral("A")), false);
    // Every list of the editor shows its columns as wide as their titles and texts.
    for (ui::TDBGrid* grade : findChildren<ui::TDBGrid*>())
        grade->setFitColumnsToContent(true);
    resize(820, 640);
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe()
{
    if (F_Titulo_Pagar_Detalhe == this)
        F_Titulo_Pagar_Detalhe = nullptr;
}

// Fills the satellite tabs and wires their buttons to the services. Each cria method must run
// before its buttons get their handlers, because it is the one that creates them.
void TF_Titulo_Pagar_Detalhe::criaAbasSatelites()
{
    criaCusto();
    b_adiciona->OnClick = [this](QObject*) { F_Titulo_Pagar_Detalhe_Custo->Adiciona(); };
    b_modifica->OnClick = [this](QObject*) { F_Titulo_Pagar_Detalhe_Custo->Modifica(); };
    b_exclui->OnClick = [this](QObject*) { F_Titulo_Pagar_Detalhe_Custo->Exclui(); };

    // The modality list (added by the modalities' editor) goes above this row.
    auto* colunaModalidade = new QVBoxLayout(TabSheet4);
    auto* modalidade = new QHBoxLayout;
    colunaModalidade->addLayout(modalidade);
    // Bound to the list's title data source, so this field edits the title itself and not a
    // modality row.
    auto* valorCarteira = CampoDados(TabSheet4, QStringLiteral("DBEdit_ValorCarteira"), lista_.DS_TituloPagar,
                                     QStringLiteral("VALOR_CARTEIRA"));
    b_adicionaModalidade = new ui::TButton(TabSheet4, QStringLiteral("b_adicionaModalidade"), QStringLiteral("Ad&iciona"));
    b_modificaModalidade = new ui::TButton(TabSheet4, QStringLiteral("b_modificaModalidade"), QStringLiteral("&Modifica"));
    b_excluiModalidade = new ui::TButton(TabSheet4, QStringLiteral("b_excluiModalidade"), QStringLiteral("Excl&ui"));
    modalidade->addWidget(new ui::TLabel(TabSheet4, {}, QStringLiteral("Valor Carteira")));
    for (QWidget* controle :
         std::initializer_list<QWidget*>{valorCarteira, b_adicionaModalidade, b_modificaModalidade, b_excluiModalidade})
        modalidade->addWidget(controle);
    modalidade->addStretch(1);
    b_adicionaModalidade->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_adicionaModalidadeClick);
    b_modificaModalidade->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_modificaModalidadeClick);
    b_excluiModalidade->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_excluiModalidadeClick);

    criaOcorrencias();
    // The service gets the title dataset at click time, so the occurrence goes to whichever title
    // is current then.
    b_adicionaOcorrencia->OnClick = [this](QObject*) { F_Titulo_Pagar_Detalhe_Ocorrencia->Adiciona(titulo()); };
    b_excluiOcorrencia->OnClick = [this](QObject*) { F_Titulo_Pagar_Detalhe_Ocorrencia->Exclui(titulo()); };

    criaAnexos();

    criaNotas();
}

// Sets up the occurrence list as a dataset with cached updates: the joined SELECT feeds the grid,
// while the three statements of the update object write to HISTORICO_OCORRENCIA alone.
void TF_Titulo_Pagar_Detalhe::criaOcorrencias()
{
    Q_Ocorrencia = new db::Dataset(this);
    Q_Ocorrencia->setObjectName(QStringLiteral("Q_Ocorrencia"));
    Q_Ocorrencia->SetDatabaseName(QStringLiteral("Data_Base"));
    // Both joins are outer joins, so an occurrence with no matching type or logistics row still
    // appears. The grid shows OBSERVACAO_MOSTRAR, cut to 250 characters, while H.* still carries
    // the full text that the update statements write.
    Q_Ocorrencia->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #4044*/ H.*, O.DESCRICAO DESCRICAO_OCORRENCIA, O.CAMPO_MODIFICACAO,\n"
        "       SUBSTR(H.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR, L.ID_OCORRENCIA_LOGISTICA\n"
        "  FROM ZORVA_FIN.HISTORICO_OCORRENCIA H\n"
        "  LEFT JOIN ZORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
        "  LEFT JOIN ZORVA_FIN.OCORRENCIA_LOGISTICA L ON L.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA\n"
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = :CHAVE\n"
        " ORDER BY H.DATA_CRIACAO"));
    UPD_Ocorrencia = new db::UpdateSql(this);
    UPD_Ocorrencia->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, SEQUENCIAL_TITULO_PAGAR, ID_OCORRENCIA_PAGAR,\n"
        "  DATA, DATA_CRIACAO, USUARIO, COMPLEMENTO, OBSERVACAO)\n"
        "VALUES (:ID_HISTORICO_OCORRENCIA, :SEQUENCIAL_TITULO_PAGAR, :ID_OCORRENCIA_PAGAR, :DATA, :DATA_CRIACAO, :USUARIO,\n"
        "  :COMPLEMENTO, :OBSERVACAO)"));
    // Leaves out date, creation date and user, so changing an occurrence keeps the ones recorded
    // when it was inserted.
    UPD_Ocorrencia->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.HISTORICO_OCORRENCIA SET ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR, COMPLEMENTO = :COMPLEMENTO,\n"
        "  OBSERVACAO = :OBSERVACAO WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA"));
    UPD_Ocorrencia->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.HISTORICO_OCORRENCIA WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA"));
    Q_Ocorrencia->SetCachedUpdates(true);
    Q_Ocorrencia->SetUpdateObject(UPD_Ocorrencia);
    // Runs after each open, so the setting is renewed every time the list is reloaded. It lets the
    // joined description be set on the row in memory; no update statement writes it back.
    Q_Ocorrencia->AfterOpen = [](db::Dataset& ds) { ds.FieldByName(QStringLiteral("DESCRICAO_OCORRENCIA")).SetReadOnly(false); };
    DS_Ocorrencia = new db::DataSource(this);
    DS_Ocorrencia->SetDataSet(Q_Ocorrencia);

    auto* ocorrencias = new QVBoxLayout(TabSheet5);
    DBGridOcorrencia = new ui::TDBGrid(TabSheet5, QStringLiteral("DBGridOcorrencia"));
    DBGridOcorrencia->setDataSource(DS_Ocorrencia);
    DBGridOcorrencia->setReadOnly(true);
    const std::pair<const char*, const char*> colunas[] = {
        {"ID_HISTORICO_OCORRENCIA", "Id"}, {"DATA", "Data"}, {"USUARIO", "Usuário"}, {"ID_OCORRENCIA_PAGAR", "Ocorrência"},
        {"DESCRICAO_OCORRENCIA", "Descrição"}, {"COMPLEMENTO", "Complemento"}, {"OBSERVACAO_MOSTRAR", "Observação"},
    };
    // The titles contain accented letters and need UTF-8 decoding; the field names are plain
    // ASCII, for which Latin-1 is enough.
    for (const auto& [nome, titulo] : colunas)
        DBGridOcorrencia->AddColumn(QString::fromLatin1(nome), QString::fromUtf8(titulo));
    auto* botoes = new QHBoxLayout;
    b_adicionaOcorrencia = new ui::TButton(TabSheet5, QStringLiteral("b_adicionaOcorrencia"), QStringLiteral("Adiciona"));
    b_excluiOcorrencia = new ui::TButton(TabSheet5, QStringLiteral("b_excluiOcorrencia"), QStringLiteral("Exclui"));
    botoes->addWidget(b_adicionaOcorrencia);
    botoes->addWidget(b_excluiOcorrencia);
    ocorrencias->addWidget(DBGridOcorrencia, 1);
    ocorrencias->addLayout(botoes);
    ui::connectGuarded(DBGridOcorrencia, &QAbstractItemView::clicked, this,
                       [this](const QModelIndex& indice) { DBGridOcorrenciaCellClick(indice.column()); });
    auto* menu = new ui::TPopupMenu(DBGridOcorrencia, QStringLiteral("PopupOcorrencia"));
    AdicionaOcorrencia1 = menu->addItem(QStringLiteral("AdicionaOcorrencia1"), QStringLiteral("Adiciona"));
    ExcluiOcorrencia1 = menu->addItem(QStringLiteral("ExcluiOcorrencia1"), QStringLiteral("Exclui"));
    // Goes through the button and tests its state first, so the menu item follows the same
    // enabling rules as the button. The delete item below works likewise.
    AdicionaOcorrencia1->OnClick = [this](QObject*) {
        if (b_adicionaOcorrencia->isEnabled())
            b_adicionaOcorrencia->Click();
    };
    ExcluiOcorrencia1->OnClick = [this](QObject*) {
        if (b_excluiOcorrencia->isEnabled())
            b_excluiOcorrencia->Click();
    };
    menu->attachTo(DBGridOcorrencia);
}

// Sets up the cost split tab: the split rows with cached updates, a separate totals query and the
// controls under the grid. criaAbasSatelites attaches the button handlers afterwards.
void TF_Titulo_Pagar_Detalhe::criaCusto()
{
    Q_Custo = new db::Dataset(this);
    Q_Custo->setObjectName(QStringLiteral("Q_Custo"));
    Q_Custo->SetDatabaseName(QStringLiteral("Data_Base"));
    // The commitment is an inner join, so a split row without a matching commitment is not listed,
    // while cost object and history are optional. The CASE is needed because Oracle concatenates
    // null as empty text: without it, a row with no cost object would show "() " instead of a
    // blank.
    Q_Custo->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #4044*/ C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR, C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO,\n"
        "       C.VALOR, C.ORIGEM, C.OBSERVACAO, C.ID_HISTORICO,\n"
        "       CASE WHEN O.CODIGO_OBJETO_CUSTO IS NOT NULL THEN '(' || TRIM(O.CODIGO_OBJETO_CUSTO) || ') ' || TRIM(O.DESCRICAO) END DESCRICAO_OBJETO_CUSTO,\n"
        "       '(' || TRIM(E.CODIGO_EMPENHO) || ') ' || TRIM(E.DESCRICAO) DESCRICAO_EMPENHO,\n"
        "       H.CODIGO_HISTORICO, H.DESCRICAO DESCRICAO_HISTORICO\n"
        "  FROM ZORVA_FIN.CUSTO_TITULO_PAGAR C\n"
        "  JOIN ZORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO\n"
        "  LEFT JOIN ZORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO\n"
        "  LEFT JOIN ZORVA_FIS.HISTORICO H ON H.ID_HISTORICO = C.ID_HISTORICO\n"
        " WHERE C.SEQUENCIAL_TITULO_PAGAR = :CHAVE\n"
        " ORDER BY C.CODIGO_OBJETO_CUSTO"));
    UPD_Custo = new db::UpdateSql(this);
    // A null value is stored as 0 on insert, whereas the update below writes VALOR as it stands.
    // ORIGEM is read by the SELECT but written by neither statement.
    UPD_Custo->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO,\n"
        "  CODIGO_OBJETO_CUSTO, VALOR, OBSERVACAO, ID_HISTORICO)\n"
        "VALUES (:ID_CUSTO_TITULO_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :CODIGO_EMPENHO, :CODIGO_OBJETO_CUSTO, NVL(:VALOR, 0),\n"
        "  :OBSERVACAO, :ID_HISTORICO)"));
    UPD_Custo->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.CUSTO_TITULO_PAGAR SET CODIGO_EMPENHO = :CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,\n"
        "  VALOR = :VALOR, OBSERVACAO = :OBSERVACAO, ID_HISTORICO = :ID_HISTORICO\n"
        " WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR"));
    UPD_Custo->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR"));
    Q_Custo->SetCachedUpdates(true);
    Q_Custo->SetUpdateObject(UPD_Custo);
    // Makes the joined description columns writable after each open, so they can be filled on the
    // row in memory when its codes change. They come from other tables and are absent from the
    // update statements.
    Q_Custo->AfterOpen = [](db::Dataset& ds) {
        for (const char* nome : {"DESCRICAO_OBJETO_CUSTO", "DESCRICAO_EMPENHO", "CODIGO_HISTORICO", "DESCRICAO_HISTORICO"})
            ds.FieldByName(QLatin1String(nome)).SetReadOnly(false);
        ds.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    DS_Custo = new db::DataSource(this);
    DS_Custo->SetDataSet(Q_Custo);
    Q_TotalCusto = new db::Dataset(this);
    Q_TotalCusto->setObjectName(QStringLiteral("Q_TotalCusto"));
    Q_TotalCusto->SetDatabaseName(QStringLiteral("Data_Base"));
    // Sums the stored split rows, not changes still held in the cache. A title of 1000.00 with
    // rows of 600.00 and 150.00 gives 750.00 distributed and 250.00 left. With no split rows the
    // query returns no row at all, not a zero total.
    Q_TotalCusto->SQL.SetText(QStringLiteral(
        "SELECT T.VALOR, SUM(C.VALOR) VALOR_DISTRIBUIDO, T.VALOR - SUM(C.VALOR) A_DISTRIBUIR\n"
        "  FROM ZORVA_FIN.CUSTO_TITULO_PAGAR C JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR\n"
        " WHERE C.SEQUENCIAL_TITULO_PAGAR = :CHAVE GROUP BY T.VALOR"));

    auto* coluna = new QVBoxLayout(TabSheet2);
    DBGridCusto = new ui::TDBGrid(TabSheet2, QStringLiteral("DBGridCusto"));
    DBGridCusto->setDataSource(DS_Custo);
    DBGridCusto->setReadOnly(true);
    DBGridCusto->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    DBGridCusto->AddColumn(QStringLiteral("DESCRICAO_OBJETO_CUSTO"), QStringLiteral("Objeto Custo"));
    DBGridCusto->AddColumn(QStringLiteral("DESCRICAO_EMPENHO"), QStringLiteral("Empenho"));
    DBGridCusto->OnDblClick = [this](QObject*) {
        if (b_modifica->isEnabled())
            b_modifica->Click();
    };
    auto* botoes = new QHBoxLayout;
    b_adiciona = new ui::TButton(TabSheet2, QStringLiteral("b_adiciona"), QStringLiteral("A&diciona"));
    b_modifica = new ui::TButton(TabSheet2, QStringLiteral("b_modifica"), QStringLiteral("M&odifica"));
    b_exclui = new ui::TButton(TabSheet2, QStringLiteral("b_exclui"), QStringLiteral("E&xclui"));
    DBText_ValorTitulo = TextoDados(TabSheet2, QStringLiteral("DBText_ValorTitulo"), lista_.DS_TituloPagar, QStringLiteral("VALOR"));
    lblDistribuido = new ui::TLabel(TabSheet2, QStringLiteral("lblDistribuido"));
    lblADistribuir = new ui::TLabel(TabSheet2, QStringLiteral("lblADistribuir"));
    pnlTabelaRateio = new ui::TPanel(TabSheet2, QStringLiteral("pnlTabelaRateio"));
    // The order of this list is the left-to-right order on the row, so each caption must stand
    // just before the value it names.
    for (QWidget* controle : std::initializer_list<QWidget*>{b_adiciona, b_modifica, b_exclui,
                                                             new ui::TLabel(TabSheet2, {}, QStringLiteral("Valor Título")),
                                                             DBText_ValorTitulo, new ui::TLabel(TabSheet2, {}, QStringLiteral("Distribuído")),
                                                             lblDistribuido, new ui::TLabel(TabSheet2, {}, QStringLiteral("A Distribuir")),
                                                             lblADistribuir, pnlTabelaRateio})
        botoes->addWidget(controle);
    coluna->addWidget(DBGridCusto, 1);
    coluna->addLayout(botoes);
    criaTabelaRateio();
}

// Rebinds the split query to the current title. It must be closed and opened again for the new key
// to take effect; with a null key the comparison matches nothing and the grid comes up empty.
void TF_Titulo_Pagar_Detalhe::reabreCusto()
{
    Q_Custo->Close();
    Q_Custo->ParamByName(QStringLiteral("CHAVE")).SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Custo->Open();
}

// Checks the user's right to touch the cost split, where acao 0 adds, 1 changes and any other
// value deletes; the action only alters the wording. The first check applies to every title, the
// second only to approved or stamped ones.
void TF_Titulo_Pagar_Detalhe::VerificaPermissaoDistribuicao(int acao)
{
    const QString palavra = acao == 0 ? QStringLiteral("adicionar") : acao == 1 ? QStringLiteral("alterar") : QStringLiteral("excluir");
    // One flag governs adding, changing and deleting alike. NVL over MAX turns a null flag or a
    // missing employee row into 0, so such a user is refused.
    if (Inteiro(QStringLiteral("SELECT NVL(MAX(permite_excluir_distrib_fin), 0) FROM ZORVA_RH.funcionario WHERE username = USER")) == 0)
        Recusa(QStringLiteral("Usuário não possui permissão para ") + palavra + QStringLiteral(" a Distribuição Financeira !"),
               ui::mtInformation);
    db::Dataset& ds = titulo();
    const QString situacao = campo(ds, "SITUACAO_APROVACAO").AsString();
    // The stricter check is skipped when the approval setting is off, when the status is neither A
    // nor V, or when the title is a forecast (origin P).
    if (Configuracao(QStringLiteral("APROVACAO_PAGAMENTO")) != 1
        || (situacao != QLatin1String("A") && situacao != QLatin1String("V")) || origemDoTitulo(ds) == QLatin1String("P"))
        return;
    const QVariant altera = Valor(QStringLiteral("SELECT alterar_distribuicao FROM ZORVA_RH.funcionario WHERE username = USER"));
    // Only an explicit 0 refuses. A null flag lets the user go on, the reverse of the first check,
    // where null counts as no permission.
    if (!altera.isNull() && altera.toInt() == 0)
        Recusa(QStringLiteral("Usuário não possui permissão para ") + palavra
                   + QStringLiteral(" a Distribuição Financeira de Títulos Aprovados ou Vistados !"),
               ui::mtInformation);
}

// Sets up the attachment tab. The rows hold only key, title, file name and description; opening,
// adding, changing and deleting are left to the attachment service.
void TF_Titulo_Pagar_Detalhe::criaAnexos()
{
    Q_Anexos = new db::Dataset(this);
    Q_Anexos->setObjectName(QStringLiteral("Q_Anexos"));
    Q_Anexos->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Anexos->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #4044*/ ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, NOME_ARQUIVO, DESCRICAO\n"
        "  FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE ORDER BY ID_TITULO_PAGAR_ANEXOS"));
    UPD_Anexos = new db::UpdateSql(this);
    UPD_Anexos->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, NOME_ARQUIVO, DESCRICAO)\n"
        "VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :NOME_ARQUIVO, :DESCRICAO)"));
    UPD_Anexos->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.TITULO_PAGAR_ANEXOS SET NOME_ARQUIVO = :NOME_ARQUIVO, DESCRICAO = :DESCRICAO\n"
        " WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS"));
    UPD_Anexos->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS"));
    Q_Anexos->SetCachedUpdates(true);
    Q_Anexos->SetUpdateObject(UPD_Anexos);
    // Re-evaluates the change and delete buttons after each open. The lambda reads the two button
    // members when it runs, and they are created further down, so the dataset must not be opened
    // before this method ends.
    Q_Anexos->AfterOpen = [this](db::Dataset& ds) { HabilitaAlteraExclui(ds, b_modificaAnexo, b_excluiAnexo); };
    DS_Anexos = new db::DataSource(this);
    DS_Anexos->SetDataSet(Q_Anexos);

    auto* anexos = new QVBoxLayout(tabAnexos);
    grdAnexos = new ui::TDBGrid(tabAnexos, QStringLiteral("grdAnexos"));
    grdAnexos->setDataSource(DS_Anexos);
    grdAnexos->setReadOnly(true);
    grdAnexos->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    grdAnexos->AddColumn(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Arquivo")).setButtonStyle(ui::cbsLink);
    grdAnexos->OnEditButtonClick = [this](ui::TColumn&) {
        // Opens by the row's key and not by the file name, so two attachments with equal names
        // stay distinct.
        F_Titulo_Pagar_Detalhe_Anexos->Abre(Q_Anexos->FieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).AsInteger());
    };
    grdAnexos->OnDblClick = [this](QObject*) {
        if (b_modificaAnexo->isEnabled())
            b_modificaAnexo->Click();
    };
    auto* botoes = new QHBoxLayout;
    b_adicionaAnexo = new ui::TButton(tabAnexos, QStringLiteral("b_adicionaAnexo"), QStringLiteral("&Adiciona"));
    b_modificaAnexo = new ui::TButton(tabAnexos, QStringLiteral("b_modificaAnexo"), QStringLiteral("&Modifica"));
    b_excluiAnexo = new ui::TButton(tabAnexos, QStringLiteral("b_excluiAnexo"), QStringLiteral("E&xclui   "));
    ui::setHint(b_adicionaAnexo, QStringLiteral("Adiciona Anexo"));
    ui::setHint(b_modificaAnexo, QStringLiteral("Modifica Anexo"));
    ui::setHint(b_excluiAnexo, QStringLiteral("Exclui Anexo"));
    for (QWidget* botao : std::initializer_list<QWidget*>{b_adicionaAnexo, b_modificaAnexo, b_excluiAnexo})
        botoes->addWidget(botao);
    anexos->addWidget(grdAnexos, 1);
    anexos->addLayout(botoes);
    b_adicionaAnexo->OnClick = [this](QObject*) { F_Titulo_Pagar_Detalhe_Anexos->Adiciona(titulo()); };
    b_modificaAnexo->OnClick = [this](QObject*) { F_Titulo_Pagar_Detalhe_Anexos->Modifica(titulo()); };
    b_excluiAnexo->OnClick = [this](QObject*) { F_Titulo_Pagar_Detalhe_Anexos->Exclui(titulo()); };
}

void TF_Titulo_Pagar_Detalhe::reabreOcorrencias()
{
    Q_Ocorrencia->Close();
    Q_Ocorrencia->ParamByName(QStringLiteral("CHAVE")).SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Ocorrencia->Open();
}

// The editor has no copy of the title: this is the list's own dataset. Moving, closing or
// reopening it from the list changes what every method here sees as the current title.
db::Dataset& TF_Titulo_Pagar_Detalhe::titulo() const
{
    return *lista_.Q_TituloPagar;
}

bool TF_Titulo_Pagar_Detalhe::listaVisivel() const
{
    return lista_.isVisible();
}

// Reloads the invoices linked to the title. While a removal is pending, it shows the grid as if
// the removal had already been saved, although the rows are still in the database.
void TF_Titulo_Pagar_Detalhe::reabreNotas()
{
    Q_NotaEntrada->Close();
    Q_NotaEntrada->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
    // The filter rejects every row, which empties the grid without deleting anything. Clearing
    // removeNotas_ and reloading brings the invoices back.
    if (removeNotas_)
        Q_NotaEntrada->SetOnFilterRecord([](db::Dataset&) { return false; });
    else
        Q_NotaEntrada->SetOnFilterRecord(nullptr);
    Q_NotaEntrada->SetFiltered(removeNotas_);
    Q_NotaEntrada->Open();
}

// Writes the pending invoice removal on the title's own connection, so that it commits or fails
// together with the title. It does not clear removeNotas_: callers do that after a successful
// save, so a failed one can be repeated with the removal still pending.
void TF_Titulo_Pagar_Detalhe::removeNotasNaTransacao()
{
    if (!removeNotas_)
        return;
    db::Connection& conexao = titulo().GetConnection();
    const QVariant chave = campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value();
    // Two places hold the link: the title's own reference to the invoice and the due-date rows
    // that point to the title. Doing only one of the statements would leave the title half linked.
    db::Query::run(conexao,
                   QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                   {{QStringLiteral("chave"), chave}});
    db::Query::run(conexao, QStringLiteral("DELETE ZORVA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                   {{QStringLiteral("chave"), chave}});
}

void TF_Titulo_Pagar_Detalhe::reabreTudo()
{
    // Must come before the invoices are reloaded; a removal left pending from another title would
    // otherwise hide this one's invoices.
    removeNotas_ = false;
    reabreNotas();
    reabreListas();
}

// Reloads the lists that follow the title key, leaving out the invoices and any pending removal.
// b_parcelaClick relies on that when it moves on to another title.
void TF_Titulo_Pagar_Detalhe::reabreListas()
{
    reabreOcorrencias();
    reabreCusto();
    F_Titulo_Pagar_Detalhe_Modalidade->Reabre(titulo());
    Q_Anexos->Close();
    Q_Anexos->ParamByName(QStringLiteral("CHAVE")).SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Anexos->Open();
}

// Prepares the editor for the current title each time it is shown. The many enabling rules run
// from general to specific and the last one wins, so moving a block can reopen a field that a
// later rule is meant to close.
void TF_Titulo_Pagar_Detalhe::FormShow(QObject* Sender)
{
    db::Dataset& ds = titulo();
    MainTable = &ds;
    PageControl2->setActivePage(tbsObservacao);
    const bool adiantamento = origemDoTitulo(ds) == QLatin1String("A");
    TabSheet6->setCaption(adiantamento ? QStringLiteral("Compensação") : QStringLiteral("Nota Entrada"));
    if (ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_C"))
        Label6->setText(QStringLiteral("Movimento"));

    // Picks the first enabled field of the chain as the starting point, before the base class's
    // FormShow runs. DBEdit15 is the fallback and is taken without a test.
    FirstTabField = RG_Origem->isEnabled() ? static_cast<QWidget*>(RG_Origem)
                    : DBEdit13->isEnabled() ? static_cast<QWidget*>(DBEdit13)
                    : DBEdit20->isEnabled() ? static_cast<QWidget*>(DBEdit20)
                                            : static_cast<QWidget*>(DBEdit15);
    TF_DetailGrid2::FormShow(Sender);
    plano_contas_unificado = Configuracao(QStringLiteral("plano_contas_unificado"));
    PageControl1->setActivePage(TabSheet1);
    // Copies the title value's display format to the other amounts, so they all show the same
    // number of decimals.
    const QString formato = campo(ds, "VALOR").DisplayFormat();
    for (const char* nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESCONTO",
                             "DESCONTO_DIARIO"})
        campo(ds, nome).SetDisplayFormat(formato);

    reabreTudo();
    const bool editando = db::IsEditState(ds.State());
    // A title being edited with no origin becomes "M". This happens before the approval rules and
    // before origem is read below, so both treat it as an inbound invoice title.
    if (editando && origemDoTitulo(ds).isEmpty())
        campo(ds, "ORIGEM").SetValue(QStringLiteral("M"));
    // Asks the database and not the dataset, so a title not yet stored gives 0 and brings no
    // warning.
    if (Inteiro(QStringLiteral("SELECT NVL(MAX(PEDIDO_CHEQUE), 0) FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                {{QStringLiteral("chave"), campo(ds, "SEQUENCIAL_TITULO_PAGAR").Value()}})
        == 1)
        ui::MessageDlg(QStringLiteral("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"), ui::mtInformation,
                       ui::mbOK);
    // First of the layered rules: approval status, then the integration exception, then
    // AtivaDesativaControle, then billing method C. It also sets altera_distribuicao, which
    // AtivaDesativaControle reads, so the two cannot change places.
    regrasEstadoAprovacao();
    // An integrated title with a nonzero record number gets its origin choice back, even if the
    // approval rules have just closed it.
    if (!campo(ds, "DATA_INTEGRACAO").IsNull() && campo(ds, "NUMERO_RECNO_DATAFLEX").AsInteger() != 0)
        RG_Origem->setEnabled(true);
    // Reset at each showing; b_parcelaClick sets it and FormClose reads it to decide whether to
    // refresh the list.
    gerou_parcela = 0;
    AtivaDesativaControle();
    if (ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_C"))
        regrasMetodoC();

    // In the return wizard, the company, supplier and value come from the list's fields and
    // overwrite those of the title. The supplier's name is looked up by code, and New is closed so
    // that the wizard deals with this one title.
    if (lista_.utiliza_devolucao == 1) {
        campo(ds, "CODIGO_EMPRESA").SetValue(lista_.v_EmpresaDevolucao);
        campo(ds, "CODIGO_FORNECEDOR").SetValue(lista_.v_ClienteDevolucao);
        campo(ds, "RAZAO_SOCIAL_FORNECEDOR").SetValue(
            BuscaValorCampo(QStringLiteral("ZORVA_MAT.Fornecedor"), QStringLiteral("RAZAO_SOCIAL"),
                            QStringLiteral("CODIGO_FORNECEDOR"), QString(), lista_.v_ClienteDevolucao));
        campo(ds, "VALOR").SetValue(lista_.v_ValorDevolucao);
        campo(ds, "DATA_EMISSAO").SetValue(DataHoraServidor());
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
        // The wizard turns the instalments off before it shows the editor; the controls opened
        // above must not turn them on again.
        b_parcela->setEnabled(false);
        FocaDepois(DBEdit1);
    }
    // A new title always starts with its company open, which undoes the lock that
    // AtivaDesativaControle applies when data replication is on.
    if (ds.State() == db::DatasetState::Insert) {
        habilita({DBEdit20, b_Empresa}, true);
        DBEdit20->setReadOnly(false);
    }
    AplicaLocalCobrancaUsuario();
    pnlTabelaRateio->setVisible(plano_contas_unificado == 1);
    // Column 2 counts from zero: it is the third one added in criaCusto, the commitment
    // description. Changing the column order there means changing this index.
    DBGridCusto->Columns(2).setTitle(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    const QString origem = origemDoTitulo(ds);
    // Conversion cannot be chosen for a title of another origin, and a title that came from a
    // conversion cannot change its origin.
    if (origem != QLatin1String("O"))
        RG_Origem->setItemEnabled(PosicaoOrigem(QStringLiteral("O")), false);
    else
        RG_Origem->setEnabled(false);
    // Payroll cannot be chosen by hand either; an existing payroll title still shows it and is
    // locked just below.
    if (editando)
        RG_Origem->setItemEnabled(PosicaoOrigem(QStringLiteral("L")), false);
    if (origem == QLatin1String("L"))
        bloqueiaFolhaPagamento();
    RG_Origem->setItemEnabled(PosicaoOrigem(QStringLiteral("A")), false);
    if (origem == QLatin1String("A"))
        habilita({RG_Origem, DBEdit2, b_Fornecedor, b_parcela}, false);
    desabilita_origem_avulso();
    // For an existing title opened over the visible list, the main header fields close whatever
    // the rules above decided. With the list hidden, their result stands.
    if (ds.State() == db::DatasetState::Edit && listaVisivel())
        habilita({DBEdit20, DBEdit15, DBEdit1, DBEdit2, DBDateEdit2, DBDateEdit3, DBEdit4, DBEdit7, DBEdit11, RG_Origem,
                  cxDBCalcEdit1, DBDateEdit4},
                 false);
    if (!campo(ds, "SEQUENCIAL_TRIBUTACAO_ENTRADA").IsNull())
        bloqueiaTributacaoEntrada();
    habilita_origem_previsao();
    reabreVisoes();
    reabreCompensacao();
    reabreHistorico();
    MostraHistoricoPagamento();
    // True when the title has an index that is neither the national nor the first foreign
    // currency. If those are 1 and 2, index 3 counts 0 and gives true, while index 2 counts 1 and
    // gives false. A null index also counts 0, since null matches nothing in IN, hence the
    // separate null test. The -1 stands for an unset currency.
    const bool cotacao = Valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CONFIG_ZORVA"
                                              " WHERE :indice IN (NVL(MOEDA_NACIONAL, -1), NVL(MOEDA_ESTRANGEIRA1, -1))"),
                               {{QStringLiteral("indice"), campo(ds, "CODIGO_INDICE").Value()}})
                             .toInt()
                         == 0
                         && !campo(ds, "CODIGO_INDICE").IsNull();
    mostraCotacaoDia(cotacao);
    mostraFechamentoCambio(MoedaEstrangeira());
    // Contract titles offer no New. The shortcut is removed together with the button, and the
    // other branch puts both back because the same window goes on to show other titles.
    if (origem == QLatin1String("T")) {
        B_Novo->setVisible(false);
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
        Novo1->setShortcut(QKeySequence());
    } else if (lista_.utiliza_devolucao != 1) {
        B_Novo->setVisible(true);
        Novo1->setShortcut(QKeySequence(Qt::Key_Insert));
    }
    // Runs after the rule that opens the company on insert, so for invoice titles the company and
    // supplier end up closed at this point.
    if (origem == QLatin1String("M"))
        habilita({DBEdit20, b_Empresa, DBEdit2, b_Fornecedor}, false);
    // Called by hand so that whatever depends on the origin is applied even though the user
    // changed nothing. The index is remembered afterwards, as the starting point for later
    // changes.
    RG_OrigemChange(RG_Origem);
    oldOrigem = RG_Origem->ItemIndex();
    // Colours follow the enabled state, so this has to come after the last rule. AjustaDataEmissao
    // then decides the issue date by itself and recolours that field.
    coresCabecalho();
    AjustaDataEmissao();
}

// Opens or closes fields by approval status, with one case per exit: new title, approval not in
// use, not yet approved, and approved or stamped. It needs a current title and, in the last case,
// leaves the user's split permission in altera_distribuicao.
void TF_Titulo_Pagar_Detalhe::regrasEstadoAprovacao()
{
    db::Dataset& ds = titulo();
    const QString origem = origemDoTitulo(ds);
    const bool notas = origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A");
    const bool replicacao = Configuracao(QStringLiteral("utiliza_replicacao_dados")) == 1;
    // With data replication on, the company is disabled and read-only; with it off, it is open.
    // The new-title case below does not use this and opens the company directly.
    const auto empresaPorReplicacao = [&] {
        DBEdit20->setEnabled(!replicacao);
        DBEdit20->setReadOnly(replicacao);
        b_Empresa->setEnabled(!replicacao);
    };
    // A new title has nothing approved yet, so it is opened without looking at the approval
    // setting. The invoice tab and Label6 show only for origins M, T and A.
    if (ds.State() == db::DatasetState::Insert) {
        habilita({RG_Origem, DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice,
                  DBEdit7, DBEdit2, b_Fornecedor},
                 true);
        TabSheet6->setTabVisible(notas);
        Label6->setVisible(notas);
        return;
    }
    // Without the approval process, this method leaves the fields as they are and the later rules
    // decide.
    if (Configuracao(QStringLiteral("APROVACAO_PAGAMENTO")) != 1)
        return;
    const QString situacao = campo(ds, "SITUACAO_APROVACAO").AsString();
    if (situacao != QLatin1String("A") && situacao != QLatin1String("V")) {
        habilita({RG_Origem, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7, DBEdit2,
                  b_Fornecedor, cxDBCalcEdit1, DBComboBox1, DBDateEdit4},
                 true);
        DBComboBox1->setColor(ui::clWindow);
        TabSheet6->setTabVisible(notas);
        empresaPorReplicacao();
        return;
    }
    // An approved title keeps its number and both observation texts open and closes parties,
    // dates, amounts and origin. A forecast (P) is the exception: it stays editable after
    // approval, but without the invoice tab.
    if (origem != QLatin1String("P")) {
        habilita({DBEdit13, B_Local, RG_Origem, DBEdit15, B_Especie, DBDateEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice,
                  DBEdit7, DBEdit2, b_Fornecedor, cxDBCalcEdit1, DBComboBox1, DBDateEdit4},
                 false);
        DBComboBox1->setColor(ui::clMenu);
        DBEdit1->setEnabled(true);
        edmObservacao->setReadOnly(false);
        edmObservacaoPagEletronico->setReadOnly(false);
        TabSheet6->setTabVisible(true);
    } else {
        habilita({RG_Origem, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7}, true);
        TabSheet6->setTabVisible(false);
    }
    empresaPorReplicacao();
    const QVariant altera = Valor(QStringLiteral("SELECT alterar_distribuicao FROM ZORVA_RH.funcionario WHERE username = USER"));
    // A null permission changes nothing: altera_distribuicao and the three buttons keep their
    // previous state. Only a stored value sets them, where 0 closes and any other number opens.
    if (!altera.isNull()) {
        altera_distribuicao = altera.toInt() != 0;
        habilita({b_adiciona, b_modifica, b_exclui}, altera_distribuicao);
    }
}

// Payroll titles are closed field by field; the electronic payment observation is the one thing
// opened again. FormClose enables the fields for the next title.
void TF_Titulo_Pagar_Detalhe::bloqueiaFolhaPagamento()
{
    habilita({DBEdit1, DBEdit2, DBEdit13, DBEdit15, DBEdit18, DBEdit20, DBEdit4, DBEdit7, dbMultaPerc, dbMoraPerc, DBEdit12,
              DBEdit8, DBEdit9, DBEdit14, DBEdit11, DBEdit16, DBEdit10, dbEdtTaxaBoleto, dbdtDocumento, b_Empresa, B_Especie,
              b_Fornecedor, B_Local, B_Contrato, b_Matricula, b_indice, b_Banco, btnFavorecido, DBDateEdit1, DBDateEdit2,
              DBDateEdit3, DBDateEdit4, edmObservacao, DBComboBox1, cxDBCalcEdit1, RG_Origem},
             false);
    edmObservacaoPagEletronico->setEnabled(true);
    edmObservacaoPagEletronico->setReadOnly(false);
}

// A title of an inbound invoice's tax entry: only its observations, occurrences, cost-split rows
// and payment modalities stay open.
void TF_Titulo_Pagar_Detalhe::bloqueiaTributacaoEntrada()
{
    // Closes everything first and then opens the exceptions. The reverse order would shut the
    // exceptions again.
    HabilitaControles(pnlCabecalho, false);
    for (int i = 0; i < PageControl1->PageCount(); ++i)
        HabilitaControles(PageControl1->Pages(i), false);
    habilita({b_modifica, b_modificaModalidade}, true);
    habilita({b_adiciona, b_exclui, b_parcela}, false);
    for (ui::TDBMemo* memo : {edmObservacao, edmObservacaoPagEletronico}) {
        memo->setEnabled(true);
        memo->setReadOnly(false);
    }
    // The tab sheet is in the list because Qt keeps a child disabled while its parent is disabled;
    // enabling the occurrence buttons alone would have no effect.
    habilita({b_excluiModalidade, TabSheet5, b_adicionaOcorrencia, b_excluiOcorrencia}, true);
}

// Billing method C: the integrated titles keep their local company and supplier open; a title
// due in more than a day, or still pending, keeps its local company open.
void TF_Titulo_Pagar_Detalhe::regrasMetodoC()
{
    db::Dataset& ds = titulo();
    // Reads the stored record number and not the dataset's, so a title not yet saved counts as not
    // integrated.
    const QVariant recno = Valor(QStringLiteral(
        "SELECT NUMERO_RECNO_DATAFLEX FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                                 {{QStringLiteral("chave"), campo(ds, "SEQUENCIAL_TITULO_PAGAR").Value()}});
    if (!recno.isNull()) {
        habilita({DBEdit13, B_Local, DBEdit2, b_Fornecedor}, true);
        DBEdit2->setColor(ui::clWindow);
    }
    if (!db::IsEditState(ds.State()))
        return;
    const QDateTime vencimento = campo(ds, "DATA_VENCIMENTO_ORIGINAL").AsDateTime();
    // Whole calendar days from the server's date, ignoring the time. On 10 March, a title due on
    // the 11th gives 1 and stays closed, and one due on the 12th gives 2 and opens. A missing due
    // date counts as 0; an overdue one gives a negative number and stays closed too.
    const qint64 dias = vencimento.isValid() ? DataHoraServidor().date().daysTo(vencimento.date()) : 0;
    if (!recno.isNull())
        DBEdit13->setEnabled(true);
    else if (ds.State() == db::DatasetState::Edit)
        DBEdit13->setEnabled(dias > 1);
    // Comes last so that a status of N reopens the local company even when the day count has just
    // closed it.
    if (ds.State() == db::DatasetState::Edit && campo(ds, "SITUACAO_APROVACAO").AsString() == QLatin1String("N"))
        DBEdit13->setEnabled(true);
}

// Repaints the header fields from their current state. It changes no state itself, so it has to be
// called again whenever fields are enabled or disabled later.
void TF_Titulo_Pagar_Detalhe::coresCabecalho()
{
    for (QWidget* controle : std::initializer_list<QWidget*>{DBEdit20, DBEdit15, DBEdit1, DBDateEdit1, DBDateEdit2,
                                                             DBDateEdit3, DBEdit7, DBEdit2, DBEdit4})
        corPorEstado(controle);
}

// Sets the fields according to AtivaOuDesativa: when true the title can be worked on, when false
// it is mostly closed, with the list's ALTERA_TITULO_PAGAR permission opening part of it again.
// FormShow applies its more specific rules on top.
void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle()
{
    const bool replicacao = Configuracao(QStringLiteral("utiliza_replicacao_dados")) == 1;
    const auto empresaPorReplicacao = [&] {
        DBEdit20->setEnabled(!replicacao);
        DBEdit20->setReadOnly(replicacao);
        b_Empresa->setEnabled(!replicacao);
    };
    // One list for both branches, so the charges opened for a workable title are exactly those
    // closed for a blocked one.
    const std::initializer_list<QWidget*> encargos = {DBEdit4, dbMultaPerc, dbMoraPerc, DBEdit12, DBEdit8, DBEdit9,
                                                      DBEdit16, DBEdit10, DBEdit11, DBEdit14, dbEdtTaxaBoleto,
                                                      b_indice, b_Banco};
    if (AtivaOuDesativa) {
        empresaPorReplicacao();
        habilita({DBEdit13, B_Local}, true);
        RG_Origem->setReadOnly(false);
        B_Novo->setVisible(true);
        Novo1->setEnabled(true);
        habilita({b_parcela, b_adiciona, b_modifica, b_exclui}, true);
        Adiciona1->setEnabled(true);
        Modifica1->setEnabled(true);
        Exclui1->setEnabled(true);
        habilita(encargos, true);
        habilita({DBEdit1, b_Matricula, b_adicionaOcorrencia, b_excluiOcorrencia, grdAnexos}, true);
        edmObservacao->setReadOnly(false);
        edmObservacaoPagEletronico->setReadOnly(false);
        return;
    }
    habilita({DBEdit13, B_Local}, false);
    RG_Origem->setReadOnly(true);
    b_parcela->setEnabled(true);
    // On a blocked title the split buttons follow the user's permission, taken from the value that
    // regrasEstadoAprovacao left in the member.
    habilita({b_adiciona, b_modifica, b_exclui}, altera_distribuicao);
    Novo1->setEnabled(false);
    Adiciona1->setEnabled(false);
    Modifica1->setEnabled(false);
    Exclui1->setEnabled(false);
    B_Novo->setEnabled(false);
    habilita(encargos, false);
    // A nonzero flag lets the user still change identification, supplier, dates and the main
    // observation of a blocked title. The charges and the electronic payment observation stay
    // closed either way.
    const bool alteraTitulo = campo(*lista_.Q_BloqueiaAlteracaoTitulo, "ALTERA_TITULO_PAGAR").AsInteger() != 0;
    empresaPorReplicacao();
    habilita({DBEdit15, B_Especie, DBEdit2, b_Fornecedor, DBDateEdit2, DBDateEdit3, DBEdit7, cxDBCalcEdit1, DBComboBox1,
              DBDateEdit4, DBEdit1, b_Matricula},
             alteraTitulo);
    // The date is only ever closed here, never opened. When FormShow ends, AjustaDataEmissao has
    // the final word on it.
    if (!alteraTitulo)
        DBDateEdit1->setEnabled(false);
    DBComboBox1->setColor(alteraTitulo ? ui::clWindow : ui::clMenu);
    edmObservacao->setReadOnly(!alteraTitulo);
    edmObservacaoPagEletronico->setReadOnly(true);
}

// Leaves the decision to the list, so both windows follow one rule, and repaints the field because
// coresCabecalho may already have run.
void TF_Titulo_Pagar_Detalhe::AjustaDataEmissao()
{
    const bool habilitada = lista_.habilitarDataEmissao(titulo());
    DBDateEdit1->setEnabled(habilitada);
    corPorEstado(DBDateEdit1);
}

// The removal flag is cleared only when the base save returns. If that throws, the flag stays set
// and the next attempt still includes the removal.
void TF_Titulo_Pagar_Detalhe::Grava()
{
    TF_DetailGrid2::Grava();
    removeNotas_ = false;
}

// The save for the return wizard: posts the title, applies its changes and any invoice removal in
// one transaction, and leaves the title in edit state whether it succeeds or fails. Callers that
// are done must cancel that edit.
void TF_Titulo_Pagar_Detalhe::Gravar(db::Dataset& DataSet)
{
    try {
        db::TransactionGuard guarda(DataSet.GetConnection());
        // Changes still in the edit buffer reach the update cache only through Post, so without it
        // ApplyUpdates would miss them.
        if (db::IsEditState(DataSet.State()))
            DataSet.Post();
        DataSet.ApplyUpdates();
        removeNotasNaTransacao();
        guarda.commit();
        // Clears the cached changes only after the database commit. If the commit fails, they are
        // still there to be saved again.
        DataSet.CommitUpdates();
        removeNotas_ = false;
    } catch (...) {
        // By now the guard has left scope without a commit. The title goes back to edit state so
        // the user can correct it, unless no row is left to edit, and the error continues to the
        // caller.
        if (!db::IsEditState(DataSet.State()) && !DataSet.IsEmpty())
            DataSet.Edit();
        throw;
    }
    DataSet.Edit();
}

// The company's shortest due term, checked on the changes the user keeps before any of them is
// written (save and close, or Yes at the close): the editor stays open on a shorter term.
bool TF_Titulo_Pagar_Detalhe::prazoMinimoAtendido()
{
    db::Dataset& ds = titulo();
    // A company with no parameter row, or with a null term, gives 0, which means no minimum.
    int minimo = Inteiro(QStringLiteral("SELECT NVL(MAX(DIAS_MINIMO_VENCIMENTO), 0) FROM ZORVA_FIN.PARAMETROS"
                                        " WHERE CODIGO_EMPRESA = :local"),
                         {{QStringLiteral("local"), campo(ds, "CODIGO_EMPRESA_LOCAL").Value()}});
    // The commitments of the stored split may set a term of their own (0 lifts the company's).
    const QVariant doRateio = Valor(QStringLiteral(
        "SELECT MIN(P.DIAS_MINIMO_VENCIMENTO) FROM ZORVA_FIN.PARAMETROS_EMPENHO P\n"
        "  JOIN ZORVA_FIN.CUSTO_TITULO_PAGAR C ON C.CODIGO_EMPENHO = P.CODIGO_EMPENHO\n"
        " WHERE C.SEQUENCIAL_TITULO_PAGAR = :chave AND P.CODIGO_EMPRESA = :empresa"),
                                    {{QStringLiteral("chave"), campo(ds, "SEQUENCIAL_TITULO_PAGAR").Value()},
                                     {QStringLiteral("empresa"), campo(ds, "CODIGO_EMPRESA").Value()}});
    // Any term found for the split's commitments replaces the company's, even a shorter one. With
    // 10 for the company and commitments of 5 and 7, the minimum is 5; if one has 0, the check is
    // off. Null (no term set) and negative values keep the company's.
    if (!doRateio.isNull() && doRateio.toInt() >= 0)
        minimo = doRateio.toInt();
    const QDateTime emissao = campo(ds, "DATA_EMISSAO").AsDateTime();
    const QDateTime vencimento = campo(ds, "DATA_VENCIMENTO").AsDateTime();
    // Counts calendar days from issue to due date. Issued on 1 March and due on the 6th gives 5,
    // which passes a minimum of 5 and fails one of 6. If either date is missing the count is 0, so
    // any positive minimum refuses the title.
    const qint64 dias = emissao.isValid() && vencimento.isValid() ? emissao.date().daysTo(vencimento.date()) : 0;
    if (minimo <= 0 || dias >= minimo)
        return true;
    // A title created by a conversion is exempt from the term. The lookup is made only after the
    // term has failed, so most saves do without it.
    if (!Valor(QStringLiteral("SELECT 1 FROM ZORVA_FIN.ITEM_CONVERSAO_PAGAR WHERE SEQUENCIAL_TITULO_DESTINO = :chave"),
               {{QStringLiteral("chave"), campo(ds, "SEQUENCIAL_TITULO_PAGAR").Value()}})
             .isNull())
        return true;
    ui::MessageDlg(QStringLiteral("O prazo de vencimento deve ser maior que ") + QString::number(minimo)
                       + QStringLiteral(" dias!"),
                   ui::mtInformation, ui::mbOK);
    PageControl1->setActivePage(TabSheet1);
    FocaDepois(DBDateEdit2);
    return false;
}

// Validates, saves and closes. Each failed check leaves before anything is written, and the editor
// stays open with the data as typed.
void TF_Titulo_Pagar_Detalhe::B_GravaClick(QObject*)
{
    db::Dataset& ds = titulo();
    ExecutaOnExit();
    // The reason has already been shown by prazoMinimoAtendido, so the abort only stops the save.
    // A blocked title skips the term check.
    if (AtivaOuDesativa && !prazoMinimoAtendido())
        throw ui::Abort();
    // Trimmed first, so a number made only of spaces counts as empty. The kind is tested in the
    // same way below.
    if (campo(ds, "NUMERO_TITULO").AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Numero do Titulo Precisa Ser Preenchido !"), ui::mtError);
    if (campo(ds, "CODIGO_ESPECIE").AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"), ui::mtError);
    if (!db::IsEditState(ds.State()))
        ds.Edit();
    if (lista_.utiliza_devolucao == 1) {
        Gravar(ds);
        // Gravar leaves the title in edit state even on success. That leftover edit is dropped
        // here so that closing does not start from an open one.
        ds.Cancel();
        Close();
        return;
    }
    Grava();
    Close();
}

// Completes the current title's split and checks it before the base class moves on to a new title.
// Once the base has inserted the row, the services would be looking at another title.
void TF_Titulo_Pagar_Detalhe::B_NovoClick(QObject*)
{
    F_Titulo_Pagar_Detalhe_Custo->GeraCustoTituloPagar();
    F_Titulo_Pagar_Detalhe_Custo->Verifica_Rateio();
    if (!db::IsEditState(titulo().State()))
        titulo().Edit();
    TF_DetailGrid2::B_NovoClick(B_Novo);
    b_parcela->setEnabled(true);
    if (B_Novo->isEnabled())
        FocaDepois(RG_Origem);
    // Opens the fields that the previous title's rules may have closed, since FormShow does not
    // run again when a new title starts in the open window.
    habilita({DBEdit20, b_Empresa, cxDBCalcEdit1, DBDateEdit4, edmObservacao, edmObservacaoPagEletronico}, true);
    DBEdit20->setReadOnly(false);
    DBEdit20->setColor(ui::clWindow);
}

void TF_Titulo_Pagar_Detalhe::b_parcelaClick(QObject*)
{
    // False means no instalments were generated: the current title is unchanged, so nothing is
    // reloaded and gerou_parcela stays as it was.
    if (!F_GerarParcelasContasPagar->GeraParcelas(titulo()))
        return;
    // The editor goes on with the last instalment: the lists of the tabs are that title's (its
    // invoice is the first title's).
    reabreListas();
    reabreVisoes();
    reabreCompensacao();
    reabreHistorico();
    PageControl1->setActivePage(TabSheet1);
    if (DBDateEdit3->isEnabled())
        FocaDepois(DBDateEdit3);
    gerou_parcela = 1;
}

// Settles unsaved changes, checks the split, refreshes the list if needed and resets the controls.
// Every early exit sets caNone, which keeps the window open and skips the reset, so the title's
// locks remain in force.
void TF_Titulo_Pagar_Detalhe::FormClose(QObject*, ui::TCloseAction& Action)
{
    db::Dataset& ds = titulo();
    // Covers both cached changes and the record still being edited. It is a lambda so that the
    // state is read when the question arises.
    const auto pendente = [&] { return ds.UpdatesPending() || registroAlterado(); };
    try {
        // The return wizard offers only Yes or No. After No nothing is undone here; the open edit
        // is cancelled at the end of the method.
        if (lista_.utiliza_devolucao == 1) {
            if (pendente()
                && ui::MessageDlg(QStringLiteral("Dados alterados. Deseja gravar o registro?"), ui::mtConfirmation,
                                  ui::mbYes | ui::mbNo)
                       == ui::mrYes) {
                if (AtivaOuDesativa && !prazoMinimoAtendido()) {
                    Action = ui::caNone;
                    return;
                }
                Gravar(ds);
            }
        } else if (!NO_Update && pendente()) {
            switch (ui::MessageDlg(QStringLiteral("Dados alterados. Deseja gravar o registro?"), ui::mtConfirmation,
                                   ui::mbYesNoCancel)) {
            case ui::mrYes:
                if (AtivaOuDesativa && !prazoMinimoAtendido()) {
                    Action = ui::caNone;
                    return;
                }
                Grava();
                break;
            // No discards the changes and leaves nao_gravou set, which this code does not reset
            // when the editor is shown again.
            case ui::mrNo:
                Cancela();
                nao_gravou = true;
                break;
            // Cancel, or dismissing the question, keeps the editor open with its changes
            // untouched.
            default:
                Action = ui::caNone;
                return;
            }
        }
        if (AtivaOuDesativa) {
            // Runs after the save, so the split is checked against the stored title. If it throws,
            // the handler below keeps the editor open.
            F_Titulo_Pagar_Detalhe_Custo->Verifica_Rateio();
            // Instalments add titles that the list has not loaded. Its filters are put back to a
            // fixed state and the search is run again, so an old filter does not narrow the
            // result.
            if (gerou_parcela == 1) {
                lista_.Q_TituloPagar->Close();
                lista_.Q_TituloPagar->ParamByName(QStringLiteral("chave")).SetValue(0);
                lista_.EscolheEmpresa(0);
                lista_.CheckBox1->setChecked(true);
                lista_.CheckBox2->setChecked(false);
                lista_.CheckBox3->setChecked(false);
                lista_.ComboBox1->setItemIndex(0);
                lista_.ComboBox2->setItemIndex(0);
                lista_.Word_Search->clear();
                lista_.B_Pesquisa->Click();
            }
        }
    } catch (...) {
        // Errors are shown here and go no further; the window stays open so the user does not lose
        // the data.
        Action = ui::caNone;
        ui::handleException(std::current_exception());
        return;
    }
    // Returns the controls to an open state, because the same window serves the next title and
    // several rules in FormShow only close fields. A field newly closed by such a rule belongs in
    // this list as well.
    habilita({DBEdit1, DBEdit2, DBEdit13, DBEdit15, DBEdit18, DBEdit20, DBEdit4, DBEdit7, dbMultaPerc, dbMoraPerc, DBEdit12,
              DBEdit8, DBEdit9, DBEdit14, DBEdit11, DBEdit16, DBEdit10, dbEdtTaxaBoleto, dbdtDocumento, b_Empresa, B_Especie,
              b_Fornecedor, B_Local, B_Contrato, b_Matricula, b_indice, b_Banco, DBDateEdit2, DBDateEdit3, DBDateEdit4,
              edmObservacao, edmObservacaoPagEletronico, DBComboBox1, cxDBCalcEdit1, RG_Origem},
             true);
    // Enables all origins by index, whatever their number, and then closes the advance again, as
    // the constructor did.
    for (int i = 0; i < RG_Origem->Items().size(); ++i)
        RG_Origem->setItemEnabled(i, true);
    RG_Origem->setItemEnabled(PosicaoOrigem(QStringLiteral("A")), false);
    removeNotas_ = false;
    F_Titulo_Pagar_Detalhe_Anexos->Fecha();
    if (db::IsEditState(ds.State()))
        ds.Cancel();
}

// Refreshes a tab on entry, because its content depends on values that may have been changed on
// another tab since the last load.
void TF_Titulo_Pagar_Detalhe::PageControl1Change(QObject*)
{
    if (PageControl1->ActivePage() == TabSheet4)
        F_Titulo_Pagar_Detalhe_Modalidade->Reabre(titulo());
    if (PageControl1->ActivePage() == TabSheet2) {
        // The split rows are generated first so that the totals shown next include them.
        F_Titulo_Pagar_Detalhe_Custo->GeraCustoTituloPagar();
        // A value typed since the editor opened is what is left while the title has no lines.
        F_Titulo_Pagar_Detalhe_Custo->MostraTotais();
    }
    // Runs on every page change and not for one tab only, so the origin restriction is renewed
    // whichever page is entered.
    desabilita_origem_avulso();
    if (PageControl1->ActivePage() == tbFavorecido)
        AjustaDocumentoFavorecido();
    if (PageControl1->ActivePage() == TabSheet3)
        EntraHistoricoPagamento();
}

} // namespace zorva
