#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "payment_modalities/CodigoBarrasArrecadacao.h"
#include "payment_modalities/TabelasModalidade.h"
#include "payables/ServicosBanco.h"
#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zorva {

TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

// A bank page: its tab, the key of its rows in the bank tables, the suffix of its controls'
// names, its sub-page control and sub-pages, its modality list and its favoured-party panels.
struct TF_Titulo_Pagar_Detalhe_Modalidade::Pagina {
    QString nome;
    QString legenda;
    QString chave;
    QString sufixo;
    QString subpaginas;
    QString lista;
    QStringList abas;
    QString fav;
    QString doc;
    QString valor;
    qint64 banco = 0;
    bool pesquisa = false; // the list is a look-up of the bank's codes
    bool tributos = false; // the tax sub-page carries the panels of the tables
};

namespace {

using Pagina = TF_Titulo_Pagar_Detalhe_Modalidade::Pagina;

QStringList Abas(const char* nomes)
{
    return QString::fromLatin1(nomes).split(u',');
}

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

// The tax panels of the tables by their short names: the panel's name before the page suffix,
// the column its edit holds and its label.
struct PainelTributo {
    const char* curto;
    const char* painel;
    const char* coluna;
    const char* rotulo;
};
const PainelTributo kPaineisTributo[] = {
    {"Data", "pnlDataExercicio", "EXERCICIO", "Exercício"},
    {"Parcela", "pnlParcela", "NUMERO_PARCELA_NOTIFICACAO", "Nº Parcela/Notificação"},
    {"Receita", "pnlReceitaTributo", "CODIGO_RECEITA_TRIBUTO", "Código Receita"},
    {"Outras", "pnlValorOutrasEntidades", "VALOR_OUTRAS_ENTIDADES", "Valor Outras Entidades"},
    {"IE", "pnlInscricaoEstadual", "INSCRICAO_ESTADUAL", "Inscrição Estadual"},
    {"Dívida", "pnlDividaAtiva", "CODIGO_DIVIDA_ATIVA", "Dívida Ativa"},
    {"Honorário", "pnlHonorario", "VALOR_HONORARIO", "Valor Honorário"},
    {"Código", "pnlCodigoPagamento", "CODIGO_PARAMETRO_PAG_INSS", "Código Pagamento"},
    {"TipoServ", "pnlTipoServ", "FINALIDADE_DOC", "Tipo Serviço"},
    {"NumRef", "pnlNumeroReferencia", "NUMERO_REFERENCIA_TRIBUTO", "Número Referência"},
    {"FGTS", "pnlFGTS", "ID_FGTS", "Identificador FGTS"},
};

// The tax sub-page of a page: the one of the tributes without bar code.
QString AbaTributo(const Pagina& pagina)
{
    for (const QString& aba : pagina.abas)
        if (aba.contains(QStringLiteral("Tributo"), Qt::CaseInsensitive) && !aba.contains(QStringLiteral("ComCodigo")))
            return aba;
    return {};
}

bool AbaConta(const QString& aba)
{
    return aba.contains(QStringLiteral("CreditoCC")) || aba.endsWith(QStringLiteral("ContaCorrente"))
        || aba == QStringLiteral("TabSheet_cc") || aba == QStringLiteral("TabSheet1");
}

bool AbaPix(const QString& aba)
{
    return aba.contains(QStringLiteral("pix"), Qt::CaseInsensitive);
}

// The favoured account's edits on the account sub-page of a page ("dbAgFornBB"); Banco do
// Brasil names its bank edit without the suffix.
QString NomeConta(const char* base, const Pagina& pagina)
{
    if (QLatin1String(base) == QLatin1String("dbeCodBancoForn") && pagina.sufixo == QStringLiteral("BB"))
        return QStringLiteral("dbeCodBancoForn");
    return QLatin1String(base) + pagina.sufixo;
}

// The caption a sub-page starts with (the screen configuration changes some of them).
QString LegendaSubpagina(const QString& aba)
{
    static const QHash<QString, QString> fixas = {
        {QStringLiteral("TabSheet_cc"), QStringLiteral("Crédito em Conta Corrente")},
        {QStringLiteral("TabSheet_doc"), QStringLiteral("DOC - Documento de Ordem de Crédito")},
        {QStringLiteral("TabSheet_terceiro"), QStringLiteral("Título de Terceiro")},
        {QStringLiteral("TabSheet_ChequeOp"), QStringLiteral("Cheque OP")},
        {QStringLiteral("TabDDA"), QStringLiteral("Rastreamento de Títulos (DDA)")},
        {QStringLiteral("TabSheet1"), QStringLiteral("Crédito em Conta Corrente")},
        {QStringLiteral("TabSheet2"), QStringLiteral("Liquidação de Títulos em Carteira de Cobrança no HSBC")},
        {QStringLiteral("tabSafraContaCorrente"), QStringLiteral("DOC / TED / Crédito em Conta")},
        {QStringLiteral("tabSafraTitulo"), QStringLiteral("Liquidação de cobrança")},
        {QStringLiteral("tabSofisaPIX"), QStringLiteral("PIX")},
    };
    if (fixas.contains(aba))
        return fixas.value(aba);
    if (aba.contains(QStringLiteral("ComCodigoBarras")))
        return QStringLiteral("Contas e Tributos com Código de Barras");
    if (aba.contains(QStringLiteral("pix"), Qt::CaseInsensitive))
        return QStringLiteral("Pix");
    if (aba.contains(QStringLiteral("Tributo")))
        return QStringLiteral("Tributos e Impostos SEM código de barras");
    if (aba.contains(QStringLiteral("Ipva")))
        return QStringLiteral("IPVA / Licenciamento / DPVAT");
    if (aba.contains(QStringLiteral("DupBancaria")) || aba.endsWith(QStringLiteral("TT")))
        return QStringLiteral("Liquidação de Títulos em Carteira de Cobrança");
    return QStringLiteral("Crédito em Conta Corrente");
}

// The PIX key kinds, account types and payment purposes of the PIX pages.
const QStringList kTiposChavePix = {QStringLiteral("Telefone"), QStringLiteral("E-mail"), QStringLiteral("CPF/CNPJ"),
                                    QStringLiteral("Chave Aleatória"), QStringLiteral("Dados Bancários")};
const QStringList kCodigosChavePix = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
                                      QStringLiteral("05")};
const QStringList kTiposContaPix = {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Pagamento"),
                                    QStringLiteral("Conta Poupança")};
const QStringList kCodigosContaPix = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
const QStringList kFinalidadesPixItau = {
    QStringLiteral("Dividendos"), QStringLiteral("Debêntures "), QStringLiteral("Fornecedores"), QStringLiteral("Tributos"),
    QStringLiteral("Salários"), QStringLiteral("Fundos De Investimentos"), QStringLiteral("Sinistros De Seguros"),
    QStringLiteral("Despesas Viajante Em Trânsito"), QStringLiteral("Representantes Autorizados"),
    QStringLiteral("Benefícios"), QStringLiteral("Diversos")};
const QStringList kCodigosFinalidadePixItau = {QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                                               QStringLiteral("22"), QStringLiteral("30"), QStringLiteral("40"),
                                               QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("80"),
                                               QStringLiteral("90"), QStringLiteral("98")};
const QStringList kFinalidadesPix = {QStringLiteral("Crédito em Conta"),
                                     QStringLiteral("Pagamento de Aluguel/Condomínio"),
                                     QStringLiteral("Pagamento de Duplicata/Títulos"),
                                     QStringLiteral("Pagamento de Dividendos"),
                                     QStringLiteral("Pagamento de Mensalidade Escolar"),
                                     QStringLiteral("Pagamento de Salários"),
                                     QStringLiteral("Pagamento a Fornecedores"),
                                     QStringLiteral("Operações de Câmbios/Fundos/Bolsa de Valores"),
                                     QStringLiteral("Repasse de Arrecadação/Pagamento de Tributos"),
                                     QStringLiteral("Transferência Internacional em Real"),
                                     QStringLiteral("DOC para Poupança"),
                                     QStringLiteral("DOC para Depósito Judicial"),
                                     QStringLiteral("Outros"),
                                     QStringLiteral("Pagamento de bolsa auxílio"),
                                     QStringLiteral("Remuneração à cooperado"),
                                     QStringLiteral("Pagamento de honorários"),
                                     QStringLiteral("Pagamento de prebenda (Remuneração a padres e sacerdotes)")};
const QStringList kCodigosFinalidadePix = {
    QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
    QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10"),
    QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("16"), QStringLiteral("17"),
    QStringLiteral("18"), QStringLiteral("19")};
