// The modality editor: its construction, showing it, the paying bank and its page, saving, the
// modality lists' change rule, and what its sections share (row access, the bank page table, the
// small builders of its panels).
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "Apoio.h"
#include "payment_modalities/TabelasModalidade.h"
#include "payables/ServicosBanco.h"
#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zorva {

TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

namespace {

QStringList Abas(const char* nomes)
{
    return QString::fromLatin1(nomes).split(u',');
}

} // namespace

namespace editor_modalidade {

const QList<Pagina>& Paginas()
{
    static const QList<Pagina> paginas = {
        {"TabBrasil", "Banco do Brasil", "1", "BB", "pgFormaLancBB", "dbFormaLancamento",
         Abas("TabCreditoCCBB,TabDupBancariaBB,TabTributoBB"), "pnlFavorecidoBB", "pnlDadosFavorecidoBB", "dbValorBB", 1,
         false, true},
        {"TabSantander", "Santander", "33", "Santander", "pgFormaLancSantander", "dbFormaLancamentoSantander",
         Abas("TabCreditoCCSantander,TabDupBancariaSantander,TabTributoSantander,TabIpvaSantander,"
              "TabContasTributosComCodigoBarrasSantander"),
         "pnlFavorecidoSantander", "pnlDadosFavorecidoSantander", "dbValorSantander", 33, false, true},
        {"tabBanrisul", "Banrisul", "41", "Banrisul", "pgcBanrisulTipoDocumentos", "cmbBanrisulModalidade",
         Abas("tabBanrisulContaCorrente,tabBanrisulTT,tabBanrisulContasTributosComCodigoBarras,tabBanrisulTributo"),
         "PnlBanrisulFavorecido", "", "dbValorBanrisul", 41, true, false},
        {"TabBradesco", "Bradesco", "237-PAGFOR", "Pagfor", "PageControl2", "DBComboBox1",
         Abas("TabSheet_cc,TabSheet_doc,TabSheet_terceiro,TabSheet_ChequeOp,TabDDA"), "", "", "DBEdit1", 237, false,
         false},
        {"TabBradescoCNAB240", "Bradesco", "237-CNAB240", "Bradesco", "pgFormaLancBradesco",
         "DBCBFormaLancamentoBradesco",
         Abas("TabCreditoCCBradesco,TabDupBancariaBradesco,TabTributoBradesco,TabIpvaBradeco,"
              "TabContasTributosComCodigoBarras,TabPix"),
         "pnlFavorecidoBradesco", "pnlDadosFavorecidoBradesco", "dbValorBradesco", 237, false, true},
        {"TabItau", "Itaú", "341", "Itau", "pgFormaLancItau", "dbFormaLancamentoItau",
         Abas("TabCreditoCCItau,TabDupBancariaItau,TabTributoItau,TabIpvaItau,tbPIX"), "pnlFavorecidoItau",
         "pnlDadosFavorecidoItau", "dbValorItau", 341, false, true},
        {"TabReal", "Banco Real", "356", "Real", "pgFormaLancReal", "dbFormaLancamentoReal",
         Abas("TabCreditoCCReal,TabDupBancariaReal,TabTributoReal,TabIpvaReal"), "pnlFavorecidoReal",
         "pnlDadosFavorecidoReal", "dbValorReal", 356, false, true},
        {"TabHSBC", "HSBC", "399", "HSBC", "PageControl3", "DBComboBox2", Abas("TabSheet1,TabSheet2"), "", "", "DBEdit3",
         399, false, false},
        {"TabUnibanco", "Unibanco", "409", "Unb", "pgFormaLancUnb", "dbFormaLancamentoUnb",
         Abas("TabCreditoCCUnb,TabDupBancariaUnb,TabTributoUnb"), "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb",
         "dbValorUnb", 409, false, true},
        {"tabSafra", "Safra", "422", "Safra", "pgcSafraTipoDocumentos", "cmbSafraModalidade",
         Abas("tabSafraContaCorrente,tabSafraTitulo"), "PnlSafraFavorecido", "", "dbValorSafra", 422, true, false},
        {"tabSofisa", "Sofisa", "637", "Sofisa", "pgcSofisaTipoDocumentos", "cmbSofisaModalidade",
         Abas("tabSofisaContaCorrente,tabSofisaTT,tabSofisaContasTributosComCodigoBarras,tabSofisaTributo,tabSofisaPIX"),
         "pnlSofisaFavorecido", "", "dbValorSofisa", 637, true, false},
        {"TabCitibank", "CitiBank", "745", "Ctb", "pgFormaLancCtb", "dbFormaLancamentoCtb",
         Abas("TabCreditoCCCtb,TabDupBancariaCtb"), "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb", "dbValorCtb", 745,
         false, false},
        {"TbSSicoob", "SICOOB", "756", "Sicoob", "PgCSicoob", "DBLkC_ModalidadeSicoob",
         Abas("TbSCreditoCCSicoob,TbSDupBancariaSicoob,TbSContasTributosComCodigoBarrasSicoob,TbSTributoSicoob"),
         "PnlFavorecidoSicoob", "PnlFavorecidoCPF_CNPJSicoob", "dbValorSicoob", 756, true, false},
    };
    return paginas;
}

// The tax sub-page of a page: the one of the tributes without bar code.
QString AbaTributo(const Pagina& pagina)
{
    for (const QString& aba : pagina.abas)
        if (aba.contains(QStringLiteral("Tributo"), Qt::CaseInsensitive) && !aba.contains(QStringLiteral("ComCodigo")))
            return aba;
    return {};
}

} // namespace editor_modalidade

