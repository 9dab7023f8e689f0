// The frame of the manager screen: its panels and the CT-e page (list, grid, selection buttons),
// the CT-e entry point, the show and close of the form and the buttons that follow the ticks.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "cte/ServicosEDoc.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zorva {

namespace {

const char* const kSqlCte =
    "SELECT c.*,\n"
    "       CASE WHEN NVL(c.situacao, 'D') IN ('P','D') AND NVL(cat.documento_manual, 0) = 0 THEN 1 ELSE 0 END SEL,\n"
    "       c.id_cte ID_NOTA_FISCAL,\n"
    "       substr(zorva_fis.pkg_cte.descricao_situacao(c.situacao), 1, 100) DESCRICAO_SITUACAO,\n"
    "       DECODE(c.tipo_cte, 0, 'Normal', 1, 'Complemento de Valores', 2, 'Anulação de Valores',\n"
    "              3, 'Substitutivo') DESCRICAO_TIPO_CTE,\n"
    "       substr(zorva_fis.pkg_cte.descricao_forma_emissao(c.forma_emissao), 1, 100) MODO,\n"
    "       c.numero_protocolo || ' - ' || TO_CHAR(c.data_autorizacao, 'dd/mm/yyyy HH24:MI:SS') PROTOCOLO,\n"
    "       c.numero_protocolo_cancelamento || ' - '\n"
    "           || TO_CHAR(c.data_cancelamento, 'dd/mm/yyyy HH24:MI:SS') PROTOCOLO_CANCELAMENTO,\n"
    "       zorva.so_numero(c.emitente_cnpj) CNPJ, c.emitente_razao_social RAZAO_SOCIAL_EMITENTE,\n"
    "       NVL(c.valor_prestacao_servico_total, 0) VALOR_PREST_SERVICO_TOTAL,\n"
    "       NVL(cat.documento_manual, 0) DOCUMENTO_MANUAL, '' LINHA_DIGITAVEL,\n"
    "       s.numero_averbacao NUMERO_AVERBACAO,\n"
    "       DECODE(s.situacao_averbacao, 'A', 'Aut', 'P', 'Proc', 'C', 'Canc') SITUACAO_AVERBACAO\n"
    "  FROM ZORVA_FIS.CTE c\n"
    "  LEFT JOIN ZORVA_FIS.CATEGORIA_CTE cat ON cat.id_categoria_cte = c.id_categoria_cte\n"
    "  LEFT JOIN ZORVA_FIS.CTE_SEGURO s ON s.id_cte_seguro = (SELECT MIN(x.id_cte_seguro) FROM ZORVA_FIS.CTE_SEGURO x\n"
    "                                                        WHERE x.id_cte = c.id_cte AND x.responsavel_seguro = 4)\n"
    " WHERE c.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = :chave)\n"
    "   AND c.fechado = 1\n"
    " ORDER BY c.numero_documento";

const char* const kSqlCTeSelecionado =
    "SELECT c.id_cte, c.serie, c.especie, c.numero_documento, c.situacao, c.chave_acesso, c.fechado,\n"
    "       substr(zorva_nfe.descricao_situacao(c.situacao), 1, 100) Situacao_nota,\n"
    "       substr(zorva_fis.pkg_cte.descricao_forma_emissao(c.forma_emissao), 1, 100) Modo,\n"
    "       c.forma_emissao, c.tomador_papel, c.codigo_empresa,\n"
    "       NVL(cat.documento_manual, 0) documento_manual,\n"
    "       NVL(c.cte_importado_terceiro, 0) cte_importado_terceiro,\n"
    "       NVL(cat.documento_emitido_fora_sistema, 0) documento_emitido_fora_sistema\n"
    "  FROM ZORVA_FIS.CTE c\n"
    "  LEFT JOIN ZORVA_FIS.CATEGORIA_CTE cat ON cat.id_categoria_cte = c.id_categoria_cte\n"
    " WHERE c.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
    " ORDER BY c.numero_documento";

ui::TSpeedButton* botaoPainel(ui::TPanel* painel, QHBoxLayout* linha, const char* nome, const char* titulo)
{
    auto* b = new ui::TSpeedButton(painel, QString::fromLatin1(nome), QString::fromUtf8(titulo));
    linha->addWidget(b);
    return b;
}

} // namespace