const QStringList kCodigosBanrisul = {QStringLiteral("700"), QStringLiteral("018"), QStringLiteral("009")};
const QStringList kCodigosSafra = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};

} // namespace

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

void TF_Titulo_Pagar_Detalhe_Modalidade::criaPaginas()
{
    for (const Pagina& pagina : Paginas())
        criaPagina(pagina);
}

QWidget* TF_Titulo_Pagar_Detalhe_Modalidade::painelCampo(QWidget* pai, const QString& nome, const QString& rotulo,
                                                         const QString& campo)
{
    auto* painel = new ui::TPanel(pai, nome);
    auto* linha = new QHBoxLayout(painel);
    // A one-field row keeps thin margins: a tax sub-page stacks a dozen of them.
    linha->setContentsMargins(4, 1, 4, 1);
    linha->addWidget(new ui::TLabel(painel, {}, rotulo));
    linha->addWidget(CampoDados(painel, {}, contexto_.DS_Titulo_Modalidade, campo));
    pai->layout()->addWidget(painel);
    return painel;
}

ui::TSpeedButton* TF_Titulo_Pagar_Detalhe_Modalidade::botaoLimpa(QWidget* pai, const QString& nome)
{
    auto* botao = new ui::TSpeedButton(pai, nome, QStringLiteral("Limpar"));
    ui::setHint(botao, QStringLiteral("Limpar"));
    return botao;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::criaPagina(const Pagina& definicao)
{
    auto* aba = new ui::TTabSheet(PageControl1, definicao.nome, definicao.legenda);
    auto* coluna = new QVBoxLayout(aba);
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;

    QWidget* lista = nullptr;
    if (definicao.pesquisa) {
        auto* codigos = CriaConsultaTela(this, QStringLiteral("Q_Modalidade") + definicao.sufixo,
                                         QStringLiteral("SELECT MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE"
                                                        "  FROM ZORVA_FIN.V_DESCRICAO_MODALIDADE_PAGTO"
                                                        " WHERE CODIGO_BANCO = :CODIGO_BANCO"
                                                        " ORDER BY MODALIDADE_PAGAMENTO"));
        codigos->ParamByName(QStringLiteral("CODIGO_BANCO")).SetValue(definicao.banco);
        auto* fonteCodigos = new db::DataSource(this);
        fonteCodigos->SetDataSet(codigos);
        auto* pesquisa = ControleDados<ui::TDBLookupComboBox>(aba, definicao.lista, fonte,
                                                             QStringLiteral("MODALIDADE_PAGAMENTO"));
        pesquisa->setListSource(fonteCodigos);
        pesquisa->setKeyField(QStringLiteral("MODALIDADE_PAGAMENTO"));
        pesquisa->setListField(QStringLiteral("DESCRICAO_MODALIDADE"));
        const QString nome = definicao.lista;
        pesquisa->OnChange = [this, nome](QObject*) { ModalidadeEscolhida(nome); };
        lista = pesquisa;
    } else {
        const bool soMouse = definicao.lista == QStringLiteral("DBComboBox1") || definicao.lista == QStringLiteral("DBComboBox2");
        auto* combo = new ui::TDBComboBox(aba, definicao.lista, soMouse ? ui::csDropDown : ui::csDropDownList);
        combo->setDataSource(fonte);
        combo->setDataField(QStringLiteral("DESCRICAO_MODALIDADE"));
        combo->setItems(LegendasModalidade(definicao.lista));
        combo->setMouseOnly(soMouse);
        const QString nome = definicao.lista;
        combo->OnChange = [this, nome](QObject*) { ModalidadeEscolhida(nome); };
        lista = combo;
    }
    auto* topo = new QHBoxLayout;
    topo->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Forma de Lançamento")));
    topo->addWidget(lista, 1);
    topo->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Valor")));
    auto* valor = CampoDados(aba, definicao.valor, fonte, QStringLiteral("VALOR"));
    topo->addWidget(valor);
    coluna->addLayout(topo);

    if (!definicao.fav.isEmpty()) {
        auto* fav = new ui::TPanel(aba, definicao.fav);
        auto* linha = new QHBoxLayout(fav);
        linha->addWidget(new ui::TLabel(fav, {}, QStringLiteral("Favorecido")));
        auto* nome = CampoDados(fav, QStringLiteral("dbRazaoFav") + definicao.sufixo, fonte,
                                QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
        if (definicao.banco == 41 || definicao.banco == 422 || definicao.banco == 637)
            nome->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit);
        linha->addWidget(nome);
        coluna->addWidget(fav);
        QWidget* paiDoc = fav;
        if (!definicao.doc.isEmpty()) {
            paiDoc = new ui::TPanel(aba, definicao.doc);
            paiDoc->setLayout(new QHBoxLayout);
            coluna->addWidget(paiDoc);
        }
        auto* tipo = ControleDados<ui::TDBRadioGroup>(paiDoc, QStringLiteral("rgTipoPessoa") + definicao.sufixo, fonte,
                                                     QStringLiteral("TIPO_PESSOA_FAVORECIDO"));
        tipo->setItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
        tipo->setValues({QStringLiteral("F"), QStringLiteral("J")});
        paiDoc->layout()->addWidget(tipo);
        paiDoc->layout()->addWidget(new ui::TLabel(paiDoc, {}, QStringLiteral("CPF/CNPJ")));
        paiDoc->layout()->addWidget(CampoDados(paiDoc, QStringLiteral("dbCnpjCpfFav") + definicao.sufixo, fonte,
                                               QStringLiteral("CNPJ_CPF_FAVORECIDO")));
    }
    if (definicao.chave == QStringLiteral("33")) {
        auto* observacao = new ui::TPanel(aba, QStringLiteral("pnlObservacao"),
                                          QStringLiteral("Observação Pagamento Eletrônico"));
        coluna->addWidget(observacao);
    }

    auto* subpaginas = new ui::TPageControl(aba, definicao.subpaginas);
    coluna->addWidget(subpaginas, 1);
    for (const QString& nome : definicao.abas) {
        auto* sub = new ui::TTabSheet(subpaginas, nome, LegendaSubpagina(nome));
        sub->setLayout(new QVBoxLayout);
        criaSubpagina(definicao, sub);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::criaSubpagina(const Pagina& definicao, ui::TTabSheet* aba)
{
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;
    const QString nome = aba->objectName();
    const QString& s = definicao.sufixo;
    if (definicao.chave == QStringLiteral("237-PAGFOR"))
        criaDetalhesPagfor(aba);
    if (definicao.chave == QStringLiteral("399") && nome == QStringLiteral("TabSheet1")) {
        criaDetalhesHsbc(aba);
        return;
    }
    if (AbaConta(nome) && !controle(NomeConta("dbAgForn", definicao))) {
        // The bank on one line, its agency and account on the next, so that every caption shows.
        auto* linha = new ui::TPanel(aba, QStringLiteral("pnlContaFornecedor") + s);
        auto* linhas = new QVBoxLayout(linha);
        auto* campos = new QHBoxLayout;
        linhas->addLayout(campos);
        const auto campo = [&](const char* base, const char* coluna, const char* rotulo) {
            const QString rotuloNome = QLatin1String(base).startsWith(QLatin1String("dbe"))
                                           ? QString()
                                           : QStringLiteral("lbl") + QString::fromLatin1(base + 2) + s;
            campos->addWidget(new ui::TLabel(linha, rotuloNome, QString::fromUtf8(rotulo)));
            campos->addWidget(CampoDados(linha, NomeConta(base, definicao), fonte, QLatin1String(coluna)));
        };
        campo("dbeCodBancoForn", "CODIGO_BANCO_FORNECEDOR", "Banco");
        auto* pesquisaBanco = BotaoPesquisa(linha, QStringLiteral("psqBanco") + s + u'1');
        campos->addWidget(pesquisaBanco);
        if (auto* cadastro = criaBancoConta(s, linha->findChild<ui::TDBEdit*>(NomeConta("dbeCodBancoForn", definicao)),
                                            pesquisaBanco))
            campos->addWidget(cadastro);
        campos->addWidget(TextoDados(linha, {}, fonte, QStringLiteral("BANCO_CREDITO")), 1);
        campos = new QHBoxLayout;
        linhas->addLayout(campos);
        campo("dbAgForn", "CODIGO_AGENCIA_FORNECEDOR", "Agência");
        campo("dbDigAgForn", "DIGITO_AGENCIA_FORNECEDOR", "Dígito");
        campo("dbCcForn", "CONTA_CORRENTE_FORNECEDOR", "Conta");
        campo("dbDigCcForn", "DIGITO_CONTA_FORNECEDOR", "Dígito");
        campos->addStretch(1);
        aba->layout()->addWidget(linha);
    }
    if (nome == QStringLiteral("TabCreditoCCSantander"))
        for (const char* painel : {"pnlTipoServicoSantander", "pnlTipoContaSantander", "pnlCamaraCompensacaoSantander"})
            aba->layout()->addWidget(new ui::TPanel(aba, QLatin1String(painel)));
    if (nome == QStringLiteral("TabDupBancariaItau"))
        aba->layout()->addWidget(new ui::TPanel(aba, QStringLiteral("pnlPagadorItau"), QStringLiteral("Pagador")));
    if (nome == QStringLiteral("TabCreditoCCCtb")) {
        QWidget* filial =
            painelCampo(aba, QStringLiteral("pnlFilialCCCtb"), QStringLiteral("Filial"), QStringLiteral("CODIGO_FILIAL"));
        filial->findChild<ui::TDBEdit*>()->setObjectName(QStringLiteral("dbeFilialCitiBank"));
        filial->layout()->addWidget(BotaoPesquisa(filial, QStringLiteral("psqFilialCitiBank")));
        filial->layout()->addWidget(new ui::TLabel(filial, QStringLiteral("lblFilialCitiBank"), QString()));
    }
    if (nome == QStringLiteral("TabDupBancariaBB") || nome == QStringLiteral("TabDupBancariaReal")
        || nome == QStringLiteral("TbSContasTributosComCodigoBarrasSicoob")) {
        const QString marca = nome.endsWith(QStringLiteral("BB")) ? QStringLiteral("ckPagFGTSBB")
                              : nome.endsWith(QStringLiteral("Real")) ? QStringLiteral("ckPagFGTSReal")
                                                                       : QStringLiteral("CkBPgtoFGTSSicoob");
        auto* fgts = MarcaDados(aba, marca, QStringLiteral("Pagamento de FGTS"), fonte, QStringLiteral("PAGAMENTO_FGTS"));
        fgts->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::ckPagFGTSClick);
        aba->layout()->addWidget(fgts);
    }
    if (nome == QStringLiteral("tabBanrisulContaCorrente") || nome == QStringLiteral("tabSafraContaCorrente")
        || nome == QStringLiteral("tabSofisaContaCorrente") || nome == QStringLiteral("TbSCreditoCCSicoob")) {
        const bool safra = nome.startsWith(QStringLiteral("tabSafra"));
        const QString radio = nome.startsWith(QStringLiteral("tabBanrisul")) ? QStringLiteral("rgpBanrisulCamaraCompensacao")
                              : safra                                        ? QStringLiteral("rgpSafraCamaraCompensacao")
                              : nome.startsWith(QStringLiteral("tabSofisa")) ? QStringLiteral("rgpSofisaCamaraCompensacao")
                                                                             : QStringLiteral("cxDBRadioGroup28");
        QWidget* pai = aba;
        if (safra) {
            pai = new ui::TPanel(aba, QStringLiteral("pnlSafraCamaraCompensacao"));
            pai->setLayout(new QVBoxLayout);
            aba->layout()->addWidget(pai);
        }
        auto* camara = ControleDados<ui::TDBRadioGroup>(pai, radio, fonte, QStringLiteral("CODIGO_COMPENSACAO"));
        camara->setItems(safra ? QStringList{QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("CC")}
                               : QStringList{QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("PIX")});
        camara->setValues(safra ? kCodigosSafra : kCodigosBanrisul);
        pai->layout()->addWidget(camara);
        if (nome == QStringLiteral("tabBanrisulContaCorrente") || safra)
            camara->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick);
        if (nome == QStringLiteral("tabBanrisulContaCorrente")) {
            auto* pix = new ui::TPanel(aba, QStringLiteral("pnlBanrisulPix"));
            auto* campos = new QHBoxLayout(pix);
            auto* tipo = this->radio(pix, QStringLiteral("ckb_Banrisul_tipo_chave_pix"), QStringLiteral("TIPO_CHAVE"),
                                     kTiposChavePix, kCodigosChavePix);
            tipo->setTitle(QStringLiteral("Tipo de Chave"));
            this->radio(pix, QStringLiteral("ckb_Banrisul_tipo_conta_pix"), QStringLiteral("TIPO_CONTA"), kTiposContaPix,
                        kCodigosContaPix)
                ->setTitle(QStringLiteral("Tipo de Conta"));
            campos->addWidget(new ui::TLabel(pix, {}, QStringLiteral("Chave Pix")));
            campos->addWidget(CampoDados(pix, QStringLiteral("edt_Banrisul_chave_pix"), fonte, QStringLiteral("CHAVE_PIX")));
            aba->layout()->addWidget(pix);
            ligaPix(tipo);
        }
    }
    if (nome == AbaTributo(definicao))
        criaPaineisTributo(definicao, aba);
    if (AbaPix(nome)) {
        const bool itau = s == QStringLiteral("Itau");
        const bool sofisa = s == QStringLiteral("Sofisa");
        const QString tipo = itau ? QStringLiteral("cxTipoChave") : sofisa ? QStringLiteral("ckb_Sofisa_tipo_chave_pix")
                                                                          : QStringLiteral("cxDBRG_tipo_chave_pix");
        const QString chave = itau ? QStringLiteral("memoChave") : sofisa ? QStringLiteral("edt_Sofisa_chave_pix")
                                                                         : QStringLiteral("DBM_chave_pix");
        const QString qrcode = itau ? QStringLiteral("memoQRCode") : sofisa ? QStringLiteral("edt_sofisa_pix_qrcode")
                                                                           : QStringLiteral("DBM_pix_qrcode");
        const QString conta = itau ? QStringLiteral("rgTipoConta") : sofisa ? QStringLiteral("cxDBRadioGroup34")
                                                                           : QStringLiteral("cxDBRG_tipo_conta");
        auto* tipoChave = radio(aba, tipo, QStringLiteral("TIPO_CHAVE"), kTiposChavePix.mid(0, 4), kCodigosChavePix.mid(0, 4));
        tipoChave->setTitle(QStringLiteral("Tipo de Chave"));
        aba->layout()->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Chave Pix")));
        aba->layout()->addWidget(ControleDados<ui::TDBMemo>(aba, chave, fonte, QStringLiteral("CHAVE_PIX")));
        aba->layout()->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Pix QR-CODE")));
        aba->layout()->addWidget(ControleDados<ui::TDBMemo>(aba, qrcode, fonte, QStringLiteral("PIX_QRCODE")));
        ligaPix(tipoChave);
        radio(aba, conta, QStringLiteral("TIPO_CONTA"), kTiposContaPix, kCodigosContaPix)->setTitle(QStringLiteral("Tipo de Conta"));
        auto* finalidade = itau ? radio(aba, QStringLiteral("cxDBRG_itau_pix"), QStringLiteral("FINALIDADE_DOC"),
                                        kFinalidadesPixItau, kCodigosFinalidadePixItau)
                                : radio(aba, sofisa ? QStringLiteral("ckb_sofisa_tipo_do_pagamento")
                                                    : QStringLiteral("cxDBRG_tipo_do_pagamento"),
                                        QStringLiteral("FINALIDADE_DOC"), kFinalidadesPix, kCodigosFinalidadePix);
        finalidade->setTitle(QStringLiteral("Tipo de serviço"));
    }
    if (criaArrecadacao(aba))
        return;
    if (criaBoleto(aba))
        return;
    const bool boleto = nome.contains(QStringLiteral("Dup")) || nome.contains(QStringLiteral("ComCodigoBarras"))
                        || nome.endsWith(QStringLiteral("TT")) || nome == QStringLiteral("tabSafraTitulo")
                        || nome == QStringLiteral("TabSheet_terceiro") || nome == QStringLiteral("TabSheet2");
    if (boleto)
        aba->layout()->addWidget(
            CampoDados(aba, QStringLiteral("edtCodBar") + s + nome, fonte, QStringLiteral("CODIGO_BARRA_BOLETO")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::criaPaineisTributo(const Pagina& definicao, QWidget* aba)
{
    const QString& s = definicao.sufixo;
    if (!definicao.tributos) {
        // The pages whose tax sub-page is configured by their own routine.
        const QString rotulo = s == QStringLiteral("Sicoob") ? QStringLiteral("LblExercicioSicoob")
                                                             : QStringLiteral("LblExercicio") + s;
        const QString edit = s == QStringLiteral("Sicoob") ? QStringLiteral("DBEditExercicioSicoob")
                                                           : QStringLiteral("edtExercicio") + s;
        auto* painel = new ui::TPanel(aba, QStringLiteral("pnlDataExercicio") + s);
        auto* linha = new QHBoxLayout(painel);
        linha->addWidget(new ui::TLabel(painel, rotulo, QStringLiteral("Exercício")));
        linha->addWidget(CampoDados(painel, edit, contexto_.DS_Titulo_Modalidade, QStringLiteral("EXERCICIO")));
        aba->layout()->addWidget(painel);
        return;
    }
    for (const PainelTributo& p : kPaineisTributo) {
        QWidget* painel = painelCampo(aba, QLatin1String(p.painel) + s, QString::fromUtf8(p.rotulo), QLatin1String(p.coluna));
        if (QLatin1String(p.curto) == QLatin1String("Código"))
            criaCodigoPagamento(painel, s);
        if (QLatin1String(p.curto) == QLatin1String("Data"))
            if (auto* rotulo = painel->findChild<ui::TLabel*>())
                rotulo->setObjectName(QStringLiteral("lblExercicio") + s);
    }
    if (s == QStringLiteral("Unb")) {
        // The GPS code picked from the GPS list shows in an edit of its own beside its look-up.
        QWidget* gps = painelCampo(aba, QStringLiteral("pnlCodPagGPSUnb"), QStringLiteral("Código Pagamento"),
                                   QStringLiteral("CODIGO_RECEITA_TRIBUTO"));
        gps->findChild<ui::TDBEdit*>()->setObjectName(QStringLiteral("dbeCodReceitaUnb"));
        gps->layout()->addWidget(BotaoPesquisa(gps, QStringLiteral("psqCodPagGPSUnb")));
        painelCampo(aba, QStringLiteral("pnlTipoDocumentoTribUnb"), QStringLiteral("Tipo Documento"),
                    QStringLiteral("TIPO_DOCUMENTO"));
    }
    if (s == QStringLiteral("Santander") || s == QStringLiteral("Real") || s == QStringLiteral("Unb")) {
        const QString sufixo = s == QStringLiteral("Real") ? QString() : s;
        aba->layout()->addWidget(new ui::TLabel(aba, QStringLiteral("lblReferenciaTributo") + sufixo,
                                                QStringLiteral("Referência")));
        aba->layout()->addWidget(CampoDados(aba, QStringLiteral("dbeReferenciaTributo") + sufixo,
                                            contexto_.DS_Titulo_Modalidade, QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")));
    }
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

void TF_Titulo_Pagar_Detalhe_Modalidade::criaDetalhesPagfor(ui::TTabSheet* aba)
{
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;
    const QString nome = aba->objectName();
    const auto linha = [&](const QString& rotuloNome, const QString& rotulo, const QString& editNome, const QString& campo) {
        aba->layout()->addWidget(new ui::TLabel(aba, rotuloNome, rotulo));
        auto* edit = CampoDados(aba, editNome, fonte, campo);
        aba->layout()->addWidget(edit);
        return edit;
    };
    if (nome == QStringLiteral("TabSheet_cc")) {
        auto* favorecido = linha({}, QStringLiteral("Favorecido"), QStringLiteral("DBEdit5"),
                                 QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
        favorecido->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit);
        aba->layout()->addWidget(new ui::TLabel(aba, QStringLiteral("Label45"), QStringLiteral("Tipo de Documento")));
        radio(aba, QStringLiteral("rgTipoDocumentoCC"), QStringLiteral("TIPO_DOCUMENTO"),
              {QStringLiteral("01- Nota Fiscal / Fatura"), QStringLiteral("02 - Fatura"), QStringLiteral("03 - Nota Fiscal"),
               QStringLiteral("04 - Duplicata"), QStringLiteral("05 - Outros")},
              {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05")});
        linha(QStringLiteral("Label3"), QStringLiteral("Hora Consulta Saldo"), QStringLiteral("edtHoraConsultaSaldoCC"),
              QStringLiteral("HORA_CONSULTA_SALDO"));
        criaBancoFavorecido(aba, QStringLiteral("Pagfor"));
    } else if (nome == QStringLiteral("TabSheet_doc")) {
        auto* tipo = radio(aba, QStringLiteral("rgTipoDocTed"), QStringLiteral("CAMPO_LIVRE"),
                           {QStringLiteral("C (Outra Titularidade)"), QStringLiteral("D (Mesma Titularidade)")},
                           {QStringLiteral("C"), QStringLiteral("D")});
        tipo->setTitle(QStringLiteral("Tipo DOC/TED"));
        tipo->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoDocTedClick);
        tipo->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoDocTedExit);
        auto* finalidade = radio(
            aba, QStringLiteral("cxDBRadioGroup10"), QStringLiteral("FINALIDADE_DOC"),
            {QStringLiteral("Crédito em Conta Corrente"), QStringLiteral("Pagamento de Aluguel/Condomínios"),
             QStringLiteral("Pagamento de Duplicatas/Títulos"), QStringLiteral("Pagamento de Dividendos"),
             QStringLiteral("Pagamento de Mensalidades Escolares"), QStringLiteral("Pagamento de Salários"),
             QStringLiteral("Pagamento de Fornec/Honor."), QStringLiteral("Operações de Câmbio/Fundos/Bolsa Valores"),
             QStringLiteral("Repasse Arrec./Pagto Tributos"), QStringLiteral("Transferência Internac. em Reais"),
             QStringLiteral("DOC/TED para Poupança"), QStringLiteral("DOC/TED para Depósito Judicial"),
             QStringLiteral("Pensão Alimentícia"), QStringLiteral("Restituição de Imposto de Renda"), QStringLiteral("Outros")},
            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
             QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
             QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("99")});
        finalidade->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::cxDBRadioGroup10Exit);
        radio(aba, QStringLiteral("rgFinalidadeDocJudicial"), QStringLiteral("FINALIDADE_DOC"),
              {QStringLiteral("Crédito em Conta Corrente"), QStringLiteral("DOC para Depósito Judicial")},
              {QStringLiteral("1"), QStringLiteral("12")});
        radio(aba, QStringLiteral("rgTipoContaDoc"), QStringLiteral("TIPO_CONTA"),
              {QStringLiteral("Conta Corrente Individual"), QStringLiteral("Conta Poupança Individual"),
               QStringLiteral("Cota Depósito judicial/Dep. consignação Individual"), QStringLiteral("Conta Corrente Conjunta"),
               QStringLiteral("Conta Poupança Conjunta"), QStringLiteral("Conta depósito judicial/Dep. consignação conjunta")},
              {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("11"), QStringLiteral("12"),
               QStringLiteral("13")});
        auto* hora = linha(QStringLiteral("Label2"), QStringLiteral("Hora Consulta Saldo"),
                           QStringLiteral("edtHoraConsultaSaldoDoc"), QStringLiteral("HORA_CONSULTA_SALDO"));
        hora->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::edtHoraConsultaSaldoDocExit);
        criaBancoFavorecido(aba, QStringLiteral("PagforDOC"));
    } else if (nome == QStringLiteral("TabSheet_ChequeOp")) {
        linha({}, QStringLiteral("Instrução"), QStringLiteral("Edit1"), QStringLiteral("INSTRUCAO"));
    } else if (nome == QStringLiteral("TabDDA")) {
        auto* conta = radio(aba, QStringLiteral("rgTipoContaDDA"), QStringLiteral("TIPO_CONTA"),
                            {QStringLiteral("1 - Conta Corrente"), QStringLiteral("2 - Poupança")},
                            {QStringLiteral("1"), QStringLiteral("2")});
        conta->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaDDAExit);
        criaBancoFavorecido(aba, QStringLiteral("PagforDDA"));
        radio(aba, QStringLiteral("rgTipoDocumentoDDA"), QStringLiteral("TIPO_DOCUMENTO"),
              {QStringLiteral("01- Nota Fiscal / Fatura"), QStringLiteral("02 - Fatura"), QStringLiteral("03 - Nota Fiscal"),
               QStringLiteral("04 - Duplicata"), QStringLiteral("05 - Outros")},
              {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05")});
        auto* painel = new ui::TPanel(aba, QStringLiteral("Panel14"));
        painel->setLayout(new QHBoxLayout);
        for (const auto& [rotulo, campo] : {std::pair{"Moeda", "MOEDA"}, {"Campo Livre", "CAMPO_LIVRE"},
                                            {"Dígito Código Barra", "DIGITO_CODIGO_BARRA"},
                                            {"Reconhecimento Dívida", "RECONHECIMENTO_DIVIDA"},
                                            {"Motivo Alegação", "CODIGO_MOTIVO_ALEGACAO"}}) {
            painel->layout()->addWidget(new ui::TLabel(painel, {}, QString::fromUtf8(rotulo)));
            painel->layout()->addWidget(CampoDados(painel, {}, fonte, QLatin1String(campo)));
        }
        aba->layout()->addWidget(painel);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::criaDetalhesHsbc(ui::TTabSheet* aba)
{
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;
    auto* favorecido = CampoDados(aba, QStringLiteral("DBEdit4"), fonte, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
    favorecido->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit);
    aba->layout()->addWidget(favorecido);
    auto* documento = CampoDados(aba, QStringLiteral("dbCnpjCpfFavHSBC"), fonte, QStringLiteral("CNPJ_CPF_FAVORECIDO"));
    documento->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaHSBCExit);
    aba->layout()->addWidget(documento);
    radio(aba, QStringLiteral("rgFinalidadeHSBC"), QStringLiteral("FINALIDADE_DOC"),
          {QStringLiteral("Pagamento de Dividendos"), QStringLiteral("Pagamento de Fornecedores"),
           QStringLiteral("Paramento de Tributos de Impostos"), QStringLiteral("Pagamento de Empréstimos"),
           QStringLiteral("Pagamento de Comissões"), QStringLiteral("Pagamento de Lojistas "),
           QStringLiteral("Pagamento Despesas Viajante em Trânsito"), QStringLiteral("Pag. Adiantamento/Acerto despesa de Viagens"),
           QStringLiteral("Reembolso de Despesas"), QStringLiteral("Reembolso Autorizado"),
           QStringLiteral("Pagamento de Benefícios (Complementação Aposentaria/Pensão)"),
           QStringLiteral("Pagamento Assistência Médica/Odontológica"), QStringLiteral("Pagamento PIS/PASEP"),
           QStringLiteral("Pagamento da Guia da Previdência Social"), QStringLiteral("Pagamento Salário"),
           QStringLiteral("Pagamento Adiantamento Salário"), QStringLiteral("Pagamento Décimo Terceiro"),
           QStringLiteral("Pagamento de Férias"), QStringLiteral("Pagamento Aposentadoria/Outras")},
          {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("34"), QStringLiteral("36"),
           QStringLiteral("40"), QStringLiteral("60"), QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("70"),
           QStringLiteral("90"), QStringLiteral("91"), QStringLiteral("92"), QStringLiteral("95"), QStringLiteral("30"),
           QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33"), QStringLiteral("39")});
    auto* conta = radio(aba, QStringLiteral("rgTipoContaHSBC"), QStringLiteral("TIPO_CONTA"),
                        {QStringLiteral("1 - Conta Corrente"), QStringLiteral("2 - Poupança")},
                        {QStringLiteral("1"), QStringLiteral("2")});
    conta->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaHSBCExit);
    auto* linha = new ui::TPanel(aba, QStringLiteral("pnlContaFornecedorHSBC"));
    auto* campos = new QHBoxLayout(linha);
    campos->addWidget(new ui::TLabel(linha, {}, QStringLiteral("Banco")));
    auto* banco = CampoDados(linha, {}, fonte, QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    campos->addWidget(banco);
    auto* pesquisa = BotaoPesquisa(linha, {});
    campos->addWidget(pesquisa);
    campos->addWidget(criaBancoConta(QStringLiteral("HSBC"), banco, pesquisa));
    campos->addWidget(TextoDados(linha, {}, fonte, QStringLiteral("BANCO_CREDITO")));
    for (const auto& [nome, campo] : {std::pair{"DBEdit7", "CODIGO_AGENCIA_FORNECEDOR"}, {"DBEdit9", "DIGITO_AGENCIA_FORNECEDOR"},
                                      {"DBEdit8", "CONTA_CORRENTE_FORNECEDOR"}, {"DBEdit10", "DIGITO_CONTA_FORNECEDOR"}})
        campos->addWidget(CampoDados(linha, QLatin1String(nome), fonte, QLatin1String(campo)));
    aba->layout()->addWidget(linha);
    aba->layout()->addWidget(new ui::TLabel(aba, QStringLiteral("Label17"), QStringLiteral("Código Pagamento INSS")));
    aba->layout()->addWidget(CampoDados(aba, QStringLiteral("DBEdit11"), fonte, QStringLiteral("CODIGO_PARAMETRO_PAG_INSS")));
    aba->layout()->addWidget(TextoDados(aba, QStringLiteral("DBText4"), fonte, QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS")));
    aba->layout()->addWidget(BotaoPesquisa(aba, QStringLiteral("SpeedButton9")));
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

// The screen configuration.

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraTelaModalidade()
{
    if (!MainTable || !MainTable->Active())
        return;
    visivel(QStringLiteral("TabPix"), false);
    visivel(QStringLiteral("pnlObservacao"), false);
    const QString chave = ChavePaginaAtual();
    const Pagina* pagina = paginaDaChave(chave);
    if (!pagina)
        return;
    const QString modalidade = S("MODALIDADE_PAGAMENTO");
    if (pagina->pesquisa || pagina->banco == 422) {
        // The Banrisul presets go by the key kind the user had chosen, which the screen routine
        // empties on a new row.
        tipoChaveBanrisul_ = controle<ui::TRadioGroup>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"))->Value();
        configuraNovosBancos(chave, modalidade);
        switch (pagina->banco) {
        case 41:
            PreparaCamposBanrisul();
            break;
        case 422:
            PreparaCamposSafra();
            break;
        case 637:
            PreparaCamposSofisa();
            break;
        default:
            PreparaCamposSicoob();
        }
    } else if (chave != QStringLiteral("399")) {
        configuraPelaTabela(chave, QStringLiteral("tela"));
        configuraDepois(chave, modalidade);
    }
    defaultsFavorecido();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::configuraPelaTabela(const QString& chave, const QString& momento)
{
    const Pagina* pagina = paginaDaChave(chave);
    for (const LinhaTela* linha : LinhasDoCodigo(chave, momento, S("MODALIDADE_PAGAMENTO")))
        aplicaLinha(*pagina, *linha);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::mostraSubpagina(const Pagina& definicao, const QString& subpagina,
                                                         bool escondeOutras)
{
    auto* controleAbas = controle<ui::TPageControl>(definicao.subpaginas);
    controleAbas->setVisible(true);
    if (escondeOutras)
        for (const QString& aba : definicao.abas)
            controle<ui::TTabSheet>(aba)->setTabVisible(aba == subpagina);
    auto* aba = controle<ui::TTabSheet>(subpagina);
    aba->setTabVisible(true);
    controleAbas->setActivePage(aba);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::aplicaLinha(const Pagina& definicao, const LinhaTela& linha)
{
    const QString& sub = linha.subpagina;
    if (!sub.isEmpty()) {
        if (definicao.chave == QStringLiteral("237-PAGFOR") && sub == QStringLiteral("TabSheet_terceiro")
            && linha.momento == QStringLiteral("tela")) {
            for (const char* aba : {"TabSheet_cc", "TabSheet_doc", "TabSheet_ChequeOp"})
                visivel(QLatin1String(aba), false);
            visivel(sub, true);
        } else if (definicao.chave == QStringLiteral("341") && sub == QStringLiteral("TabTributoItau")) {
            for (const char* aba : {"TabDupBancariaItau", "TabIpvaItau", "tbPIX"})
                visivel(QLatin1String(aba), false);
            mostraSubpagina(definicao, sub, false);
        } else if (definicao.chave == QStringLiteral("341") && sub == QStringLiteral("tbPIX")) {
            for (const char* aba : {"TabDupBancariaItau", "TabTributoItau", "TabIpvaItau"})
                visivel(QLatin1String(aba), false);
            mostraSubpagina(definicao, sub, false);
        } else {
            mostraSubpagina(definicao, sub, true);
        }
        if (linha.paineis.contains(QStringLiteral("FGTS")) && F("PAGAMENTO_FGTS").AsInteger() == 1)
            visivel(AbaTributo(definicao), true);
        QString legenda = linha.legenda;
        if (legenda == QStringLiteral("C")) {
            legenda = controle<ui::TComboBox>(definicao.lista)->Text();
            if (legenda.isEmpty())
                legenda = S("DESCRICAO_MODALIDADE");
        }
        if (definicao.chave == QStringLiteral("33")
            && (sub == QStringLiteral("TabTributoSantander") || sub == QStringLiteral("TabIpvaSantander"))) {
            QString c = controle<ui::TComboBox>(definicao.lista)->Text();
            legenda = QStringLiteral("Tributos e Impostos SEM código de barras - ")
                      + (c.isEmpty() ? S("DESCRICAO_MODALIDADE") : c);
        }
        if (!legenda.isEmpty())
            controle<ui::TTabSheet>(sub)->setCaption(legenda);
    }
    if (!linha.fav.isEmpty() && !definicao.fav.isEmpty())
        visivel(definicao.fav, linha.fav == QStringLiteral("S"));
    if (!linha.doc.isEmpty() && !definicao.doc.isEmpty())
        visivel(definicao.doc, linha.doc == QStringLiteral("S"));
    if (definicao.tributos && linha.momento == QStringLiteral("tela")) {
        for (const PainelTributo& p : kPaineisTributo) {
            bool mostra = linha.paineis.contains(QString::fromUtf8(p.curto));
            if (QLatin1String(p.curto) == QLatin1String("FGTS"))
                mostra = mostra && F("PAGAMENTO_FGTS").AsInteger() == 1;
            visivel(QLatin1String(p.painel) + definicao.sufixo, mostra);
        }
        if (definicao.chave == QStringLiteral("33") && sub == QStringLiteral("TabCreditoCCSantander"))
            for (const char* painel : {"pnlTipoServicoSantander", "pnlTipoContaSantander", "pnlCamaraCompensacaoSantander"})
                visivel(QLatin1String(painel), linha.paineis.contains(QLatin1String(painel)));
        if (definicao.chave == QStringLiteral("409"))
            visivel(QStringLiteral("pnlTipoDocumentoTribUnb"), linha.paineis.contains(QStringLiteral("pnlTipoDocumentoTribUnb")));
    }
    if (!linha.rotulo.isEmpty())
        if (auto* rotulo = controle<ui::TLabel>(QStringLiteral("lblExercicio") + definicao.sufixo))
            rotulo->setCaption(linha.rotulo);
    aplicaEfeitos(linha.mais);
}

// The further effects of a table row, as the notes word them: presets of columns (on insert
// only, or by the FGTS box), the bar-code grid and switch, and controls shown, hidden,
// enabled or disabled by name.
void TF_Titulo_Pagar_Detalhe_Modalidade::aplicaEfeitos(const QString& mais)
{
    if (mais.isEmpty())
        return;
    if (mais.contains(QStringLiteral("`MontaGridCamposBoleto`")))
        MontaGridCamposBoleto();
    static const QRegularExpression alterna(QStringLiteral("`AlternaCodBarLinhaDigitavel` \"([BL])\""));
    if (const auto achado = alterna.match(mais); achado.hasMatch())
        AlternaCodBarLinhaDigitavel(achado.captured(1));
    static const QRegularExpression define(
        QStringLiteral("(on insert )?`(\\w+)` := \"([^\"]*)\"( when `PAGAMENTO_FGTS` = (\\d))?"));
    for (auto it = define.globalMatch(mais); it.hasNext();) {
        const auto achado = it.next();
        if (!achado.captured(1).isEmpty() && !insercao())
            continue;
        if (!achado.captured(5).isEmpty() && F("PAGAMENTO_FGTS").AsInteger() != achado.captured(5).toInt())
            continue;
        DefineSeEditando(F(achado.captured(2).toLatin1().constData()), achado.captured(3));
    }
    if (mais.contains(QStringLiteral("observation panel visible")))
        visivel(QStringLiteral("pnlObservacao"), true);
    // Clauses end in what happens to the controls they name; parentheses hold lists of names.
    QStringList clausulas;
    QString atual;
    int nivel = 0;
    for (qsizetype i = 0; i < mais.size(); ++i) {
        const QChar c = mais[i];
        nivel += c == u'(' ? 1 : c == u')' ? -1 : 0;
        if (nivel == 0 && (c == u';' || (c == u',' && i + 1 < mais.size() && mais[i + 1] == u' '))) {
            clausulas << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    clausulas << atual;
    static const QRegularExpression nome(QStringLiteral("`(\\w+)`"));
    for (const QString& clausula : clausulas) {
        const QString limpa = clausula.trimmed();
        if (limpa.contains(QStringLiteral(":=")) || limpa.contains(QStringLiteral(" when ")))
            continue;
        const bool habilita = limpa.endsWith(QStringLiteral(" enabled"));
        const bool desabilita = limpa.endsWith(QStringLiteral(" disabled"));
        const bool mostra = limpa.endsWith(QStringLiteral(" visible"));
        const bool esconde = limpa.endsWith(QStringLiteral(" hidden"));
        for (auto it = nome.globalMatch(limpa); it.hasNext();) {
            const QString alvo = it.next().captured(1);
            if (habilita || desabilita)
                habilitado(alvo, habilita);
            else if (mostra || esconde)
                visivel(alvo, mostra);
        }
    }
    static const QRegularExpression item(QStringLiteral("`(\\w+)` set to its (first|third) item"));
    for (auto it = item.globalMatch(mais); it.hasNext();) {
        const auto achado = it.next();
        if (auto* radio = controle<ui::TRadioGroup>(achado.captured(1)))
            radio->setItemIndex(achado.captured(2) == QStringLiteral("first") ? 0 : 2);
    }
}

// What every modality of a page is given after its table row.
void TF_Titulo_Pagar_Detalhe_Modalidade::configuraDepois(const QString& chave, const QString& m)
{
    const auto em = [&m](std::initializer_list<const char*> codigos) {
        for (const char* codigo : codigos)
            if (m == QLatin1String(codigo))
                return true;
        return false;
    };
    const auto contas = [this](const QString& s, bool habilita) {
        for (const char* base : {"dbAgForn", "dbDigAgForn", "dbCcForn", "dbDigCcForn", "lblAgForn", "lblDigAgForn",
                                 "lblCcForn", "lblDigCcForn"})
            habilitado(QLatin1String(base) + s, habilita);
    };
    const auto pix = [this, &m](const QString& tipo, const QString& chaveCampo, const QString& qrcode) {
        habilitado(tipo, m == QStringLiteral("45"));
        habilitado(chaveCampo, m == QStringLiteral("45"));
        habilitado(qrcode, m == QStringLiteral("47"));
    };
    const db::Field* favorecido = contexto_.editor.titulo->FindField(QStringLiteral("CODIGO_FAVORECIDO"));
    const bool semFavorecido = !favorecido || favorecido->AsInteger() == 0;
    if (chave == QStringLiteral("1")) {
        habilitado(QStringLiteral("dbeCodBancoForn"), m != QStringLiteral("10"));
        contas(QStringLiteral("BB"), !em({"02", "10"}));
        visivel(QStringLiteral("ckPagFGTSBB"), m == QStringLiteral("11"));
        visivel(QStringLiteral("pnlTipoServBB"), false);
    } else if (chave == QStringLiteral("33")) {
        const bool livre = m != QStringLiteral("01") && semFavorecido;
        habilitado(QStringLiteral("dbeCodBancoFornSantander"), livre);
        habilitado(QStringLiteral("psqBancoSantander1"), livre);
    } else if (chave == QStringLiteral("237-CNAB240")) {
        contas(QStringLiteral("Bradesco"), !em({"02", "10"}));
        if (em({"45", "47"})) {
            pix(QStringLiteral("cxDBRG_tipo_chave_pix"), QStringLiteral("DBM_chave_pix"), QStringLiteral("DBM_pix_qrcode"));
            controle<ui::TRadioGroup>(QStringLiteral("cxDBRG_tipo_do_pagamento"))->setItemIndex(0);
        }
    } else if (chave == QStringLiteral("341")) {
        contas(QStringLiteral("Itau"), !em({"02", "10"}));
        if (em({"45", "47"})) {
            pix(QStringLiteral("cxTipoChave"), QStringLiteral("memoChave"), QStringLiteral("memoQRCode"));
            if (editando())
                DefineSeEditando(F("FINALIDADE_DOC"), QStringLiteral("20"));
        }
    } else if (chave == QStringLiteral("356")) {
        habilitado(QStringLiteral("dbeCodBancoFornReal"), m != QStringLiteral("01"));
        habilitado(QStringLiteral("psqBancoReal1"), m != QStringLiteral("01"));
        habilitado(QStringLiteral("dbCcFornReal"), !em({"02", "10"}));
        habilitado(QStringLiteral("dbDigCcFornReal"), !em({"02", "10"}));
        visivel(QStringLiteral("ckPagFGTSReal"), m == QStringLiteral("11"));
    } else if (chave == QStringLiteral("409")) {
        visivel(QStringLiteral("pnlReceitaTributoUnb"), m == QStringLiteral("05"));
        visivel(QStringLiteral("psqCodPagGPSUnb"), m == QStringLiteral("07"));
        visivel(QStringLiteral("pnlCodPagGPSUnb"), m == QStringLiteral("07"));
    } else if (chave == QStringLiteral("237-PAGFOR")) {
        if (m == QStringLiteral("30"))
            visivel(QStringLiteral("Panel14"), !F("CODIGO_BANCO_FORNECEDOR").IsNull()
                                                   && F("CODIGO_BANCO_FORNECEDOR").AsInteger() != 237);
    } else if (chave == QStringLiteral("745")) {
        visivel(QStringLiteral("pnlFilialCCCtb"), m == QStringLiteral("073"));
    }
}

// Banrisul, Safra, Sofisa and Sicoob: every sub-page hidden first, then the row of the code.
void TF_Titulo_Pagar_Detalhe_Modalidade::configuraNovosBancos(const QString& chave, const QString& m)
{
    const Pagina& pagina = *paginaDaChave(chave);
    for (const QString& aba : pagina.abas)
        visivel(aba, false);
    controle(pagina.subpaginas)->setVisible(false);
    visivel(pagina.fav, true);
    visivel(pagina.doc, true);
    if (insercao() && (chave == QStringLiteral("41") || chave == QStringLiteral("422")))
        vazio({"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    for (const LinhaTela* linha : LinhasDoCodigo(chave, QStringLiteral("tela"), m))
        if (!linha->subpagina.isEmpty()) {
            mostraSubpagina(pagina, linha->subpagina, false);
            if (!linha->legenda.isEmpty())
                controle<ui::TTabSheet>(linha->subpagina)->setCaption(linha->legenda);
            if (linha->mais.contains(QStringLiteral("`MontaGridCamposBoleto`")))
                MontaGridCamposBoleto();
            mostraModoArrecadacao(linha->subpagina);
        }
    const auto em = [&m](std::initializer_list<const char*> codigos) {
        for (const char* codigo : codigos)
            if (m == QLatin1String(codigo))
                return true;
        return false;
    };
    const auto compensacao = [this](const QString& codigo) {
        if (editando())
            F("CODIGO_COMPENSACAO").SetAsString(codigo);
    };
    const auto exercicio = [this](const QString& rotulo, bool dia) {
        if (auto* label = controle<ui::TLabel>(rotulo))
            label->setCaption(dia ? QStringLiteral("Exercício (DDMMAAAA)") : QStringLiteral("Exercício (MMAAAA)"));
    };
    if (chave == QStringLiteral("41")) {
        const bool pix = m == QStringLiteral("45");
        habilitado(QStringLiteral("rgpBanrisulCamaraCompensacao"), em({"01", "10"}));
        for (const char* alvo : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix"})
            habilitado(QLatin1String(alvo), pix);
        if (em({"03", "05"}))
            compensacao(QStringLiteral("700"));
        else if (em({"41", "43"}))
            compensacao(QStringLiteral("018"));
        else if (pix)
            compensacao(QStringLiteral("009"));
        if (em({"16", "17", "18"})) {
            visivel(pagina.fav, false);
            exercicio(QStringLiteral("LblExercicioBanrisul"), m != QStringLiteral("17"));
        }
    } else if (chave == QStringLiteral("422")) {
        auto* radio = controle<ui::TDBRadioGroup>(QStringLiteral("rgpSafraCamaraCompensacao"));
        visivel(QStringLiteral("pnlSafraCamaraCompensacao"), em({"CC", "DOC", "TED"}));
        if (em({"CC", "DOC", "TED"})) {
            compensacao(m == QStringLiteral("DOC") ? QStringLiteral("01") : m == QStringLiteral("TED") ? QStringLiteral("02")
                                                                                                       : QStringLiteral("03"));
            radio->setValue(S("CODIGO_COMPENSACAO"));
            radio->setEnabled(false);
        }
    } else if (chave == QStringLiteral("637")) {
        const bool fixa = em({"03", "41", "43", "44"});
        habilitado(QStringLiteral("rgpSofisaCamaraCompensacao"), !fixa);
        if (fixa && contexto_.Q_Titulo_Modalidade->State() == db::DatasetState::Edit)
            F("CODIGO_COMPENSACAO").SetAsString(m == QStringLiteral("03") ? QStringLiteral("700") : QStringLiteral("018"));
        else if (em({"01", "04", "05", "50", "70"}) && editando())
            F("CODIGO_COMPENSACAO").Clear();
        if (em({"45", "47"})) {
            habilitado(QStringLiteral("ckb_Sofisa_tipo_chave_pix"), m == QStringLiteral("45"));
            habilitado(QStringLiteral("edt_Sofisa_chave_pix"), m == QStringLiteral("45"));
            habilitado(QStringLiteral("edt_sofisa_pix_qrcode"), m == QStringLiteral("47"));
            controle<ui::TRadioGroup>(QStringLiteral("ckb_sofisa_tipo_do_pagamento"))->setItemIndex(0);
        }
        if (!LinhasDoCodigo(chave, QStringLiteral("tela"), m).isEmpty() && m.toInt() >= 16 && m.toInt() <= 27)
            exercicio(QStringLiteral("LblExercicioSofisa"), em({"16", "18"}));
    } else if (chave == QStringLiteral("756")) {
        const bool fixa = em({"03", "41", "43"});
        habilitado(QStringLiteral("cxDBRadioGroup28"), !fixa);
        if (fixa && contexto_.Q_Titulo_Modalidade->State() == db::DatasetState::Edit)
            F("CODIGO_COMPENSACAO").SetAsString(m == QStringLiteral("03") ? QStringLiteral("700") : QStringLiteral("018"));
        else if (em({"01", "05"}) && editando())
            F("CODIGO_COMPENSACAO").Clear();
        if (em({"16", "17", "18"})) {
            visivel(QStringLiteral("PnlFavorecidoCPF_CNPJSicoob"), false);
            exercicio(QStringLiteral("LblExercicioSicoob"), m != QStringLiteral("17"));
        }
    }
}

// The favoured party of a new row comes from the title's supplier (or the title's own favoured
// party), and leaves a row whose page hides its panels.
void TF_Titulo_Pagar_Detalhe_Modalidade::defaultsFavorecido()
{
    if (!insercao())
        return;
    db::Dataset& titulo = *contexto_.editor.titulo;
    const auto doTitulo = [&titulo](const char* nome) {
        const db::Field* campo = titulo.FindField(QLatin1String(nome));
        return campo ? campo->Value() : QVariant();
    };
    const auto mostrado = [this](const QString& nome) {
        QWidget* alvo = nome.isEmpty() ? nullptr : controle(nome);
        if (auto* aba = qobject_cast<ui::TTabSheet*>(alvo))
            return aba->TabVisible() && PageControl1->ActivePage() == aba;
        return alvo && !alvo->isHidden() && !alvo->window()->isHidden() ? true : alvo && alvo->isVisibleTo(this);
    };
    const QString chave = ChavePaginaAtual();
    const Pagina* pagina = paginaDaChave(chave);
    if (!pagina)
        return;
    const bool paginaMostrada = PageControl1->ActivePage() == controle<ui::TTabSheet>(pagina->nome);
    const bool semPaineis = pagina->fav.isEmpty();
    const bool favVisivel = paginaMostrada && (semPaineis || mostrado(pagina->fav));
    const bool docVisivel = paginaMostrada && (semPaineis || mostrado(pagina->doc.isEmpty() ? pagina->fav : pagina->doc));
    if (S("RAZAO_SOCIAL_FAVORECIDO").isEmpty() && favVisivel)
        F("RAZAO_SOCIAL_FAVORECIDO").SetValue(doTitulo("RAZAO_SOCIAL_FORNECEDOR"));
    if (S("CNPJ_CPF_FAVORECIDO").isEmpty() && docVisivel) {
        F("TIPO_PESSOA_FAVORECIDO").SetValue(doTitulo("TIPO_PESSOA_FORNECEDOR"));
        F("CNPJ_CPF_FAVORECIDO").SetValue(doTitulo("CGC_FORNECEDOR"));
    }
    if (doTitulo("CODIGO_FAVORECIDO").toLongLong() != 0) {
        F("TIPO_PESSOA_FAVORECIDO").SetValue(doTitulo("TIPO_PESSOA_FORNECEDOR"));
        F("CNPJ_CPF_FAVORECIDO").SetValue(doTitulo("CGC_FAVORECIDO"));
        F("CODIGO_BANCO_FORNECEDOR").SetValue(doTitulo("CODIGO_BANCO_FAVORECIDO_CCE"));
        F("CODIGO_AGENCIA_FORNECEDOR").SetValue(doTitulo("AGENCIA_FAVORECIDO_CCE"));
        F("CONTA_CORRENTE_FORNECEDOR").SetValue(doTitulo("CONTA_FAVORECIDO_CCE"));
        F("DIGITO_AGENCIA_FORNECEDOR").SetValue(doTitulo("DIGITO_AGENCIA_CCE"));
        F("DIGITO_CONTA_FORNECEDOR").SetValue(doTitulo("DIGITO_CONTA_FAVORECIDO_CCE"));
        F("RAZAO_SOCIAL_FAVORECIDO").SetValue(doTitulo("RAZAO_FAVORECIDO"));
    }
    if (!favVisivel)
        F("RAZAO_SOCIAL_FAVORECIDO").Clear();
    if (!docVisivel)
        vazio({"CNPJ_CPF_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO"});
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

void TF_Titulo_Pagar_Detalhe_Modalidade::mostraSubpaginaPagfor(int item)
{
    static const char* const abas[] = {"TabSheet_cc", "TabSheet_ChequeOp", "TabSheet_doc", "TabSheet_cc",
                                       "TabSheet_doc", "TabSheet_doc", "TabSheet_terceiro", "TabDDA"};
    static const char* const legendas[] = {"Crédito em Conta Corrente", "", "DOC - Documento de Ordem de Crédito",
                                           "Crédito em Conta Corrente Real Time", "TED CIP", "TED STR", "",
                                           "Rastreamento de Titulos (DDA)"};
    const Pagina& pagina = *paginaDaChave(QStringLiteral("237-PAGFOR"));
    mostraSubpagina(pagina, QLatin1String(abas[item]), true);
    if (*legendas[item])
        controle<ui::TTabSheet>(QLatin1String(abas[item]))->setCaption(QString::fromUtf8(legendas[item]));
    configuraPagfor(ItensModalidade(QStringLiteral("DBComboBox1"))[item].codigo);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::mostraSubpaginaHsbc(int item)
{
    const Pagina& pagina = *paginaDaChave(QStringLiteral("399"));
    if (item > 7)
        return;
    static const char* const legendas[] = {"Crédito em Conta Corrente", "Crédito Administrativo",
                                           "DOC - Documento de Ordem de Crédito", "Crédito em Conta Poupança",
                                           "Emissão de Cheque Salário", "Arrecadação de Tributos Federeais",
                                           "Liquidação de Títulos em Carteira de Cobrança no HSBC",
                                           "Liquidação de Títulos em Carteira de Cobrança em outros Bancos"};
    const QString aba = item <= 5 ? QStringLiteral("TabSheet1") : QStringLiteral("TabSheet2");
    mostraSubpagina(pagina, aba, true);
    controle<ui::TTabSheet>(aba)->setCaption(QString::fromUtf8(legendas[item]));
    configuraHsbc(ItensModalidade(QStringLiteral("DBComboBox2"))[item].codigo);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::nomeBancoCredito()
{
    const QVariant banco = F("CODIGO_BANCO_FORNECEDOR").Value();
    if (F("CODIGO_BANCO_FORNECEDOR").AsInteger() > 0)
        DefineSeEditando(F("BANCO_CREDITO"), BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                             QStringLiteral("CODIGO_BANCO"), QString(), banco));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::configuraPagfor(const QString& m)
{
    const bool credito = m == QStringLiteral("01") || m == QStringLiteral("05");
    const bool doc = m == QStringLiteral("03") || m == QStringLiteral("07") || m == QStringLiteral("08");
    auto* valor = controle<ui::TDBEdit>(QStringLiteral("DBEdit1"));
    if (credito) {
        const bool realTime = m == QStringLiteral("05");
        visivel(QStringLiteral("Label45"), !realTime);
        visivel(QStringLiteral("rgTipoDocumentoCC"), !realTime);
        visivel(QStringLiteral("Label3"), realTime);
        visivel(QStringLiteral("edtHoraConsultaSaldoCC"), realTime);
        valor->setReadOnly(false);
        if (!realTime) {
            if (editando())
                F("INSTRUCAO").Clear();
            if (insercao())
                F("TIPO_DOCUMENTO").SetAsString(QStringLiteral("05"));
        }
    } else if (doc) {
        habilitado(QStringLiteral("rgTipoDocTed"), true);
        rgTipoDocTedClick(nullptr);
        habilitado(QStringLiteral("cxDBRadioGroup10"), true);
        habilitado(QStringLiteral("rgFinalidadeDocJudicial"), true);
        valor->setReadOnly(m == QStringLiteral("07"));
        visivel(QStringLiteral("Label2"), m != QStringLiteral("03"));
        visivel(QStringLiteral("edtHoraConsultaSaldoDoc"), m != QStringLiteral("03"));
        if (m == QStringLiteral("07") && insercao())
            F("CAMPO_LIVRE").SetAsString(QStringLiteral("C"));
    } else if (m == QStringLiteral("02")) {
        valor->setReadOnly(true);
    } else if (m == QStringLiteral("31")) {
        nomeBancoCredito();
        valor->setReadOnly(true);
    } else if (m == QStringLiteral("30")) {
        const qint64 banco = F("CODIGO_BANCO_FORNECEDOR").AsInteger();
        visivel(QStringLiteral("Panel14"), !F("CODIGO_BANCO_FORNECEDOR").IsNull() && banco != 237);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::configuraHsbc(const QString& m)
{
    const auto editavel = [this](const char* nome, bool sim) {
        if (QWidget* campo = controle(QLatin1String(nome)))
            CampoEditavel(campo, sim, ui::clWindow);
    };
    const auto inssVisivel = [this](bool sim) {
        for (const char* nome : {"Label17", "DBEdit11", "DBText4", "SpeedButton9"})
            visivel(QLatin1String(nome), sim);
    };
    const bool agencia = m == QStringLiteral("01") || m == QStringLiteral("02") || m == QStringLiteral("03");
    const bool conta = m == QStringLiteral("01") || m == QStringLiteral("03") || m == QStringLiteral("05");
    if (m == QStringLiteral("30") || m == QStringLiteral("31")) {
        nomeBancoCredito();
        return;
    }
    if (!QStringList{"01", "02", "03", "05", "07", "34"}.contains(m))
        return;
    controle<ui::TRadioGroup>(QStringLiteral("rgFinalidadeHSBC"))->setReadOnly(m == QStringLiteral("34"));
    editavel("DBEdit7", agencia);
    editavel("DBEdit9", agencia);
    editavel("DBEdit8", conta);
    editavel("DBEdit10", conta);
    if (m != QStringLiteral("07") && m != QStringLiteral("34"))
        editavel("DBEdit3", true);
    inssVisivel(m == QStringLiteral("34"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoDocTedClick(QObject*)
{
    const bool mesmaTitularidade = controle<ui::TRadioGroup>(QStringLiteral("rgTipoDocTed"))->ItemIndex() == 1;
    visivel(QStringLiteral("cxDBRadioGroup10"), !mesmaTitularidade);
    visivel(QStringLiteral("rgFinalidadeDocJudicial"), mesmaTitularidade);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoDocTedExit(QObject*)
{
    if (!S("FINALIDADE_DOC").isEmpty())
        return;
    DefineSeEditando(F("FINALIDADE_DOC"), QStringLiteral("1"));
    QWidget* primeiro = controle(QStringLiteral("cxDBRadioGroup10"));
    FocaDepois(!primeiro->isHidden() ? primeiro : controle(QStringLiteral("rgFinalidadeDocJudicial")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::cxDBRadioGroup10Exit(QObject*)
{
    const QString conta = S("TIPO_CONTA");
    if (conta.isEmpty() || conta == QStringLiteral("1") || conta == QStringLiteral("2"))
        DefineSeEditando(F("TIPO_CONTA"), QStringLiteral("01"));
    FocaDepois(controle(QStringLiteral("rgTipoContaDoc")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtHoraConsultaSaldoDocExit(QObject*)
{
    const QString tipo = S("CAMPO_LIVRE");
    if (tipo != QStringLiteral("C") && tipo != QStringLiteral("D"))
        DefineSeEditando(F("CAMPO_LIVRE"), QStringLiteral("C"));
    FocaDepois(controle(QStringLiteral("rgTipoDocTed")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaDDAExit(QObject*)
{
    QWidget* documento = controle(QStringLiteral("rgTipoDocumentoDDA"));
    if (documento->isHidden())
        return;
    if (S("TIPO_DOCUMENTO").isEmpty())
        DefineSeEditando(F("TIPO_DOCUMENTO"), QStringLiteral("01"));
    FocaDepois(documento);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit(QObject*)
{
    if (!S("RAZAO_SOCIAL_FAVORECIDO").isEmpty())
        DefineSeEditando(F("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("F"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaHSBCExit(QObject*)
{
    if (S("FINALIDADE_DOC").isEmpty())
        DefineSeEditando(F("FINALIDADE_DOC"), QStringLiteral("20"));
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