using namespace editor_modalidade;

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(const ContextoModalidade& contexto)
    : TF_DetailGrid2(nullptr, QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade")), contexto_(contexto)
{
    setCaption(QStringLiteral("Modalidade de Pagamento"));
    B_AtualizaCadForn = AddToolButton(*ToolBar1, QStringLiteral("B_AtualizaCadForn"), QStringLiteral("&Atualizar Fornecedor"),
                                      QStringLiteral("Atualizar dados de conta corrente no cadastro do fornecedor"));
    B_AtualizaCadForn->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick);
    B_Leitor = AddToolButton(*ToolBar1, QStringLiteral("B_Leitor"), QStringLiteral("&Leitor"),
                             QStringLiteral("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)"));

    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    QWidget* corpo = ficha.painel();
    Panel1 = new ui::TPanel(corpo, QStringLiteral("Panel1"));
    auto* cabecalho = new QHBoxLayout(Panel1);
    DBEdit2 = CampoDados(Panel1, QStringLiteral("DBEdit2"), contexto_.DS_Titulo_Modalidade,
                         QStringLiteral("CODIGO_BANCO_MODALIDADE"));
    SpeedButton6 = BotaoPesquisa(Panel1, QStringLiteral("SpeedButton6"));
    SpeedButton7 = new ui::TSpeedButton(Panel1, QStringLiteral("SpeedButton7"), QStringLiteral("+"));
    ui::setHint(SpeedButton7, QStringLiteral("Cadastrar Bancos"));
    SpeedButton7->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick);
    DBText2 = TextoDados(Panel1, QStringLiteral("DBText2"), contexto_.DS_Titulo_Modalidade,
                         QStringLiteral("BANCO_MODALIDADE"));
    cabecalho->addWidget(new ui::TLabel(Panel1, {}, QStringLiteral("Banco")));
    for (QWidget* w : {static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(SpeedButton6),
                       static_cast<QWidget*>(SpeedButton7), static_cast<QWidget*>(DBText2)})
        cabecalho->addWidget(w);
    // A bank code is three digits: its name takes the rest of the row.
    DBEdit2->setMaximumWidth(120);
    cabecalho->setStretchFactor(DBText2, 1);
    ficha.inteira(Panel1);
    PageControl1 = new ui::TPageControl(corpo, QStringLiteral("PageControl1"));
    ficha.inteira(PageControl1);
    if (auto* grade = qobject_cast<QGridLayout*>(corpo->layout()))
        grade->setRowStretch(grade->rowCount() - 1, 1);
    Q_Grid = new db::MemDataset(this);
    Q_Grid->setObjectName(QStringLiteral("Q_Grid"));
    for (const char* campo : {"DESCRICAO_CAMPO", "VALOR_CAMPO", "NOME_CAMPO"})
        Q_Grid->AddField(QLatin1String(campo), db::FieldType::String, 100);
    Q_Grid->BeforeInsert = [this](db::Dataset&) {
        if (!montandoGrade_)
            throw ui::Abort();
    };
    Q_Grid->BeforeScroll = [this](db::Dataset&) {
        if (!montandoGrade_)
            SetaValorCampoBoleto(false);
    };
    Q_Grid->AfterScroll = [this](db::Dataset&) {
        if (!montandoGrade_)
            SetaValorCampoBoleto(false);
    };
    DS_Grid = new db::DataSource(this);
    DS_Grid->SetDataSet(Q_Grid);
    ComPortLeitor = new TComPortLeitor(this);
    ComPortLeitor->setObjectName(QStringLiteral("ComPortLeitor"));
    ComPortLeitor->OnPacket = [this](const QString& codigo) { ui::guarded([&] { ComDataPacketLeitorPacket(codigo); }); };
    ComPortLeitor->OnConnect = [this](bool conectado) { mostraConexaoLeitor(conectado); };
    B_Leitor->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick);
    criaPaginas();

    DBEdit2->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit);
    SpeedButton6->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click);
    DBEdit2->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3 && SpeedButton6->isEnabled())
            SpeedButton6->Click();
    };
    PageControl1->OnChange = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::PageControl1Change);
    OnShow = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::FormShow);
    B_Grava->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick);
    FirstTabField = DBEdit2;
    if (contexto_.regras)
        contexto_.regras->setTela({[this] { return leiaute_pagfor; }, controle(QStringLiteral("DBEdit1")),
                                   controle(QStringLiteral("DBComboBox1")), [this] { SetaValorCampoBoleto(true); }});
    FormCreate(this);
    // What a sub-page holds starts at its top; long choice lists take several columns, so that
    // the tallest sub-page fits the screen.
    for (ui::TTabSheet* sub : findChildren<ui::TTabSheet*>())
        if (sub->PageControl() != PageControl1)
            if (auto* coluna = qobject_cast<QVBoxLayout*>(sub->layout()))
                coluna->addStretch(1);
    for (ui::TRadioGroup* radio : findChildren<ui::TRadioGroup*>())
        if (radio->Items().size() > 3)
            radio->setColumns(radio->Items().size() > 6 ? 3 : 2);
    OnCommit = [this](int) {
        if (contexto_.regras)
            contexto_.regras->GravaValorCarteira();
    };
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade()
{
    if (contexto_.regras)
        contexto_.regras->setTela({});
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate(QObject*)
{
    SQL_Boleto = QStringLiteral("SELECT CAST(NULL AS VARCHAR2(100)) DESCRICAO_CAMPO, CAST(NULL AS VARCHAR2(100)) "
                                "VALOR_CAMPO, CAST(NULL AS VARCHAR2(100)) NOME_CAMPO FROM DUAL");
    ligaReferencias();
}

ui::TSpeedButton* TF_Titulo_Pagar_Detalhe_Modalidade::botaoLimpa(QWidget* pai, const QString& nome)
{
    auto* botao = new ui::TSpeedButton(pai, nome, QStringLiteral("Limpar"));
    ui::setHint(botao, QStringLiteral("Limpar"));
    return botao;
}

ui::TDBRadioGroup* TF_Titulo_Pagar_Detalhe_Modalidade::radio(QWidget* pai, const QString& nome, const QString& campo,
                                                             const QStringList& itens, const QStringList& valores)
{
    auto* grupo = ControleDados<ui::TDBRadioGroup>(pai, nome, contexto_.DS_Titulo_Modalidade, campo);
    grupo->setItems(itens);
    grupo->setValues(valores);
    pai->layout()->addWidget(grupo);
    return grupo;
}

// Row access.

db::Field& TF_Titulo_Pagar_Detalhe_Modalidade::F(const char* nome) const
{
    return contexto_.Q_Titulo_Modalidade->FieldByName(QLatin1String(nome));
}

QString TF_Titulo_Pagar_Detalhe_Modalidade::S(const char* nome) const
{
    return F(nome).AsString();
}

QString TF_Titulo_Pagar_Detalhe_Modalidade::tipoPessoaPadrao() const
{
    // A document kept on the row decides: the type never contradicts the number shown beside it.
    const QString documento = S("CNPJ_CPF_FAVORECIDO").remove(QRegularExpression(QStringLiteral("\\D")));
    return documento.size() == 14 ? QStringLiteral("J") : QStringLiteral("F");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::vazio(std::initializer_list<const char*> nomes)
{
    for (const char* nome : nomes)
        F(nome).Clear();
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::insercao() const
{
    return contexto_.Q_Titulo_Modalidade->State() == db::DatasetState::Insert;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::editando() const
{
    return db::IsEditState(contexto_.Q_Titulo_Modalidade->State());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::visivel(const QString& nome, bool mostra)
{
    QWidget* alvo = controle(nome);
    if (auto* aba = qobject_cast<ui::TTabSheet*>(alvo))
        aba->setTabVisible(mostra);
    else if (alvo)
        alvo->setVisible(mostra);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::habilitado(const QString& nome, bool habilita)
{
    if (QWidget* alvo = controle(nome))
        alvo->setEnabled(habilita);
}

const TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* TF_Titulo_Pagar_Detalhe_Modalidade::paginaDaChave(const QString& chave) const
{
    for (const Pagina& pagina : Paginas())
        if (pagina.chave == chave)
            return &pagina;
    return nullptr;
}

ui::TTabSheet* TF_Titulo_Pagar_Detalhe_Modalidade::PaginaDaChave(const QString& chave) const
{
    const Pagina* pagina = paginaDaChave(chave);
    return pagina ? controle<ui::TTabSheet>(pagina->nome) : nullptr;
}

QString TF_Titulo_Pagar_Detalhe_Modalidade::ChavePaginaAtual() const
{
    return PaginaDoBanco(F("CODIGO_BANCO_MODALIDADE").AsInteger(), leiaute_pagfor);
}

// Showing the editor.

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit2;
    MainTable = contexto_.Q_Titulo_Modalidade;
    const bool devolucao = contexto_.utiliza_devolucao && contexto_.utiliza_devolucao();
    B_Novo->setEnabled(!devolucao);
    // A stored row, edited or only viewed, shows the page of its bank's layout; a new row keeps
    // what the paying bank's exit looked up.
    if (!insercao())
        leiaute_pagfor = S("LEIAUTE_PAGFOR");
    visivel(QStringLiteral("pnlPagadorItau"), false);
    MostraTabBanco();
    TF_DetailGrid2::FormShow(Sender);
    Q_Grid->Close();
    limpaEntradasBoleto();
    const QString modalidade = S("MODALIDADE_PAGAMENTO");
    const QString chave = ChavePaginaAtual();
    if (chave == QStringLiteral("237-PAGFOR")) {
        configuraPelaTabela(chave, QStringLiteral("exibicao"));
        configuraPagfor(modalidade);
    } else if (chave == QStringLiteral("399")) {
        configuraPelaTabela(chave, QStringLiteral("exibicao"));
        configuraHsbc(modalidade);
    }
    for (const char* radio : {"rgTipoLayoutSantanderCtaTriComCodigoBarra", "rgTipoLayoutBradescoCtaTriComCodigoBarra",
                              "RdGTipoLayoutTributosSicoob"})
        controle<ui::TRadioGroup>(QLatin1String(radio))->setItemIndex(0);
    visivel(QStringLiteral("TabPix"), false);
    SetaModalidadeBB();
    ConfiguraTelaModalidade();
    db::Dataset& titulo = *contexto_.editor.titulo;
    if (insercao()) {
        const QVariant fornecedor = titulo.FieldByName(QStringLiteral("Codigo_Fornecedor")).Value();
        for (const auto& [coluna, origem] :
             {std::pair{"codigo_banco_fornecedor", "codigo_banco"}, {"conta_corrente_fornecedor", "conta_corrente_fornecedor"},
              {"digito_conta_fornecedor", "digito_conta_corrente"}, {"codigo_agencia_fornecedor", "codigo_agencia"},
              {"digito_agencia_fornecedor", "digito_agencia"}}) {
            if (!F(coluna).IsNull())
                continue;
            try {
                const QVariant valor = BuscaValorCampo(QStringLiteral("ZORVA_MAT.Fornecedor"), QLatin1String(origem),
                                                       QStringLiteral("Codigo_Fornecedor"), QString(), fornecedor);
                if (!valor.isNull())
                    F(coluna).SetValue(valor);
            } catch (const std::exception&) {
            }
        }
    }
    if (modalidade == QStringLiteral("45") || (modalidade == QStringLiteral("47") && MainTable->State() == db::DatasetState::Edit)) {
        vazio({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
               "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
        if (modalidade == QStringLiteral("45"))
            vazio({"PIX_QRCODE"});
        else
            vazio({"TIPO_CHAVE", "CHAVE_PIX"});
    }
    const db::Field* favorecido = titulo.FindField(QStringLiteral("CODIGO_FAVORECIDO"));
    const qint64 codigoFavorecido = favorecido ? favorecido->AsInteger() : 0;
    B_AtualizaCadForn->setEnabled(codigoFavorecido == 0);
    AbreLeitorCodBar();
    if (codigoFavorecido > 0) {
        for (const char* botao : {"SpeedButton29", "SpeedButton2", "SpeedButton8", "psqBancoBB1", "psqBancoReal1",
                                  "psqBancoUnb1", "psqBancoCtb1", "psqBancoItau1", "psqBancoSantander1", "psqBancoBradesco"})
            habilitado(QLatin1String(botao), false);
        const QStringList travados = {QStringLiteral("CODIGO_BANCO_FORNECEDOR"), QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"),
                                      QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), QStringLiteral("DIGITO_CONTA_FORNECEDOR"),
                                      QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), QStringLiteral("CONTA_CORRENTE_FORNECEDOR"),
                                      QStringLiteral("CNPJ_CPF_FAVORECIDO")};
        for (auto* edit : findChildren<ui::TDBEdit*>()) {
            if (travados.contains(edit->DataField(), Qt::CaseInsensitive))
                edit->setReadOnly(true);
            if (edit->ReadOnly())
                edit->setColor(ui::clBtnFace);
        }
        for (auto* radio : findChildren<ui::TDBRadioGroup*>())
            if (radio->DataField().compare(QStringLiteral("TIPO_PESSOA_FAVORECIDO"), Qt::CaseInsensitive) == 0)
                radio->setReadOnly(true);
    }
    NovoCodBanco = F("CODIGO_BANCO_FORNECEDOR").AsFloat();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    const bool aberta = MainTable && MainTable->Active();
    const QString chave = aberta ? ChavePaginaAtual() : QString();
    ui::TTabSheet* mostrada = nullptr;
    for (const Pagina& pagina : Paginas()) {
        auto* aba = controle<ui::TTabSheet>(pagina.nome);
        aba->setTabVisible(pagina.chave == chave);
        if (pagina.chave == chave)
            mostrada = aba;
    }
    if (mostrada)
        PageControl1->setActivePage(mostrada);
    // A page whose tab is hidden would still show its controls: without the paying bank's page
    // there is nothing to fill. The empty tab row still takes the focus, so that leaving the
    // paying bank runs its rule.
    if (ui::TTabSheet* ativa = PageControl1->ActivePage())
        ativa->setVisible(mostrada != nullptr);
    V_ModalidadePagamento.clear();
    if (const Pagina* pagina = paginaDaChave(chave); pagina && pagina->pesquisa)
        Reabre(*controle<db::Dataset>(QStringLiteral("Q_Modalidade") + pagina->sufixo));
    if (const Pagina* pagina = paginaDaChave(chave); pagina && (pagina->pesquisa || pagina->banco == 422))
        AbreListasModalidadeBanco();
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PageControl1Change(QObject*)
{
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(QObject*)
{
    const QVariant banco = F("CODIGO_BANCO_MODALIDADE").Value();
    if (!banco.isNull() && F("CODIGO_BANCO_MODALIDADE").AsInteger() != 0) {
        if (editando()) {
            // The favoured bank the title's supplier brings: kept on insert when already typed,
            // replaced on edit, left alone where the page locks it.
            db::Field& fornecedor = F("CODIGO_BANCO_FORNECEDOR");
            if (const std::optional<QVariant> padrao = BancoFornecedorPadrao(); padrao && !fornecedor.ReadOnly()) {
                if (MainTable->State() == db::DatasetState::Edit || fornecedor.IsNull())
                    fornecedor.SetValue(*padrao);
            }
            F("BANCO_CREDITO").SetValue(fornecedor.IsNull() ? QVariant()
                                                             : BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                                               QStringLiteral("CODIGO_BANCO"), QString(),
                                                                               fornecedor.Value()));
        }
        // Only banks set up for electronic-payment files pay modalities.
        const QString comRemessa = QStringLiteral("REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL");
        leiaute_pagfor = BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("LEIAUTE_PAGFOR"),
                                         QStringLiteral("CODIGO_BANCO"), comRemessa, banco)
                             .toString();
        DefineSeEditando(F("BANCO_MODALIDADE"), BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                                QStringLiteral("CODIGO_BANCO"), comRemessa, banco));
        DefineSeEditando(F("LEIAUTE_PAGFOR"), leiaute_pagfor);
        if (leiaute_pagfor.trimmed().isEmpty()) {
            ui::MessageDlg(QStringLiteral("Banco não Localizado! Por favor, verifique!"), ui::mtError, ui::mbOK);
            for (int i = 0; i < PageControl1->PageCount(); ++i)
                PageControl1->Pages(i)->setTabVisible(false);
            if (ui::TTabSheet* ativa = PageControl1->ActivePage())
                ativa->setVisible(false);
            throw ui::Abort();
        }
    }
    MostraTabBanco();
}

std::optional<QVariant> TF_Titulo_Pagar_Detalhe_Modalidade::BancoFornecedorPadrao()
{
    const auto consulta = AbreConsultaParametros(
        QStringLiteral("SELECT NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(F.CODIGO_BANCO,"
                       " (SELECT MIN(C.CODIGO_BANCO) FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE C"
                       "   WHERE C.ID_ENTIDADE = F.ID_ENTIDADE AND C.ATIVA = 1))) CODIGO_BANCO"
                       "  FROM ZORVA_FIN.TITULO_PAGAR T"
                       "  JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
                       "  LEFT JOIN ZORVA_FIN.TITULO_PAGAR_MODALIDADE M"
                       "    ON M.ID_TITULO_PAGAR_MODALIDADE = :ID_TITULO_PAGAR_MODALIDADE"
                       " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"),
        {{QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), F("ID_TITULO_PAGAR_MODALIDADE").AsString()},
         {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), F("SEQUENCIAL_TITULO_PAGAR").AsString()}});
    if (consulta->IsEmpty())
        return std::nullopt;
    return consulta->FieldByName(QStringLiteral("CODIGO_BANCO")).Value();
}

// Saving.

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    if (F("CODIGO_BANCO_MODALIDADE").AsInteger() == 41) {
        const auto naoDisponivel = [](const QString& texto) {
            ui::MessageBox(texto, QStringLiteral(".:: Opção Não Disponível ::."), ui::mbOK, ui::mtInformation);
            throw ui::Abort();
        };
        auto* camara = controle<ui::TRadioGroup>(QStringLiteral("rgpBanrisulCamaraCompensacao"));
        const QString modalidade = S("MODALIDADE_PAGAMENTO");
        const QString viaPix = QStringLiteral("\"Transferências via PIX\"");
        if (camara->ItemIndex() == 2 && modalidade != QStringLiteral("45"))
            naoDisponivel(QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = ") + viaPix);
        if (modalidade == QStringLiteral("45")) {
            auto* tipo = controle<ui::TRadioGroup>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"));
            const QString falta = QStringLiteral("Atenção: para Forma de Lançamento = ") + viaPix
                                  + QStringLiteral(" é obrigatório o campo %1 prenchido! Por favor verifique");
            if (tipo->ItemIndex() < 0)
                naoDisponivel(falta.arg(QStringLiteral("\"Tipo PIX\"")));
            if (tipo->ItemIndex() < 4 && S("CHAVE_PIX").trimmed().isEmpty())
                naoDisponivel(falta.arg(QStringLiteral("\"CHAVE PIX\"")));
        }
    }
    TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(QObject*)
{
    if (contexto_.utiliza_devolucao && contexto_.utiliza_devolucao()) {
        ExecutaOnExit();
        try {
            MainTable->Post();
            MainTable->ApplyUpdates();
        } catch (...) {
            if (!db::IsEditState(MainTable->State()))
                MainTable->Edit();
            throw;
        }
        Close();
        return;
    }
    DBM_chave_pixExit(this);
    Grava();
    Close();
}

// The modality lists.

void TF_Titulo_Pagar_Detalhe_Modalidade::ModalidadeEscolhida(const QString& controleNome)
{
    if (const QList<ItemModalidade>& itens = ItensModalidade(controleNome); !itens.isEmpty()) {
        auto* combo = controle<ui::TComboBox>(controleNome);
        const int item = combo->ItemIndex();
        if (item >= 0 && item < itens.size()) {
            DefineSeEditando(F("DESCRICAO_MODALIDADE"), itens[item].legenda);
            aplicaEscolhaFixa(controleNome, item);
        }
        if (controleNome != QStringLiteral("DBComboBox1") && controleNome != QStringLiteral("DBComboBox2"))
            ConfiguraTelaModalidade();
        return;
    }
    if (editando()) {
        auto* pesquisa = controle<ui::TDBLookupComboBox>(controleNome);
        DefineSeEditando(F("DESCRICAO_MODALIDADE"), pesquisa->Text());
    }
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaModalidadeBB()
{
    if (F("CODIGO_BANCO_MODALIDADE").AsInteger() != 1 || !editando())
        return;
    const int item = controle<ui::TComboBox>(QStringLiteral("dbFormaLancamento"))->ItemIndex();
    if (item >= 0)
        aplicaEscolhaFixa(QStringLiteral("dbFormaLancamento"), item);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckPagFGTSClick(QObject*)
{
    if (!editando())
        return;
    if (insercao() && F("PAGAMENTO_FGTS").AsInteger() == 1)
        F("TIPO_CONTRIBUINTE").SetAsInteger(2);
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::chavePixDoFornecedor()
{
    const QVariant fornecedor = contexto_.editor.titulo->FieldByName(QStringLiteral("Codigo_Fornecedor")).Value();
    for (const char* coluna : {"CHAVE_PIX", "TIPO_CHAVE"})
        if (S(coluna).isEmpty())
            F(coluna).SetAsString(BuscaValorCampo(QStringLiteral("ZORVA_MAT.FORNECEDOR"), QLatin1String(coluna),
                                                  QStringLiteral("CODIGO_FORNECEDOR"), QString(), fornecedor)
                                      .toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::nomeBancoCredito()
{
    const QVariant banco = F("CODIGO_BANCO_FORNECEDOR").Value();
    if (F("CODIGO_BANCO_FORNECEDOR").AsInteger() > 0)
        DefineSeEditando(F("BANCO_CREDITO"), BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                             QStringLiteral("CODIGO_BANCO"), QString(), banco));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit(QObject*)
{
    if (!S("RAZAO_SOCIAL_FAVORECIDO").isEmpty())
        DefineSeEditando(F("TIPO_PESSOA_FAVORECIDO"), tipoPessoaPadrao());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick(QObject*)
{
    auto* banrisul = controle<ui::TRadioGroup>(QStringLiteral("rgpBanrisulCamaraCompensacao"));
    const bool pix = banrisul->ItemIndex() == 2;
    if (banrisul->isEnabled()) {
        for (const char* nome : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix"})
            habilitado(QLatin1String(nome), pix);
        DefineControleEditavel(controle(QStringLiteral("edt_Banrisul_chave_pix")), pix);
    }
    const bool transferenciaPix = S("MODALIDADE_PAGAMENTO") == QStringLiteral("45");
    if (!transferenciaPix && editando())
        vazio({"CHAVE_PIX", "TIPO_CHAVE"});
    if (pix && !transferenciaPix) {
        ui::MessageBox(QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""),
                       QStringLiteral(".:: Opção Não Disponível ::."), ui::mbOK, ui::mtInformation);
        throw ui::Abort();
    }
}

// "Cadastrar Bancos": the bank register, modal; nothing here is refreshed afterwards, a new bank's
// name shows when its code is next entered.
void TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick(QObject*)
{
    ServicoTela<CadastroBancos>::Cria(this)->Mostra();
}

} // namespace zorva
