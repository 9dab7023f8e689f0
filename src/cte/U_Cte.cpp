/*
 * Runs the CT-e list console: filter boxes feed one query, whose rows can be marked, edited,
 * deleted, copied, corrected and handed to the e-Doc manager. Opening MainTable is the hub,
 * because its BeforeOpen hook gathers the boxes into the filter; a reload is therefore a close and
 * an open. The constructor builds queries, panels, grid and buttons, then connects the events, and
 * FormCreate then creates the editor and selects company and issuer. Marks live in the SEL field
 * of the loaded rows. The e-Doc, correction letter and copy actions go through comRecarga, which
 * reloads the list even after an error.
 */
#include "U_Cte.h"

#include "CteListQuery.h"
#include "CteRecord.h"
#include "ServicosCCe.h"
#include "ServicosCteCopiar.h"
#include "ServicosEDoc.h"
#include "U_CteApoio.h"

#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_Datamodule_Library.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace zorva {

namespace {

const QString kTodos = QStringLiteral("<Todos>");
const QString kInformeEmitente = QStringLiteral("Atenção! Informe o Emitente!");

// Lookups of the filter boxes.
const QString kPesquisaEmitente = QStringLiteral(
    "SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\", E.FANTASIA \"Fantasia\"\n"
    "  FROM ZORVA_VEN.V_ENTIDADE E\n"
    "  JOIN ZORVA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE\n"
    " WHERE T.GERAR_CONHECIMENTO_TRANSPORTE = 1");

// A freight letter counts only with its CT-e and that CT-e's subcontracted carrier.
const QString kCartaFreteJuncoes = QStringLiteral(
    "  FROM ZORVA_FIS.CTE_CARTA_FRETE CF\n"
    "  JOIN ZORVA_FIS.CTE C ON C.ID_CTE = CF.ID_CTE\n"
    "  JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.SUBCONTRATADO_ID_ENTIDADE\n");

const QString kPesquisaCarta = QStringLiteral(
    "SELECT CF.NUMERO_CARTA_FRETE \"Carta Frete\", C.NUMERO_DOCUMENTO \"Número Documento\", E.NOME \"Sub-Contratado\"\n")
    + kCartaFreteJuncoes;

// Shares its joins with kPesquisaCarta, so a number typed by hand is accepted under the same
// conditions as one picked from the search.
const QString kNomeCarta = QStringLiteral("SELECT E.NOME\n") + kCartaFreteJuncoes
                           + QStringLiteral(" WHERE CF.NUMERO_CARTA_FRETE = :numero");

// The payer's entity name by TOMADOR_PAPEL.
const QString kTomadorNome = QStringLiteral(
    "DECODE(C.TOMADOR_PAPEL, 0, REM.NOME, 1, EXPE.NOME, 2, REC.NOME, 3, DEST.NOME, 4, TOM.NOME)");
// Left joins, because a CT-e need not have all five parties: an inner join would drop a CT-e
// without, say, an EXPEDIDOR from the search. The DECODE then picks one of the names, for example
// DEST.NOME when TOMADOR_PAPEL is 3.
const QString kTomadorJuncoes = QStringLiteral(
    "  FROM ZORVA_FIS.CTE C\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE REM ON REM.ID_ENTIDADE = C.REMETENTE_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE EXPE ON EXPE.ID_ENTIDADE = C.EXPEDIDOR_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE REC ON REC.ID_ENTIDADE = C.RECEBEDOR_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE DEST ON DEST.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE TOM ON TOM.ID_ENTIDADE = C.TOMADOR_ID_ENTIDADE\n");

// The company code comes from the company list, never from typed text.
QString pesquisaCte(qint64 empresa)
{
    // Company 0 leaves the WHERE out and lists the CT-es of all companies; company 5 adds "WHERE
    // C.CODIGO_EMPRESA = 5". The code is put into the text itself, which is why the parameter is a
    // number and not a string.
    return QStringLiteral("SELECT C.NUMERO_DOCUMENTO \"Número\", C.SERIE \"Série\", C.ID_CTE \"Chave\", "
                          "C.CHAVE_ACESSO \"Chave Acesso\", %1 \"Tomador\"\n")
               .arg(kTomadorNome)
           + kTomadorJuncoes
           + (empresa != 0 ? QStringLiteral(" WHERE C.CODIGO_EMPRESA = %1\n").arg(empresa) : QString())
           + QStringLiteral(" ORDER BY C.ID_CTE DESC");
}

// Follows the rule of pesquisaCte through a parameter: company 0 switches the condition off, and
// with company 5 a number that exists just in company 7 finds no row.
const QString kDescricaoCte = QStringLiteral("SELECT C.SERIE, C.ID_CTE, %1 TOMADOR\n").arg(kTomadorNome)
                              + kTomadorJuncoes
                              + QStringLiteral(" WHERE C.NUMERO_DOCUMENTO = :numero\n"
                                               "   AND (:empresa = 0 OR C.CODIGO_EMPRESA = :empresa)");

// Shows the hyphen of a plate as a blank, so "ABC-1234" reads "ABC 1234". The search and the label
// next to the box share it and thus show the same text. It names the alias E, which a query using
// it must give to the equipment table.
const QString kPlacaEquipamento = QStringLiteral("REPLACE(E.NUMERO_PLACA, '-', ' ')");

// The left joins can repeat an equipment that has several parameter rows. None of the joined
// columns is selected, so DISTINCT folds the repeats back into one line.
const QString kPesquisaVeiculo = QStringLiteral(
    "SELECT DISTINCT E.CODIGO_EQUIPAMENTO \"Código\",\n"
    "       SUBSTR(ZORVA_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) \"Descrição\",\n"
    "       %1 \"Placa\"\n"
    "  FROM ZORVA_FRO.EQUIPAMENTO E\n"
    "  LEFT JOIN ZORVA_VEN.PARAMETRO_EQUIPAMENTO PE ON PE.CODIGO_EQUIPAMENTO = E.CODIGO_EQUIPAMENTO\n"
    "  LEFT JOIN ZORVA_RH.V_FUNCIONARIO_ATIVO F ON F.CODIGO_FUNCIONARIO = PE.CODIGO_FUNCIONARIO\n"
    " ORDER BY 1").arg(kPlacaEquipamento);

const QString kPlacaVeiculo = QStringLiteral(
    "SELECT %1 PLACA FROM ZORVA_FRO.EQUIPAMENTO E WHERE E.CODIGO_EQUIPAMENTO = :numero").arg(kPlacaEquipamento);

// Counts the CT-e's own trip rows whose trip also holds a different CT-e, not the number of those
// others. A CT-e alone in its trip gives 0; one row in a trip shared with two more gives 1. The
// caller therefore tests for more than 0.
const QString kOutrosCtesDaViagem = QStringLiteral(
    "SELECT COUNT(*)\n"
    "  FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO P\n"
    "  JOIN ZORVA_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = P.ID_CTE_VIAGEM\n"
    " WHERE P.ID_CTE = :id_cte\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO O\n"
    "                WHERE O.ID_CTE_VIAGEM = P.ID_CTE_VIAGEM AND O.ID_CTE <> :id_cte)");

// A number box of the search panel: whole numbers with thousands separators.
TNumEdit* caixaNumero(QWidget* dono, const QString& nome)
{
    auto* caixa = new TNumEdit(dono, nome);
    caixa->setDecimals(0);
    caixa->setShowSeparator(true);
    return caixa;
}

ui::TSpeedButton* botaoSelecao(QWidget* dono, const QString& nome, const QString& texto)
{
    auto* botao = new ui::TSpeedButton(dono, nome, texto);
    botao->setToolTip(texto);
    return botao;
}

// Screen updates of the list stay off for the scope, also when it fails.
class ControlesSuspensos {
public:
    // Holds a reference, so the dataset has to outlive the scope. The destructor undoes the
    // suspension on a normal end and on an exception alike.
    explicit ControlesSuspensos(db::Dataset& ds) : ds_(ds) { ds_.DisableControls(); }
    ~ControlesSuspensos() { ds_.EnableControls(); }
    // Not copyable: a copy would call EnableControls a second time for a single DisableControls.
    ControlesSuspensos(const ControlesSuspensos&) = delete;
    ControlesSuspensos& operator=(const ControlesSuspensos&) = delete;

private:
    db::Dataset& ds_;
};

// A CT-e without a state letter counts as still being typed, the same as "D"; the trim lets a
// padded "D " match too.
bool emDigitacao(const QVariant& situacao)
{
    const QString letra = situacao.toString().trimmed();
    return letra.isEmpty() || letra == QLatin1String("D");
}

} // namespace