void TF_eDoc::CriaTela()
{
    // The buttons' captions as the screen shows them; the accelerators stay on the first three.
    btnPreview->setCaption(QStringLiteral("Preview"));
    btnReenvia->setCaption(QStringLiteral("Reenvia Email"));
    btnExporta->setCaption(QStringLiteral("Exporta XML"));
    btnEncerra->setVisible(false);
    btnAtualizaStatus->setCaption(QStringLiteral("Atualiza"));
    btnAtualizaStatus->setToolTip(QStringLiteral("Consulta e Atualiza Status Serviço"));
    BtnCertificados = AddToolButton(*ToolBar1, QStringLiteral("BtnCertificados"), QStringLiteral("Certificados"));
    BtnMonitoramento = AddToolButton(*ToolBar1, QStringLiteral("BtnMonitoramento"), QStringLiteral("Monitoramento"));
    BtnMonitoramento->setVisible(false);

    // The pages' captions as the tabs show them.
    const std::pair<ui::TTabSheet*, const char*> abas[] = {
        {TabSheetNFe, "NFe"}, {TabSheetCTe, "CTe"}, {TabSheetNFSe, "NFSe"}, {TabSheetMDFe, "MDFe"},
        {TabSheetRomaneio, "Romaneio"}, {TabSheetViagem, "Viagem"}, {TabSheetOrdemCompra, "Ordem de Compra"}};
    for (const auto& [aba, titulo] : abas)
        aba->setCaption(QString::fromUtf8(titulo));

    QVBoxLayout& coluna = FormColumn(*this);

    pnlVerificaCertificado = new ui::TPanel(this, QStringLiteral("pnlVerificaCertificado"));
    auto* linhaCertificado = new QHBoxLayout(pnlVerificaCertificado);
    lblInfoCertificado = new ui::TLabel(pnlVerificaCertificado, QStringLiteral("lblInfoCertificado"));
    lblInfoCertificado->setFontColor(ui::clRed);
    lblInfoCertificado->setAlignment(Qt::AlignCenter);
    QFont negrito = lblInfoCertificado->font();
    negrito.setBold(true);
    lblInfoCertificado->setFont(negrito);
    lblInfoDataCertificado = new ui::TLabel(pnlVerificaCertificado, QStringLiteral("lblInfoDataCertificado"));
    linhaCertificado->addWidget(lblInfoCertificado, 1);
    linhaCertificado->addWidget(lblInfoDataCertificado);
    coluna.insertWidget(coluna.indexOf(PageControl1), pnlVerificaCertificado);

    // The CT-e page: its list, in the grid with the check column.
    Q_Cte->SQL.SetText(QString::fromUtf8(kSqlCte));
    Q_Cte->ParamByName(QStringLiteral("chave")).SetAsInteger(kChaveCtesEDoc);
    Q_Cte->SetCachedUpdates(true);
    Q_Cte->AfterOpen = [](db::Dataset& q) {
        if (db::Field* f = q.FindField(QStringLiteral("VALOR_PREST_SERVICO_TOTAL")))
            f->SetDisplayFormat(QStringLiteral("#,0.00"));
    };
    DS_Cte = new db::DataSource(this);
    DS_Cte->SetDataSet(Q_Cte);
    cxGridDBTCTeAvulso = criaGradeCTe(TabSheetCTe, QStringLiteral("cxGridDBTCTeAvulso"), DS_Cte,
                                      {{"VALOR_PREST_SERVICO_TOTAL", "Valor Total"}});
    // A tick posts at once; the buttons follow the ticked rows.
    Q_Cte->AfterPost = [this](db::Dataset&) {
        if (!Q_Cte->ControlsDisabled())
            cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(cxGridDBTCTeAvulso);
    };

    Q_CTeSelecionado = CriaConsultaTela(this, QStringLiteral("Q_CTeSelecionado"), QString::fromUtf8(kSqlCTeSelecionado));

    Panel4 = new ui::TPanel(this, QStringLiteral("Panel4"));
    auto* linhaSelecao = new QHBoxLayout(Panel4);
    b_SelecionarTodos = botaoPainel(Panel4, linhaSelecao, "b_SelecionarTodos", "Selecionar Todos");
    b_DesmarcarTodos = botaoPainel(Panel4, linhaSelecao, "b_DesmarcarTodos", "Desmarcar Todos");
    b_InverterSelecao = botaoPainel(Panel4, linhaSelecao, "b_InverterSelecao", "Inverter Seleção");
    btnAverbarSeguroManual = botaoPainel(Panel4, linhaSelecao, "btnAverbarSeguroManual", "Averbar Seguro");
    linhaSelecao->addStretch(1);
    LblDanfeDacte = new ui::TLabel(Panel4, QStringLiteral("LblDanfeDacte"), QStringLiteral("DANFE"));
    linhaSelecao->addWidget(LblDanfeDacte);
    coluna.insertWidget(coluna.indexOf(PageControl1) + 1, Panel4);
    b_SelecionarTodos->OnClick = ui::handler(this, &TF_eDoc::b_SelecionarTodosClick);
    b_DesmarcarTodos->OnClick = ui::handler(this, &TF_eDoc::b_DesmarcarTodosClick);
    b_InverterSelecao->OnClick = ui::handler(this, &TF_eDoc::b_InverterSelecaoClick);
    btnAverbarSeguroManual->OnClick = ui::handler(this, &TF_eDoc::btnAverbarSeguroClick);

    CriaModosEmissao(this);
    CriaControleEPEC();
    ligaComandos();

    resize(1180, 760);
    OnShow = ui::handler(this, &TF_eDoc::FormShow);
    OnClose = [this](QObject* sender, ui::TCloseAction& acao) { FormClose(sender, acao); };
    ligaImpressao();
}

ui::TcxGrid* TF_eDoc::criaGradeCTe(ui::TTabSheet* aba, const QString& nome, db::DataSource* fonte,
                                   std::initializer_list<ColunaGrade> valores)
{
    auto* layout = new QVBoxLayout(aba);
    auto* grade = new ui::TcxGrid(aba, nome);
    grade->setDataSource(fonte);
    grade->AddColumn(QStringLiteral("SEL"), QStringLiteral(" "), 24).setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    const ColunaGrade inicio[] = {
        {"MODELO_DOCUMENTO_FISCAL", "Mod"}, {"ESPECIE", "Esp"}, {"SERIE", "Série"},
        {"NUMERO_DOCUMENTO", "Documento"}, {"DESCRICAO_SITUACAO", "Situação"}, {"MODO", "Modo"},
        {"DESCRICAO_TIPO_CTE", "Tipo Cte"}, {"NUMERO_AVERBACAO", "Averbação"},
        {"SITUACAO_AVERBACAO", "Sit"}, {"DESTINATARIO_ID_ENTIDADE", "Destinatário"},
        {"DESTINATARIO_RAZAO_SOCIAL", "Razão Social"}, {"DATA_EMISSAO", "Emissão"}};
    const ColunaGrade fim[] = {{"USUARIO_CRIACAO", "Usuário Criação"}, {"ID_CTE", "ID"}, {"CHAVE_ACESSO", "Chave Acesso"}};
    auto adiciona = [grade](const ColunaGrade& c) {
        grade->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo)).setReadOnly(true);
    };
    for (const ColunaGrade& c : inicio)
        adiciona(c);
    for (const ColunaGrade& c : valores)
        adiciona(c);
    for (const ColunaGrade& c : fim)
        adiciona(c);
    grade->ColumnByField(QStringLiteral("ID_CTE"))->setVisible(false);
    grade->setMultiSelect(true);
    // An endorsement protocol, a state or a name is read whole.
    grade->setFitColumnsToContent(true);
    layout->addWidget(grade);
    return grade;
}