TF_Cte* ConsoleCte()
{
    // Gives null while F_Cte is null or holds a form of another class, so callers have to test the
    // result.
    return qobject_cast<TF_Cte*>(F_Cte);
}

TF_Cte::TF_Cte(QWidget* owner) : TF_EntryGrid5(owner, QStringLiteral("F_Cte"))
{
    setCaption(QStringLiteral("Conhecimento de Transporte Eletronico - CTe"));
    KeyPreview = true;
    // The order of these steps counts: criaPesquisa hands DS_Empresa to the company box, and
    // ligaEventos writes handlers into the boxes, grid and buttons, so those must exist by then.
    criaConsultas();
    criaPesquisa();
    criaGrade();
    criaBotoes();
    ligaEventos();
    // As wide as a laptop's screen, so that the list's columns show; the window is kept on smaller screens.
    resize(1366, 720);
    // Comes last because it opens Q_Empresa and writes into the company and issuer boxes built
    // above.
    FormCreate(this);
}

TF_Cte::~TF_Cte() = default;

void TF_Cte::criaConsultas()
{
    // Sets the statement; the filter values follow at opening time, through MainTableBeforeOpen
    // and CteListQuery::Prepare.
    MainTable->SQL.SetLines(CteListQuery::SQL());
    CteRecord::SetUpdateStatements(*UPD_MainTable);

    Q_Empresa = CriaConsultaTela(this, QStringLiteral("Q_Empresa"), kSqlEmpresas);
    DS_Empresa = new db::DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->SetDataSet(Q_Empresa);
    Q_Parametros = CriaConsultaTela(this, QStringLiteral("Q_Parametros"), kSqlParametrosEmitente);

    Q_Observacoes = CriaConsultaTela(this, QStringLiteral("Q_Observacoes"), CteRecord::ObservacoesSQL().join(u'\n'));
    UPD_Observacoes = new db::UpdateSql(this);
    UPD_Observacoes->setObjectName(QStringLiteral("UPD_Observacoes"));
    CteRecord::SetObservacoesUpdateStatements(*UPD_Observacoes);
    // Posted notes are held in memory until ApplyUpdates sends them out with the statements of
    // UPD_Observacoes; Q_ObservacoesAfterPost makes that call.
    Q_Observacoes->SetCachedUpdates(true);
    Q_Observacoes->SetUpdateObject(UPD_Observacoes);
    DS_Observacoes = new db::DataSource(this);
    DS_Observacoes->setObjectName(QStringLiteral("DS_Observacoes"));
    DS_Observacoes->SetDataSet(Q_Observacoes);
}