void TF_eDoc::gerenciarCTe()
{
    PageControl1->setActivePage(TabSheetCTe);
    for (ui::TTabSheet* aba : {TabSheetMDFe, TabSheetNFe, TabSheetNFSe, TabSheetOrdemCompra, TabSheetRomaneio, TabSheetViagem})
        aba->setTabVisible(false);
    TabSheetCTe->setTabVisible(true);
    BtnCertificados->setVisible(false);
    btnTermoCompromisso->setVisible(false);
    btnComprovante->setVisible(false);
    Panel4->setVisible(true);
    btnDocumentos->setVisible(true);
    LblDanfeDacte->setCaption(QStringLiteral("DACTE"));

    Q_Cte->Close();
    Q_Cte->Open();
    if (Q_Cte->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), ui::mtWarning, ui::mbOK);
        return;
    }
    configurarPaginaCTe(*Q_Cte);
    ShowModal();
}

void TF_eDoc::configurarPaginaCTe(db::Dataset& lista)
{
    configurarParametrosEDoc(lista.FieldByName(QStringLiteral("CNPJ")).Value());
    VerificaVencimentoCertificado(QStringLiteral("cte"));
    if (Q_Parametros->Active())
        carregarMotivosContingencia(Q_Parametros->FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString());
    carregarModosCTe();
}

void TF_eDoc::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    pnlAlerta->setVisible(false);
    pnlAlerta->setEnabled(false);
    verificarModoManager();
    // The certificates of a manual invoice, once it is authorised.
    BtnCertificados->setVisible(PageControl1->ActivePage() == TabSheetNFe && Q_NFe->Active() && !Q_NFe->IsEmpty()
                                && Q_NFe->FieldByName(QStringLiteral("ORIGEM")).AsString() == QLatin1String("A")
                                && Q_NFe->FieldByName(QStringLiteral("SITUACAO")).AsString() == QLatin1String("A"));
    btnDocumentos->setVisible(PageControl1->ActivePage() != TabSheetMDFe);
    btnTermoCompromisso->setVisible(PageControl1->ActivePage() == TabSheetRomaneio);
    carregarPreferenciasUsuario();
    BtnMonitoramento->setVisible(utilizaSistemaMonitoramento);
    // With the control on and no interval the warning ends the show here; the screen still opens.
    try {
        HabilitarControleContingenciaEPEC(true);
    } catch (const ui::Abort&) {
        return;
    }
    TrataIndicadoresContingencia(formaEmissaoSelecionada());

    // FS-DA: allowed when the company's sales parameters say 1 or nothing; no row, no FS-DA.
    vPermiteContigenciaFSDA = false;
    if (db::Dataset* lista = retornarQueryAtiva(); lista && lista->Active() && !lista->IsEmpty()) {
        const auto linhas = db::Query::scalar(
            BaseDados(),
            QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PARAMETROS WHERE codigo_empresa = :empresa "
                           "AND NVL(permite_contigencia_FSDA, 1) = 1"),
            {{QStringLiteral("empresa"), lista->FieldByName(QStringLiteral("codigo_empresa")).Value()}});
        vPermiteContigenciaFSDA = linhas.toInt() > 0;
    }
    comboModo->setItemGreyed(1, !vPermiteContigenciaFSDA && !verificaPaginaMDFe());
    cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(cxGridDBTCTeAvulso);
}

void TF_eDoc::FormClose(QObject*, ui::TCloseAction&)
{
    gravarPreferenciasUsuario();
    RichProgresso->Clear();
}

// ---- Selection ----

// The three selection buttons act on the active page, tested in this order; the NF-e and NFS-e
// pages have nothing to tick.
void TF_eDoc::b_SelecionarTodosClick(QObject*)
{
    marcarPaginaAtiva(1);
}

void TF_eDoc::b_DesmarcarTodosClick(QObject*)
{
    marcarPaginaAtiva(0);
}

void TF_eDoc::marcarPaginaAtiva(int marcar)
{
    ui::TTabSheet* pagina = PageControl1->ActivePage();
    if (pagina == TabSheetOrdemCompra)
        marcarTodosOrdemCompra(marcar);
    else if (pagina == TabSheetRomaneio)
        marcarTodosRomaneio(marcar);
    else if (pagina == TabSheetViagem)
        marcarTodosViagem(marcar);
    else if (pagina == TabSheetCTe)
        marcarTodosCTe(marcar);
    else if (pagina == TabSheetMDFe)
        marcarMDFes(marcar);
}

void TF_eDoc::b_InverterSelecaoClick(QObject*)
{
    ui::TTabSheet* pagina = PageControl1->ActivePage();
    if (pagina == TabSheetOrdemCompra)
        inverterSelecaoOrdemCompra();
    else if (pagina == TabSheetRomaneio)
        inverterSelecaoRomaneio();
    else if (pagina == TabSheetViagem)
        inverterSelecaoViagem();
    else if (pagina == TabSheetCTe)
        inverterSelecaoCTe();
    else if (pagina == TabSheetMDFe)
        marcarMDFes(-1);
}

namespace {

// The ids of the rows the grid shows, in the grid's order. Rows are found again by their id, so
// two documents of one number (different series) are each ticked once.
QVariantList idsDaGrade(ui::TCustomDBGrid& grade, const QString& campo = QStringLiteral("ID_CTE"))
{
    QVariantList ids;
    for (int i = 0; i < grade.RowCount(); ++i)
        ids << grade.Row(i).Value(campo);
    return ids;
}

int inverteMarca(int atual)
{
    return atual == 1 ? 0 : 1;
}

constexpr int kLimiteSelecaoRomaneio = 50;

} // namespace

void TF_eDoc::marcarTodosCTe(int marcar)
{
    Q_Cte->Close();
    Q_Cte->Open();
    Q_Cte->First();
    marcarCTes(*Q_Cte, idsDaGrade(*cxGridDBTCTeAvulso), [marcar](int) { return marcar; });
    cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(cxGridDBTCTeAvulso);
}

void TF_eDoc::marcarCTes(db::Dataset& lista, const QVariantList& ids, const std::function<int(int)>& novaMarca)
{
    marcarLinhas(lista, QStringLiteral("ID_CTE"), ids, novaMarca);
}

void TF_eDoc::marcarLinhas(db::Dataset& lista, const QString& campo, const QVariantList& ids,
                           const std::function<int(int)>& novaMarca)
{
    lista.DisableControls();
    const auto reabilita = qScopeGuard([&lista] { lista.EnableControls(); });
    for (const QVariant& id : ids) {
        if (!lista.Locate(campo, id))
            continue;
        db::Field& sel = lista.FieldByName(QStringLiteral("SEL"));
        lista.Edit();
        sel.SetAsInteger(novaMarca(int(sel.AsInteger())));
        lista.Post();
    }
}

void TF_eDoc::marcarTodosRomaneio(int marcar)
{
    Q_Romaneio->Close();
    Q_Romaneio->Open();
    Q_Romaneio->First();
    QVariantList ids = idsDaGrade(*cxGrid2, QStringLiteral("ID_NOTA_FISCAL"));
    if (marcar == 1 && ids.size() > kLimiteSelecaoRomaneio
        && ui::Interaction::instance().messageBox(QStringLiteral("Deseja selecionar apenas as 50 primeiras NFe´s ?"),
                                                  QStringLiteral("Atenção"), ui::mbYesNo, ui::mtConfirmation)
               == ui::mrYes) {
        marcarLinhas(*Q_Romaneio, QStringLiteral("ID_NOTA_FISCAL"), ids, [](int) { return 0; });
        ids = ids.mid(0, kLimiteSelecaoRomaneio);
    }
    marcarLinhas(*Q_Romaneio, QStringLiteral("ID_NOTA_FISCAL"), ids, [marcar](int) { return marcar; });
}