void TF_Cte::criaPesquisa()
{
    pnlPesquisa = new ui::TPanel(this, QStringLiteral("pnlPesquisa"));
    // The layout has two groups of four columns: caption, box, search button and description at 0
    // to 3, and again at 4 to 7. A call of comPesquisa with column 4 puts the caption in 4, the
    // box in 5, the button in 6 and the description in 7.
    auto* grade = new QGridLayout(pnlPesquisa);
    const auto rotulo = [&](const QString& texto, int linha, int coluna) {
        grade->addWidget(new ui::TLabel(pnlPesquisa, {}, texto), linha, coluna);
    };
    // A code box with its caption; with a lookup, also its search button and description label.
    const auto filtro = [&](const QString& texto, int linha, int coluna, const QString& nome, TNumEdit*& caixa) {
        rotulo(texto, linha, coluna);
        // The parameter is a reference to the member pointer, so this assignment is what sets
        // edtEmitente, edtCTe and the other box members.
        caixa = caixaNumero(pnlPesquisa, nome);
        grade->addWidget(caixa, linha, coluna + 1);
    };
    const auto comPesquisa = [&](const QString& texto, int linha, int coluna, const QString& nome, TNumEdit*& caixa,
                                 ui::TSpeedButton*& botao, const QString& nomeBotao, ui::TLabel*& descricao,
                                 const QString& nomeDescricao, const QString& inicial) {
        filtro(texto, linha, coluna, nome, caixa);
        botao = new ui::TSpeedButton(pnlPesquisa, nomeBotao, QStringLiteral("..."));
        grade->addWidget(botao, linha, coluna + 2);
        descricao = new ui::TLabel(pnlPesquisa, nomeDescricao, inicial);
        grade->addWidget(descricao, linha, coluna + 3);
    };

    rotulo(QStringLiteral("Empresa"), 0, 0);
    dblEmpresa = new ui::TDBLookupComboBox(pnlPesquisa, QStringLiteral("dblEmpresa"));
    dblEmpresa->setListSource(DS_Empresa);
    dblEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    dblEmpresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    // Spans columns 1 to 3, since the company has no search button or description of its own.
    grade->addWidget(dblEmpresa, 0, 1, 1, 3);
    comPesquisa(QStringLiteral("Emitente"), 0, 4, QStringLiteral("edtEmitente"), edtEmitente, b_emitente,
                QStringLiteral("b_emitente"), lblEmitenteNome, QStringLiteral("lblEmitenteNome"), QString());
    comPesquisa(QStringLiteral("Carta Frete"), 1, 0, QStringLiteral("edtCarta"), edtCarta, btnCarta,
                QStringLiteral("btnCarta"), lbnCarta, QStringLiteral("lbnCarta"), kTodos);
    comPesquisa(QStringLiteral("CTe"), 1, 4, QStringLiteral("edtCTe"), edtCTe, btnCTe, QStringLiteral("btnCTe"), lbnCTe,
                QStringLiteral("lbnCTe"), kTodos);
    comPesquisa(QStringLiteral("Veículo"), 2, 0, QStringLiteral("edtVeiculo"), edtVeiculo, btnVeiculo,
                QStringLiteral("btnVeiculo"), lbnVeiculo, QStringLiteral("lbnVeiculo"), kTodos);
    filtro(QStringLiteral("Nota Embarcada"), 2, 4, QStringLiteral("edtNotaEmbarcada"), edtNotaEmbarcada);
    // The boxes of the issuer's column hold a number of nine digits; the room they leave goes to
    // the issuer's name.
    const int largura = edtEmitente->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999")) + 24;
    // These three boxes share column 5, so all of them need the limit: a single wider one would
    // widen the column for the others.
    for (TNumEdit* caixa : {edtEmitente, edtCTe, edtNotaEmbarcada})
        caixa->setMaximumWidth(largura);

    auto* situacao = new ui::TGroupBox(pnlPesquisa, {}, QStringLiteral("Situação"));
    auto* caixas = new QHBoxLayout(situacao);
    const auto caixa = [&](const QString& nome, const QString& texto) {
        auto* marcada = new ui::TCheckBox(situacao, nome, texto);
        // The boxes start checked, so that the first listing covers the four states. Their
        // handlers are connected later, in ligaEventos, so checking them here starts no search.
        marcada->setChecked(true);
        caixas->addWidget(marcada);
        return marcada;
    };
    CkbEmEmissao = caixa(QStringLiteral("CkbEmEmissao"), QStringLiteral("Digitação"));
    CkbEmitidas = caixa(QStringLiteral("CkbEmitidas"), QStringLiteral("Processamento"));
    CkbDenegado = caixa(QStringLiteral("CkbDenegado"), QStringLiteral("Denegado"));
    CkbCancelado = caixa(QStringLiteral("CkbCancelado"), QStringLiteral("Cancelado"));
    grade->addWidget(situacao, 3, 0, 1, 4);

    pnlPeriodo = new ui::TPanel(pnlPesquisa, QStringLiteral("pnlPeriodo"));
    auto* periodo = new QHBoxLayout(pnlPeriodo);
    ckbPeriodo = new ui::TCheckBox(pnlPeriodo, QStringLiteral("ckbPeriodo"), QStringLiteral("Periodo Emissão"));
    edtDataInicial = new ui::TcxDateEdit(pnlPeriodo, QStringLiteral("edtDataInicial"));
    edtDataFinal = new ui::TcxDateEdit(pnlPeriodo, QStringLiteral("edtDataFinal"));
    periodo->addWidget(ckbPeriodo);
    periodo->addWidget(edtDataInicial);
    periodo->addWidget(edtDataFinal);
    grade->addWidget(pnlPeriodo, 3, 4, 1, 4);
    // The room the boxes leave goes to the issuer's name: a carrier's name is read whole.
    grade->setColumnStretch(7, 1);

    FormColumn(*this).addWidget(pnlPesquisa);
}

void TF_Cte::criaGrade()
{
    cxgCTe = new ui::TcxGrid(this, QStringLiteral("cxgCTe"));
    cxgCTe->setDataSource(DS_MainTable);
    // The mark is stored as 1 or 0 in SEL; B_PrintClick and marca rely on these two values.
    cxgCTe->AddColumn(QStringLiteral("SEL"), QStringLiteral(" "), 24).setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    const std::pair<const char*, const char*> colunas[] = {
        {"DESC_ORIGEM", "Origem"},
        {"MODELO_DOCUMENTO_FISCAL", "Mod."},
        {"ESPECIE", "Esp."},
        {"SERIE", "Série"},
        {"NUMERO_DOCUMENTO", "Número CTe"},
        {"SITUACAO_DESCRICAO", "Situação"},
        {"FORMA_EMISSAO_DESC", "Modo"},
        {"PLACA_VEICULO", "Placa"},
        {"NOME_MOTORISTA", "Motorista"},
        {"DESTINATARIO_RAZAO_SOCIAL", "Destinatário"},
        {"DATA_EMISSAO", "Emissão"},
        {"VALOR_PRESTACAO_SERVICO_TOTAL", "Valor"},
        {"TOMADOR_GRID", "Tomador"},
        {"EMITENTE_RAZAO_SOCIAL", "Emitente"},
        {"ID_CTE", ""},
        {"ID_CTE_VIAGEM", "N º Viagem"},
    };
    // The data columns are read-only, which leaves SEL as the cell the user can change. Titles are
    // read as UTF-8 for their accents, while the field names are plain ASCII.
    for (const auto& [campo, titulo] : colunas)
        cxgCTe->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo)).setReadOnly(true);
    // Hidden from the user, but the code reads this key from the grid rows by field name: marca
    // finds the record with it and B_PrintClick hands it to the manager.
    cxgCTe->ColumnByField(QStringLiteral("ID_CTE"))->setVisible(false);
    // Every column takes the width of its title and texts: a long issuer or payer name, an
    // imported CT-e's "Importação", a contingency mode, are read whole.
    cxgCTe->setFitColumnsToContent(true);
    FormColumn(*this).addWidget(cxgCTe, 1);

    pnlBotoesSelecao = new ui::TPanel(this, QStringLiteral("pnlBotoesSelecao"));
    auto* botoes = new QHBoxLayout(pnlBotoesSelecao);
    b_SelecionarTodos = botaoSelecao(pnlBotoesSelecao, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = botaoSelecao(pnlBotoesSelecao, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botaoSelecao(pnlBotoesSelecao, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"));
    btnExportaExcel = botaoSelecao(pnlBotoesSelecao, QStringLiteral("btnExportaExcel"), QStringLiteral("Exportar"));
    for (QWidget* botao : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao, btnExportaExcel})
        botoes->addWidget(botao);
    botoes->addStretch();
    FormColumn(*this).addWidget(pnlBotoesSelecao);
}

void TF_Cte::criaBotoes()
{
    B_eDoc = AddToolButton(*ToolBar1, QStringLiteral("B_eDoc"), QStringLiteral("e&Doc"),
                           QStringLiteral("Abrir gerenciador eDoc"));
    btnCopiar = AddToolButton(*ToolBar1, QStringLiteral("btnCopiar"), QStringLiteral("&Copiar"),
                              QStringLiteral("Copiar o CTe selecionado"));
    btnCartaCorrecaoCTe = AddToolButton(*ToolBar1, QStringLiteral("btnCartaCorrecaoCTe"),
                                        QStringLiteral("Ca&rta Correção"), QStringLiteral("Gerar Carta de Correção"));
    // Neither the criteria filter nor the list print: their buttons, menu items and shortcuts
    // are gone.
    B_Filtro->hide();
    B_Print->hide();
    for (ui::TMenuItem* item : {Filtro1, Imprime1, N2})
        item->setVisible(false);
}

void TF_Cte::ligaEventos()
{
    OnShow = ui::handler(this, &TF_Cte::FormShow);
    OnDestroy = ui::handler(this, &TF_Cte::FormDestroy);
    // Hung on the dataset and not on the search button, so an opening of MainTable takes the
    // current boxes whichever action set it off.
    MainTable->BeforeOpen = [this](db::Dataset& ds) { MainTableBeforeOpen(ds); };
    MainTable->AfterOpen = [this](db::Dataset& ds) { MainTableAfterOpen(ds); };
    Q_Observacoes->AfterPost = [this](db::Dataset& ds) { Q_ObservacoesAfterPost(ds); };

    B_Novo->OnClick = ui::handler(this, &TF_Cte::B_NovoClick);
    B_Altera->OnClick = ui::handler(this, &TF_Cte::B_AlteraClick);
    B_Exclui->OnClick = ui::handler(this, &TF_Cte::B_ExcluiClick);
    B_Localiza->OnClick = ui::handler(this, &TF_Cte::B_LocalizaClick);
    // The e-Doc button runs B_PrintClick, the handler that hands over the marked CT-es; the
    // toolbar's B_Print is hidden in criaBotoes.
    B_eDoc->OnClick = ui::handler(this, &TF_Cte::B_PrintClick);
    btnCopiar->OnClick = ui::handler(this, &TF_Cte::btnCopiarClick);
    btnCartaCorrecaoCTe->OnClick = ui::handler(this, &TF_Cte::btnCartaCorrecaoCTeClick);
    cxgCTe->OnDblClick = ui::handler(this, &TF_Cte::cxgCTeDBTableView1CellDblClick);
    cxgCTe->OnCellStyle = [this](const ui::GridRow& row, ui::TColumn& column, ui::TCellStyle& style) {
        cxgCTeDBTableView1CustomDrawCell(row, column, style);
    };

    CkbEmEmissao->OnClick = ui::handler(this, &TF_Cte::CkbEmEmissaoClick);
    CkbEmitidas->OnClick = ui::handler(this, &TF_Cte::CkbEmitidasClick);
    CkbDenegado->OnClick = ui::handler(this, &TF_Cte::CkbDenegadoClick);
    CkbCancelado->OnClick = ui::handler(this, &TF_Cte::CkbCanceladoClick);
    ckbPeriodo->OnClick = ui::handler(this, &TF_Cte::ckbPeriodoClick);
    dblEmpresa->OnCloseUp = ui::handler(this, &TF_Cte::dblEmpresaCloseUp);
    // A company chosen with the arrow keys while the list is closed takes its issuer as well:
    // the box and the filter never disagree. Connected after the box's own pick, so the key
    // read is the one just chosen.
    ui::connectGuarded(dblEmpresa, &QComboBox::activated, this, [this] { leEmitenteDaEmpresa(); });

    b_emitente->OnClick = ui::handler(this, &TF_Cte::b_emitenteClick);
    btnCarta->OnClick = ui::handler(this, &TF_Cte::btnCartaClick);
    btnCTe->OnClick = ui::handler(this, &TF_Cte::btnCTeClick);
    btnVeiculo->OnClick = ui::handler(this, &TF_Cte::btnVeiculoClick);
    edtEmitente->OnExit = ui::handler(this, &TF_Cte::edtEmitenteExit);
    edtCarta->OnExit = ui::handler(this, &TF_Cte::edtCartaExit);
    edtCTe->OnExit = ui::handler(this, &TF_Cte::edtCTeExit);
    edtVeiculo->OnExit = ui::handler(this, &TF_Cte::edtVeiculoExit);
    // Turns a member function into a key handler. Key stays a reference all the way through, so a
    // change made to it by the handler reaches the sender.
    const auto teclas = [this](void (TF_Cte::*metodo)(QObject*, int&, Qt::KeyboardModifiers)) {
        return [this, metodo](QObject* sender, int& key, Qt::KeyboardModifiers shift) { (this->*metodo)(sender, key, shift); };
    };
    edtEmitente->OnKeyDown = teclas(&TF_Cte::edtEmitenteKeyDown);
    edtCarta->OnKeyDown = teclas(&TF_Cte::edtCartaKeyDown);
    edtCTe->OnKeyDown = teclas(&TF_Cte::edtCTeKeyDown);
    edtVeiculo->OnKeyDown = teclas(&TF_Cte::edtVeiculoKeyDown);

    b_SelecionarTodos->OnClick = ui::handler(this, &TF_Cte::b_SelecionarTodosClick);
    b_DesmarcarTodos->OnClick = ui::handler(this, &TF_Cte::b_DesmarcarTodosClick);
    b_InverterSelecao->OnClick = ui::handler(this, &TF_Cte::b_InverterSelecaoClick);
    btnExportaExcel->OnClick = ui::handler(this, &TF_Cte::btnExportaExcelClick);
}

// ---- Creation, show, destruction ----

void TF_Cte::FormCreate(QObject* Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // Cleared so that no CT-e is carried over: MainTableBeforeOpen passes v_id_cte_retorno on in
    // the list filter.
    v_id_cte_retorno = v_id_emitente_cte_retorno = v_codigo_empresa_cte_retorno = v_codigo_emitente_cte_retorno = 0;
    idCteSubstituido = 0;
    v_origem = QStringLiteral("N");
    // Created without a parent widget and kept for the life of the form; the new, alter and delete
    // buttons all work through this one editor.
    F_CteDetalhe = ServicoTela<EditorCte>::Cria(nullptr);
    criaRegras();
    // The company list must be open before selecionaEmpresa can locate a row in it, and the
    // company must be selected before leEmitenteDaEmpresa reads its key from the box.
    Q_Empresa->Open();
    selecionaEmpresa(EmpresaAtual());
    emProcessoSubstituicao = false;
    chaveAcessoReferenciada.clear();
    leEmitenteDaEmpresa();
    // Read once and kept, because MainTableAfterOpen needs MASK_CNPJ at each opening of the list.
    const MascarasDocumento mascaras = LeMascarasDocumento();
    MASK_CPF = mascaras.cpf;
    MASK_CNPJ = mascaras.cnpj;
}

void TF_Cte::FormShow(QObject* Sender)
{
    // The period is set before the base class's FormShow, so a list opened from there would
    // already find it. The date is read once, which keeps both ends on the same day even around
    // midnight.
    ckbPeriodo->setChecked(true);
    const QDate hoje = DataHoraServidor().date();
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);
    TF_EntryGrid5::FormShow(Sender);
    // Called directly so that the date boxes match the check box even if setChecked changed
    // nothing and raised no event.
    ckbPeriodoClick(ckbPeriodo);
    mostraSituacoes();
}