void TF_eDoc::inverterSelecaoRomaneio()
{
    marcarLinhas(*Q_Romaneio, QStringLiteral("ID_NOTA_FISCAL"), idsDaGrade(*cxGrid2, QStringLiteral("ID_NOTA_FISCAL")),
                 inverteMarca);
}

void TF_eDoc::marcarTodosOrdemCompra(int marcar)
{
    Q_OrdemCompra->Close();
    Q_OrdemCompra->Open();
    Q_OrdemCompra->First();
    marcarLinhas(*Q_OrdemCompra, QStringLiteral("ID_NOTA_FISCAL"),
                 idsDaGrade(*cxGridOrdemCompra, QStringLiteral("ID_NOTA_FISCAL")), [marcar](int) { return marcar; });
}

void TF_eDoc::inverterSelecaoOrdemCompra()
{
    marcarLinhas(*Q_OrdemCompra, QStringLiteral("ID_NOTA_FISCAL"),
                 idsDaGrade(*cxGridOrdemCompra, QStringLiteral("ID_NOTA_FISCAL")), inverteMarca);
}

void TF_eDoc::inverterSelecaoCTe()
{
    marcarCTes(*Q_Cte, idsDaGrade(*cxGridDBTCTeAvulso), inverteMarca);
    cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(cxGridDBTCTeAvulso);
}

void TF_eDoc::marcarTodosViagem(int marcar)
{
    Q_Viagem->Close();
    Q_Viagem->Open();
    Q_Viagem->First();
    marcarCTes(*Q_Viagem, idsDaGrade(*cxGridDBTViagem), [marcar](int) { return marcar; });
    cxGridDBTViagemSelPropertiesEditValueChanged(cxGridDBTViagem);
}

void TF_eDoc::inverterSelecaoViagem()
{
    marcarCTes(*Q_Viagem, idsDaGrade(*cxGridDBTViagem), inverteMarca);
    cxGridDBTViagemSelPropertiesEditValueChanged(cxGridDBTViagem);
}

void TF_eDoc::cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(QObject*)
{
    if (Q_Cte->Active())
        habilitarBotoesSelecaoCTe();
}

void TF_eDoc::cxGridDBTViagemSelPropertiesEditValueChanged(QObject*)
{
    if (Q_Viagem->Active())
        habilitarBotoesSelecaoCTe();
}

// The buttons by the kind of the last ticked CT-e, the same on the CT-e and trip grids.
void TF_eDoc::habilitarBotoesSelecaoCTe()
{
    db::Dataset& selecao = *selecionarCTe();
    selecao.Last();
    const QString especie = selecao.IsEmpty() ? QString() : selecao.FieldByName(QStringLiteral("especie")).AsString();
    if (especie == QLatin1String("CTe")) {
        habilitarBotoes(true, true);
    } else if (especie == QLatin1String("CT")) {
        habilitarBotoes(false, false);
        btnImprime->setEnabled(true);
        btnPreview->setEnabled(true);
        btnTermoCompromisso->setVisible(false);
    } else {
        habilitarBotoes(false, false);
    }
    BtnCertificados->setEnabled(especie == QLatin1String("CTe"));
    if (!selecao.IsEmpty() && selecao.FieldByName(QStringLiteral("documento_emitido_fora_sistema")).AsInteger() == 1)
        btnCancela->setEnabled(true);
}

// ---- The console's seam ----

namespace {

class EDocDoConsole : public TelaEDoc {
public:
    EDocDoConsole() : form_(new TF_eDoc()) { F_eDoc = form_; }
    ~EDocDoConsole() override
    {
        if (F_eDoc == form_)
            F_eDoc = nullptr;
        form_->Free();
    }
    EDocDoConsole(const EDocDoConsole&) = delete;
    EDocDoConsole& operator=(const EDocDoConsole&) = delete;

    void gerenciarCTe() override { form_->gerenciarCTe(); }

private:
    TF_eDoc* form_;
};

} // namespace

void registraEDoc()
{
    ServicoTela<TelaEDoc>::Registra([](QWidget*) { return std::make_unique<EDocDoConsole>(); });
}

} // namespace zorva