void TF_Cte::FormDestroy(QObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    // Released after the base class's own steps. F_CteDetalhe is null from here on, so the new,
    // alter and delete handlers must not run any more.
    F_CteDetalhe.reset();
}

// Each state box carries the caption and colour of the state it lists; the colours also paint
// the rows.
void TF_Cte::mostraSituacoes()
{
    // Ties the state letters to the boxes: A belongs to CkbEmitidas and G to CkbDenegado. The
    // captions given in criaPesquisa are replaced here by the descriptions that were read.
    const std::pair<const char*, ui::TCheckBox*> caixas[] = {
        {"D", CkbEmEmissao}, {"A", CkbEmitidas}, {"C", CkbCancelado}, {"G", CkbDenegado}};
    for (const auto& [letra, caixa] : caixas) {
        const DescricaoSituacao situacao = LeDescricaoSituacao(QLatin1String(letra));
        caixa->setText(situacao.descricao);
        DefineCorFonte(caixa, situacao.cor);
    }
    // Rows take their colour from the boxes while they are painted, so the grid has to repaint to
    // show the new colours.
    cxgCTe->viewport()->update();
}

// ---- The list ----

void TF_Cte::MainTableBeforeOpen(db::Dataset& DataSet)
{
    CteListaFiltro filtro;
    // Is 0 while the company list is closed or empty.
    filtro.codigoEmpresa = double(codigoEmpresa());
    filtro.codigoEntidade = edtEmitente->Value();
    // The boxes hold days, so both ends go in at 00:00. With the period FormShow sets, a single
    // day, the two values are equal.
    filtro.dataInicial = QDateTime(edtDataInicial->Date(), QTime(0, 0));
    filtro.dataFinal = QDateTime(edtDataFinal->Date(), QTime(0, 0));
    // The dates are passed even when the box is unchecked; this flag travels with them so that the
    // two cases can be told apart.
    filtro.periodo = ckbPeriodo->Checked();
    filtro.emEmissao = CkbEmEmissao->Checked();
    filtro.emitidas = CkbEmitidas->Checked();
    filtro.denegado = CkbDenegado->Checked();
    filtro.cancelado = CkbCancelado->Checked();
    filtro.idCteRetorno = v_id_cte_retorno;
    filtro.numeroCartaFrete = edtCarta->Value();
    filtro.numeroDocumento = edtCTe->Value();
    filtro.notaEmbarcada = edtNotaEmbarcada->Value();
    filtro.veiculo = edtVeiculo->Value();
    CteListQuery::Prepare(DataSet, filtro);
}

void TF_Cte::MainTableAfterOpen(db::Dataset& DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // Done after the opening, when the fields of the result are there to be formatted.
    CteListQuery::SetFieldFormats(DataSet, MASK_CNPJ);
}

void TF_Cte::Q_ObservacoesAfterPost(db::Dataset& DataSet)
{
    DataSet.ApplyUpdates();
}

void TF_Cte::reabreLista()
{
    // The close is needed for the filter to count again: the boxes are read in BeforeOpen, which
    // runs when the query opens. The row that was current is not looked up again here.
    MainTable->Close();
    MainTable->Open();
}

void TF_Cte::comRecarga(const std::function<void()>& acao)
{
    // Reloads on failure too, because the action may have changed some CT-es before it failed. The
    // error is thrown on after the reload; if the reload itself fails, its error takes the place
    // of the first.
    try {
        acao();
    } catch (...) {
        reabreLista();
        throw;
    }
    // Outside the try, so a reload that fails here is not run a second time by the handler.
    reabreLista();
}

void TF_Cte::B_LocalizaClick(QObject* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    reabreLista();
}

void TF_Cte::CkbEmEmissaoClick(QObject*)
{
    // Goes through the button and not straight to reabreLista, so that the base class's part of
    // B_LocalizaClick runs as well. The other three state boxes do the same.
    B_Localiza->Click();
}

void TF_Cte::CkbEmitidasClick(QObject*)
{
    B_Localiza->Click();
}

void TF_Cte::CkbDenegadoClick(QObject*)
{
    B_Localiza->Click();
}

void TF_Cte::CkbCanceladoClick(QObject*)
{
    B_Localiza->Click();
}

void TF_Cte::cxgCTeDBTableView1CustomDrawCell(const ui::GridRow& Row, ui::TColumn&, ui::TCellStyle& Style)
{
    // The description picks the box whose colour the row takes: "Autorizado" gets that of
    // CkbEmitidas. A description that matches none of the three texts, an empty one included, is
    // painted like a CT-e being typed. The match is on the exact text, so the descriptions in the
    // list query must keep this wording.
    const QString situacao = Row.Value(QStringLiteral("SITUACAO_DESCRICAO")).toString();
    const ui::TCheckBox* caixa = CkbEmEmissao;
    if (situacao == QLatin1String("Autorizado"))
        caixa = CkbEmitidas;
    else if (situacao == QLatin1String("Cancelado"))
        caixa = CkbCancelado;
    else if (situacao == QLatin1String("Denegado"))
        caixa = CkbDenegado;
    Style.FontColor = CorFonte(caixa);
}

// ---- Company, issuer and period ----

qint64 TF_Cte::codigoEmpresa() const
{
    // The 0 for "no company" is what pesquisaCte and kDescricaoCte take as no restriction.
    // Otherwise the answer is the current row of Q_Empresa, so moving that query changes the
    // company of the filter.
    if (!Q_Empresa->Active() || Q_Empresa->IsEmpty())
        return 0;
    return Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
}

void TF_Cte::selecionaEmpresa(qint64 empresa)
{
    // The query and the box are moved together because they are read separately: codigoEmpresa
    // looks at the query's current row, leEmitenteDaEmpresa at the box's key.
    Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
    dblEmpresa->setKeyValue(empresa);
}

void TF_Cte::leEmitenteDaEmpresa()
{
    // Closed first so that the next opening runs with the new company's parameter.
    Q_Parametros->Close();
    Q_Parametros->ParamByName(QStringLiteral("codigo_empresa")).SetValue(dblEmpresa->KeyValue());
    Q_Parametros->Open();
    if (Q_Parametros->IsEmpty()) {
        // A company without an issuer leaves 0 in the box, the value on which temEmitente and
        // B_PrintClick stop. Clearing both parts keeps the previous company's issuer from staying
        // in the filter.
        edtEmitente->setValue(0);
        lblEmitenteNome->setCaption(QString());
        return;
    }
    edtEmitente->setValue(Q_Parametros->FieldByName(QStringLiteral("CODIGO_ENTIDADE")).AsFloat());
    lblEmitenteNome->setCaption(Q_Parametros->FieldByName(QStringLiteral("NOME")).AsString());
}

void TF_Cte::dblEmpresaCloseUp(QObject*)
{
    leEmitenteDaEmpresa();
}

void TF_Cte::ckbPeriodoClick(QObject*)
{
    // Sets the look and state of the date boxes without reloading the list; the new period takes
    // effect at the next opening of MainTable.
    const bool periodo = ckbPeriodo->Checked();
    for (ui::TcxDateEdit* data : {edtDataInicial, edtDataFinal}) {
        data->setEnabled(periodo);
        data->setReadOnly(!periodo);
        data->setColor(periodo ? ui::clWhite : ui::clMenu);
    }
}

bool TF_Cte::temEmitente()
{
    // Tests just that a number is there; whether the code belongs to an active issuer is looked at
    // in edtEmitenteExit.
    if (edtEmitente->Value() != 0)
        return true;
    ui::MessageDlg(kInformeEmitente, ui::mtInformation, ui::mbOK);
    return false;
}

// ---- Filter boxes ----

void TF_Cte::b_emitenteClick(QObject*)
{
    const QVariant codigo = F_PesquisaGlobal5->Open(kPesquisaEmitente, 1, 2, kOperadorIniciado, pgWordSearch, QString());
    // A null answer means nothing was chosen, and the box and name stay as they were.
    if (codigo.isNull())
        return;
    edtEmitente->setValue(codigo.toDouble());
    FocaControle(*this, edtEmitente);
    // The exit check is run by hand on the chosen code, so that the name is filled in and an
    // inactive issuer is refused straight away.
    edtEmitenteExit(edtEmitente);
}

void TF_Cte::pesquisaFiltro(ui::TSpeedButton* botao, TNumEdit* caixa, const QString& sql, int coluna,
                            void (TF_Cte::*saida)(QObject*))
{
    if (!botao->isEnabled())
        return;
    FocaControle(*this, caixa);
    // The exit routine below runs even when nothing was chosen, and so describes the number still
    // in the box again. btnCTeClick and b_emitenteClick return early in that case.
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, coluna, kOperadorContendo, pgWordSearch, QString());
    if (!escolhido.isNull())
        caixa->setValue(escolhido.toDouble());
    (this->*saida)(caixa);
}

void TF_Cte::btnCartaClick(QObject*)
{
    pesquisaFiltro(btnCarta, edtCarta, kPesquisaCarta, 1, &TF_Cte::edtCartaExit);
}

void TF_Cte::btnCTeClick(QObject*)
{
    FocaControle(*this, edtCTe);
    // The statement is built at each click, since it depends on the company selected at that
    // moment; the other searches use fixed texts.
    const QVariant numero = F_PesquisaGlobal5->Open(pesquisaCte(codigoEmpresa()), 1, 1, kOperadorContendo, pgWordSearch, QString());
    if (numero.isNull())
        return;
    edtCTe->setValue(numero.toDouble());
    edtCTeExit(edtCTe);
}

void TF_Cte::btnVeiculoClick(QObject*)
{
    pesquisaFiltro(btnVeiculo, edtVeiculo, kPesquisaVeiculo, 3, &TF_Cte::edtVeiculoExit);
}

void TF_Cte::edtEmitenteExit(QObject*)
{
    const qint64 codigo = qint64(edtEmitente->Value());
    if (codigo == 0)
        return;
    // Two tables are passed in place of one, so their join has to sit in the extra condition.
    // Without it the code would pair with the row of any carrier, and an entity that issues no
    // CT-e would pass as an issuer.
    const QVariant nome = BuscaValorCampo(QStringLiteral("ZORVA_VEN.ENTIDADE ETD, ZORVA_VEN.TRANSPORTADORA TR"),
                                          QStringLiteral("ETD.NOME"), QStringLiteral("ETD.CODIGO_ENTIDADE"),
                                          QStringLiteral("ETD.ID_ENTIDADE = TR.ID_ENTIDADE AND TR.GERAR_CONHECIMENTO_TRANSPORTE = 1"),
                                          codigo);
    // A code that is no such issuer clears the name and raises no message.
    if (nome.isNull()) {
        lblEmitenteNome->setCaption(QString());
        return;
    }
    lblEmitenteNome->setCaption(nome.toString());
    const QVariant id = BuscaValorCampo(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
                                        QStringLiteral("CODIGO_ENTIDADE"), QString(), codigo);
    // A missing id, or any result of EntidadeAtiva other than 0, lets the issuer through; 0 is
    // taken as inactive and leads to the message below.
    if (id.isNull() || id.toLongLong() == 0 || EntidadeAtiva(id.toLongLong()) != 0)
        return;
    ui::MessageDlg(QStringLiteral("Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de "
                                  "Entidades! "),
                   ui::mtError, ui::mbOK);
    // Ends the action in progress once the user has been told why. The code and the name stay in
    // the boxes.
    throw ui::Abort();
}

void TF_Cte::edtCartaExit(QObject*)
{
    // DescreveFiltro gets the box, its label, the query and the text for a number not found; the
    // lambda turns the found row into the label. Fields(0) is the single column of kNomeCarta, the
    // subcontracted carrier's name.
    DescreveFiltro(*edtCarta, *lbnCarta, kNomeCarta, {}, QStringLiteral("Carta Frete invalida ou não embarcada."),
                   [](const db::Dataset& linha) { return linha.Fields(0).AsString(); });
}

void TF_Cte::edtCTeExit(QObject*)
{
    // The company goes along as a parameter, so a typed number is looked up within the same
    // company as the search button's list. The label then reads, for example, "Série: 1 -  Chave:
    // 4821 -  Tomador: " followed by the payer's name.
    DescreveFiltro(*edtCTe, *lbnCTe, kDescricaoCte, {{QStringLiteral("empresa"), codigoEmpresa()}},
                   QStringLiteral("CTe inválido ou não cadastrado."), [](const db::Dataset& linha) {
                       return QStringLiteral("Série: ") + linha.FieldByName(QStringLiteral("SERIE")).AsString()
                              + QStringLiteral(" -  Chave: ") + linha.FieldByName(QStringLiteral("ID_CTE")).AsString()
                              + QStringLiteral(" -  Tomador: ") + linha.FieldByName(QStringLiteral("TOMADOR")).AsString();
                   });
}

void TF_Cte::edtVeiculoExit(QObject*)
{
    // The label shows the plate, the single column of kPlacaVeiculo, with a blank for its hyphen.
    DescreveFiltro(*edtVeiculo, *lbnVeiculo, kPlacaVeiculo, {}, QStringLiteral("Veículo inválido ou não cadastrado."),
                   [](const db::Dataset& linha) { return linha.Fields(0).AsString(); });
}

void TF_Cte::edtEmitenteKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    // The key handlers pass the box's own search button to ApertaF3, so the keyboard and the mouse
    // follow the same path.
    ApertaF3(Key, b_emitente);
}

void TF_Cte::edtCartaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    ApertaF3(Key, btnCarta);
}

void TF_Cte::edtCTeKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    ApertaF3(Key, btnCTe);
}

void TF_Cte::edtVeiculoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    ApertaF3(Key, btnVeiculo);
}

// ---- Marks ----

void TF_Cte::marca(const std::function<int(int atual)>& novaMarca)
{
    MainTable->First();
    ControlesSuspensos suspensos(*MainTable);
    // Walks the rows of the grid and finds each one in the dataset by key, because the position of
    // a row in the grid need not be its position in the dataset. A key that is not found is
    // skipped. After the loop the dataset stands on the last record located.
    for (int i = 0; i < cxgCTe->RowCount(); ++i) {
        if (!MainTable->Locate(QStringLiteral("ID_CTE"), cxgCTe->Row(i).Value(QStringLiteral("ID_CTE"))))
            continue;
        db::Field& sel = MainTable->FieldByName(QStringLiteral("SEL"));
        const int marca = novaMarca(int(sel.AsInteger()));
        // A row that already has the wanted mark is left alone, which spares an edit and a post:
        // when all are being marked, rows at 1 are passed over.
        if (marca == sel.AsInteger())
            continue;
        MainTable->Edit();
        sel.SetAsInteger(marca);
        MainTable->Post();
    }
}

void TF_Cte::SelecionarCTes(int Valor)
{
    // Reloads first, so the marks fall on the CT-es that match the boxes as they are now, not on
    // an older listing.
    reabreLista();
    marca([Valor](int) { return Valor; });
}

void TF_Cte::InverterSelecaoRomaneios()
{
    // Works on the rows already loaded, since the new mark comes from the present one: 1 becomes
    // 0, and 0 or any other value becomes 1.
    marca([](int atual) { return atual == 1 ? 0 : 1; });
}

void TF_Cte::b_SelecionarTodosClick(QObject*)
{
    SelecionarCTes(1);
}

void TF_Cte::b_DesmarcarTodosClick(QObject*)
{
    SelecionarCTes(0);
}

void TF_Cte::b_InverterSelecaoClick(QObject*)
{
    InverterSelecaoRomaneios();
}

void TF_Cte::btnExportaExcelClick(QObject*)
{
    // With the list closed or empty the button does nothing and gives no message.
    if (MainTable->Active() && !MainTable->IsEmpty())
        ExportaGridExcel(cxgCTe);
}

// ---- New, alter, delete ----

void TF_Cte::B_NovoClick(QObject*)
{
    // The editor receives the list's own dataset to work on. The list is not reloaded here
    // afterwards, as B_AlteraClick does.
    if (temEmitente())
        F_CteDetalhe->NovoRegistro(*MainTable);
}

void TF_Cte::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    if (!temEmitente())
        return;
    F_CteDetalhe->AlteraRegistro(*MainTable);
    // Shows the CT-e as the database now holds it. An error in the editor skips this reload, which
    // is the difference from the actions that use comRecarga.
    reabreLista();
}

void TF_Cte::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    // Has to come before the deletion. Its result is not looked at, so a refusal must arrive as an
    // exception, which then skips the editor's call.
    exigeCteEmDigitacao(*MainTable);
    F_CteDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_Cte::cxgCTeDBTableView1CellDblClick(QObject*)
{
    // Through the button, so that a double click passes the same issuer check as B_Altera.
    B_Altera->Click();
}

// ---- Release and hand-over ----

void TF_Cte::fecharReabrirCTe(const QString& Operacao, qint64 id_cte)
{
    // Takes the state from the loaded list, so it is as fresh as the last reload. A CT-e that is
    // not in the list gives null and counts as open.
    const QVariant fechado = MainTable->Lookup(QStringLiteral("ID_CTE"), id_cte, QStringLiteral("FECHADO"));
    const int estado = fechado.isNull() ? 0 : fechado.toInt();
    // The procedure receives just the id and is told no direction, so the direction is checked
    // here: "F" acts when FECHADO is 0 and "R" when it is 1. Asking "F" for a CT-e already at 1
    // returns without a call, as does any other letter.
    const bool fecha = estado == 0 && Operacao == QLatin1String("F");
    const bool reabre = estado == 1 && Operacao == QLatin1String("R");
    if (!fecha && !reabre)
        return;
    try {
        db::Query::run(BaseDados(), QStringLiteral("begin\n  zorva_fis.pkg_cte.fechar_reabrir_cte(:p_id_cte);\nend;"),
                       {{QStringLiteral("p_id_cte"), id_cte}});
    } catch (const std::exception&) {
        // The original message is kept behind a heading. Since the error goes on to the caller,
        // the loop in B_PrintClick ends at the first CT-e that fails and the manager is not
        // opened.
        const QString texto = QStringLiteral("Problemas ao Fechar CTe!\r") + ui::exceptionMessage(std::current_exception());
        throw std::runtime_error(texto.toStdString());
    }
}

void TF_Cte::B_PrintClick(QObject* Sender)
{
    TF_EntryGrid5::B_PrintClick(Sender);
    // An empty box and a 0 both count as no issuer. The abort below ends the whole action, after
    // the focus has gone to the box to be filled in.
    const QString emitente = edtEmitente->text().trimmed();
    if (emitente.isEmpty() || emitente == QLatin1String("0")) {
        ui::MessageDlg(QStringLiteral("É obrigatório escolher o emitente antes de gerenciar a transmissão do cte!"),
                       ui::mtWarning, ui::mbOK);
        FocaControle(*this, edtEmitente);
        throw ui::Abort();
    }
    // Removes the ids of the previous hand-over; otherwise they would still be under the key and
    // the manager would list them along with the new ones.
    LimpaClausulaIn(kChaveCtesEDoc);
    // Posts a mark that is still being edited in the grid, so that the loop below sees it.
    MainTable->CheckBrowseMode();
    bool marcado = false;
    for (int i = 0; i < cxgCTe->RowCount(); ++i) {
        const ui::GridRow linha = cxgCTe->Row(i);
        if (linha.Value(QStringLiteral("SEL")).toInt() != 1)
            continue;
        marcado = true;
        const qint64 id = linha.Value(QStringLiteral("ID_CTE")).toLongLong();
        GravaClausulaIn(kChaveCtesEDoc, double(id));
        // The manager lists CT-es whose FECHADO is 1, so one still being typed has to be closed
        // before it opens. With two marked rows in states "D" and "A", both ids are written under
        // the key, but just the first goes through fecharReabrirCTe.
        if (emDigitacao(linha.Value(QStringLiteral("SITUACAO"))))
            fecharReabrirCTe(QStringLiteral("F"), id);
    }
    // Without a mark the key list has stayed empty, so the user is told here and the manager is
    // not opened.
    if (!marcado) {
        ui::MessageDlg(QStringLiteral("Por favor selecione um CTe para continuar!"), ui::mtInformation, ui::mbOK);
        return;
    }
    // The manager is created for this one call and destroyed when it returns; the reload then
    // brings in the states it may have changed.
    comRecarga([] { ServicoTela<TelaEDoc>::Cria(nullptr)->gerenciarCTe(); });
}

void TF_Cte::btnCartaCorrecaoCTeClick(QObject*)
{
    if (!temEmitente())
        return;
    // Works on the current row of the list; the marks in SEL play no part here or in
    // btnCopiarClick.
    const qint64 id = MainTable->FieldByName(QStringLiteral("ID_CTE")).AsInteger();
    if (db::Query::scalar(BaseDados(), kOutrosCtesDaViagem, {{QStringLiteral("id_cte"), id}}).toLongLong() > 0) {
        ui::MessageDlg(QStringLiteral("Atenção! Operação não permitida! O CTe está vinculado a uma Viagem que possui "
                                      "outros CTe´s vinculados."),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    // Captures the id by value, so the screen receives the very CT-e that was checked above,
    // whatever row the list stands on by then.
    comRecarga([id] {
        qint16 qtdeCCe = 0;
        ServicoTela<TelaCartaCorrecaoCTe>::Cria(nullptr)->gerenciarCCE(int(id), qtdeCCe);
    });
}

void TF_Cte::btnCopiarClick(QObject*)
{
    if (!temEmitente())
        return;
    comRecarga([this] {
        // AbreOrigem has to come before ShowModal, because it tells the screen which CT-e to copy.
        // The company and issuer passed are those of the filter boxes, not values read from the
        // CT-e's row.
        const auto copia = ServicoTela<TelaCteCopiar>::Cria(nullptr);
        copia->AbreOrigem(MainTable->FieldByName(QStringLiteral("ID_CTE")).AsInteger(), codigoEmpresa(),
                          qint64(edtEmitente->Value()));
        copia->ShowModal();
    });
}

} // namespace zorva
