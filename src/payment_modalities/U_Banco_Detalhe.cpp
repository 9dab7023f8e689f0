#include "U_Banco_Detalhe.h"

#include "ChequeBanco.h"
#include "U_Banco.h"
#include "U_Banco_Detalhe_Extrato_Bancario.h"
#include "U_Copia_Config_Boleto.h"
#include "U_TipoCodBar.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QBoxLayout>
#include <QScopeGuard>

namespace zorva {

namespace {

ui::TSpeedButton* BotaoAba(QWidget* pai, QBoxLayout* linha, const QString& nome, const QString& legenda)
{
    auto* botao = new ui::TSpeedButton(pai, nome, legenda);
    linha->addWidget(botao);
    return botao;
}

// A grid and its buttons below it on a tab.
QHBoxLayout* GradeComBotoes(ui::TTabSheet* aba, ui::TCustomDBGrid* grade)
{
    auto* coluna = new QVBoxLayout(aba);
    coluna->addWidget(grade, 1);
    auto* linha = new QHBoxLayout;
    coluna->addLayout(linha);
    return linha;
}

// The tab's button runs only while it is enabled, as its menu item does.
void LigaItem(ui::TMenuItem* item, ui::TSpeedButton* botao)
{
    item->OnClick = [botao](QObject*) {
        if (botao->isEnabled())
            botao->Click();
    };
}

// The products not yet linked to the bank.
const char* const kSqlProdutosLivres =
    "SELECT P.ID_PRODUTO_FINANCEIRO \"Código\", P.DESCRICAO \"Descrição\"\n"
    "  FROM ZORVA_FIN.PRODUTO_FINANCEIRO P\n"
    " WHERE NOT EXISTS (SELECT 1 FROM ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO B\n"
    "                    WHERE B.ID_PRODUTO_FINANCEIRO = P.ID_PRODUTO_FINANCEIRO AND B.CODIGO_BANCO = %1)";

} // namespace

TF_Banco_Detalhe::TF_Banco_Detalhe(TF_Banco& lista)
    : TF_DetailGrid2(&lista, QStringLiteral("F_Banco_Detalhe")), lista_(lista)
{
    setCaption(QStringLiteral("Detalhes do Banco"));
    auto* corpo = new QWidget(this);
    auto* coluna = new QVBoxLayout(corpo);
    FormColumn(*this).addWidget(corpo, 1);
    criaIdentificacao(corpo);
    PageControl1 = new ui::TPageControl(corpo, QStringLiteral("PageControl1"));
    coluna->addWidget(PageControl1, 1);
    criaPagamentoEletronico();
    criaCheque();
    criaTiposCodBar();
    criaExtrato();
    criaProdutos();
    resize(820, 560);

    ligaEventos(this);
    OnShow = ui::handler(this, &TF_Banco_Detalhe::FormShow);
    FirstTabField = DBEdit1;
    FormCreate(this);
    F_TipoCodBar = new TF_TipoCodBar(*this);
    F_Banco_Detalhe_Extrato_Bancario = new TF_Banco_Detalhe_Extrato_Bancario(*this);
}

TF_Banco_Detalhe::~TF_Banco_Detalhe()
{
    delete std::exchange(F_TipoCodBar, nullptr);
    delete std::exchange(F_Banco_Detalhe_Extrato_Bancario, nullptr);
}

void TF_Banco_Detalhe::criaIdentificacao(QWidget* corpo)
{
    db::DataSource* fonte = lista_.DS_Banco;
    auto* painel = new QWidget(corpo);
    static_cast<QVBoxLayout*>(corpo->layout())->addWidget(painel);
    FichaCampos ficha(*painel);
    DBEdit1 = CampoDados(painel, QStringLiteral("DBEdit1"), fonte, QStringLiteral("CODIGO_BANCO"));
    DBEdit2 = CampoDados(painel, QStringLiteral("DBEdit2"), fonte, QStringLiteral("NOME"));
    DBEdit3 = CampoDados(painel, QStringLiteral("DBEdit3"), fonte, QStringLiteral("HOME_PAGE"));
    DBCheckBox1 = MarcaDados(painel, QStringLiteral("DBCheckBox1"), QStringLiteral("Banco Correspondente"), fonte,
                             QStringLiteral("BANCO_CORRESPONDENTE"));
    DBEdit1->OnExit = ui::handler(this, &TF_Banco_Detalhe::DBEdit1Exit);
    ficha.linha(QStringLiteral("Banco"), {DBEdit1, DBCheckBox1});
    ficha.linha(QStringLiteral("Nome"), {DBEdit2});
    ficha.linha(QStringLiteral("Página Web"), {DBEdit3});
}

void TF_Banco_Detalhe::criaPagamentoEletronico()
{
    db::DataSource* fonte = lista_.DS_Banco;
    TabPagamentoEletronico = new ui::TTabSheet(PageControl1, QStringLiteral("TabPagamentoEletronico"),
                                               QStringLiteral("Pagamento Eletrônico"));
    QWidget* aba = TabPagamentoEletronico;
    FichaCampos ficha(*aba);
    auto campo = [&](const char* nome, const char* coluna, ui::TEditCharCase caixa, int tamanho) {
        auto* edit = CampoDados(aba, QLatin1String(nome), fonte, QLatin1String(coluna));
        edit->setCharCase(caixa);
        if (tamanho > 0)
            edit->setMaxLength(tamanho);
        return edit;
    };
    edtRemessa = campo("edtRemessa", "REMESSA_PAGAMENTO_ELETRONICO", ui::ecLowerCase, 0);
    edtRetorno = campo("edtRetorno", "RETORNO_PAGAMENTO_ELETRONICO", ui::ecLowerCase, 0);
    cbLeiaute = ControleDados<ui::TDBComboBox>(aba, QStringLiteral("cbLeiaute"), fonte, QStringLiteral("LEIAUTE_PAGFOR"));
    cbLeiaute->setItems({QStringLiteral("CNAB 240"), QStringLiteral("CNAB 320"), QStringLiteral("CNAB 400"),
                         QStringLiteral("CNAB 500"), QStringLiteral("CNAB 600")});
    edtCodigoISPB = campo("edtCodigoISPB", "CODIGO_ISPB", ui::ecNormal, 8);
    edtCodigoISPB->OnKeyPress = [](QObject*, QChar& Key) {
        if (!Key.isNull() && !(Key >= u'0' && Key <= u'9') && Key != QChar(8))
            Key = QChar();
    };
    edtVersaoLeiaute = campo("edtVersaoLeiaute", "VERSAO_LEIAUTE_ARQUIVO_PAGFOR", ui::ecLowerCase, 3);
    edtDensidade = campo("edtDensidade", "DENSIDADE_GRAVACAO_PAGFOR", ui::ecLowerCase, 5);
    edtNumeroInicialRemessa = campo("edtNumeroInicialRemessa", "NUMERO_INICIAL_REMESSA_PAGFOR", ui::ecUpperCase, 5);
    ficha.linha(QStringLiteral("Gera Remessa"), {edtRemessa});
    ficha.linha(QStringLiteral("Processa Retorno"), {edtRetorno});
    ficha.linha(QStringLiteral("Leiaute"), {cbLeiaute});
    ficha.linha(QStringLiteral("Codigo ISPB"), {edtCodigoISPB});
    ficha.linha(QStringLiteral("Versão Layout Arquivo"), {edtVersaoLeiaute});
    ficha.linha(QStringLiteral("Densidade Gravação Remessa"), {edtDensidade});
    ficha.linha(QStringLiteral("Número Inícial Remessa"), {edtNumeroInicialRemessa});
}

void TF_Banco_Detalhe::criaCheque()
{
    db::DataSource* fonte = lista_.DS_Banco;
    TabCheque = new ui::TTabSheet(PageControl1, QStringLiteral("TabCheque"), QStringLiteral("Cheque"));
    auto* coluna = new QVBoxLayout(TabCheque);
    auto* amostra = new ui::TPanel(TabCheque, QStringLiteral("pnlCheque"));
    amostra->setFrameShape(QFrame::Box);
    auto* grade = new QGridLayout(amostra);
    auto parte = [&](const char* nome, const QString& legenda) {
        auto* botao = new ui::TButton(amostra, QLatin1String(nome), legenda);
        botao->setFlat(true);
        botao->OnClick = ui::handler(this, &TF_Banco_Detalhe::ChequeClick);
        return botao;
    };
    btnValor = parte("btnValor", QStringLiteral("&R$ 1.234,78"));
    btnExtenso = parte("btnExtenso", QStringLiteral("(&Hum mil, Duzentos e trinta e quatro reais e Setenta e "));
    btnExtenso2 = parte("btnExtenso2", QStringLiteral("&Oito Centavos)") + QString(81, u'*'));
    btnNominal = parte("btnNominal", QStringLiteral("No&me da Empresa"));
    btnData = parte("btnData", QStringLiteral("C&idade, Dia de Mês "));
    btnAno = parte("btnAno", QStringLiteral("&Ano"));
    btnVencimento = parte("btnVencimento", QStringLiteral("&Vencimento"));
    grade->addWidget(btnVencimento, 0, 0);
    grade->addWidget(btnValor, 0, 3, Qt::AlignRight);
    grade->addWidget(new ui::TLabel(amostra, {}, QStringLiteral("Pague por este cheque")), 1, 0);
    grade->addWidget(btnExtenso, 1, 1, 1, 3, Qt::AlignLeft);
    grade->addWidget(btnExtenso2, 2, 0, 1, 4, Qt::AlignLeft);
    grade->addWidget(new ui::TLabel(amostra, {}, QStringLiteral("Nominal a")), 3, 0);
    grade->addWidget(btnNominal, 3, 1, 1, 3, Qt::AlignLeft);
    grade->addWidget(btnData, 4, 2, Qt::AlignRight);
    grade->addWidget(btnAno, 4, 3, Qt::AlignLeft);
    grade->addWidget(new ui::TLabel(amostra, {}, QStringLiteral("Assinatura")), 5, 3, Qt::AlignRight);
    coluna->addWidget(amostra);

    auto* folha = new QWidget(TabCheque);
    FichaCampos ficha(*folha);
    edtQuantidadeLinhas = CampoDados(folha, QStringLiteral("edtQuantidadeLinhas"), fonte, QStringLiteral("QUANTIDADE_LINHAS"));
    edtLargura = CampoDados(folha, QStringLiteral("edtLargura"), fonte, QStringLiteral("LARGURA"));
    edtDigitoImpressora = CampoDados(folha, QStringLiteral("edtDigitoImpressora"), fonte,
                                     QStringLiteral("DIGITO_IMPRESSORA_CHEQUE"));
    edtQuantidadeCheques = CampoDados(folha, QStringLiteral("edtQuantidadeCheques"), fonte,
                                      QStringLiteral("QUANTIDADE_CHEQUES"));
    ficha.linha(QStringLiteral("Quantidade Linhas"), {edtQuantidadeLinhas});
    ficha.linha(QStringLiteral("Largura"), {edtLargura});
    ficha.linha(QStringLiteral("Digito Impressora"), {edtDigitoImpressora});
    ficha.linha(QStringLiteral("Quantidade Cheques"), {edtQuantidadeCheques});
    coluna->addWidget(folha);
    coluna->addStretch(1);
}

void TF_Banco_Detalhe::criaTiposCodBar()
{
    TabTipoCodBar = new ui::TTabSheet(PageControl1, QStringLiteral("TabTipoCodBar"),
                                      QStringLiteral("Tipos de Códigos de Barra"));
    Q_TipoCodBar = new db::Dataset(this);
    Q_TipoCodBar->setObjectName(QStringLiteral("Q_TipoCodBar"));
    Q_TipoCodBar->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_TipoCodBar->SQL.SetText(QStringLiteral(
        "SELECT ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO\n"
        "  FROM ZORVA_FIN.TIPO_CODBAR\n"
        " WHERE CODIGO_BANCO = :CODIGO_BANCO\n"
        " ORDER BY ID_TIPO_CODBAR"));
    UpdateTipoCodBar = new db::UpdateSql(this);
    UpdateTipoCodBar->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)\n"
        "VALUES (:ID_TIPO_CODBAR, :CODIGO_BANCO, :DESCRICAO, :CODIGO_BARRA_PADRAO)"));
    UpdateTipoCodBar->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.TIPO_CODBAR SET CODIGO_BANCO = :CODIGO_BANCO, DESCRICAO = :DESCRICAO,\n"
        "  CODIGO_BARRA_PADRAO = :CODIGO_BARRA_PADRAO\n"
        " WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR"));
    UpdateTipoCodBar->DeleteSQL.SetText(
        QStringLiteral("DELETE FROM ZORVA_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR"));
    Q_TipoCodBar->SetCachedUpdates(true);
    Q_TipoCodBar->SetUpdateObject(UpdateTipoCodBar);
    Q_TipoCodBar->AfterInsert = [this](db::Dataset& ds) { Q_TipoCodBarAfterInsert(ds); };
    Q_TipoCodBar->BeforePost = [this](db::Dataset& ds) { Q_TipoCodBarBeforePost(ds); };
    DS_TipoCodBar = new db::DataSource(this);
    DS_TipoCodBar->SetDataSet(Q_TipoCodBar);

    grdTipoCodBar = new ui::TcxGrid(TabTipoCodBar, QStringLiteral("grdTipoCodBar"));
    grdTipoCodBar->setDataSource(DS_TipoCodBar);
    grdTipoCodBar->setReadOnly(true);
    grdTipoCodBar->setRowSelect(true);
    grdTipoCodBar->AddColumn(QStringLiteral("ID_TIPO_CODBAR"), QStringLiteral("Código"), 80);
    grdTipoCodBar->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 400);
    grdTipoCodBar->OnCellStyle = [](const ui::GridRow& linha, ui::TColumn&, ui::TCellStyle& estilo) {
        if (linha.IsCurrent())
            estilo.FontColor = ui::clWhite;
        else
            estilo.FontColor = linha.Value(QStringLiteral("CODIGO_BARRA_PADRAO")).toInt() == 1 ? ui::clBlue : ui::clBlack;
    };
    grdTipoCodBar->OnTitleClick = [this](ui::TColumn& coluna) { OrdenaGridPorColuna(*grdTipoCodBar, coluna); };
    grdTipoCodBar->OnDblClick = [this](QObject*) { B_ModificaTipo->Click(); };
    QHBoxLayout* linha = GradeComBotoes(TabTipoCodBar, grdTipoCodBar);
    B_AdicionaTipo = BotaoAba(TabTipoCodBar, linha, QStringLiteral("B_AdicionaTipo"), QStringLiteral("Adiciona"));
    B_ModificaTipo = BotaoAba(TabTipoCodBar, linha, QStringLiteral("B_ModificaTipo"), QStringLiteral("Modifica"));
    B_ExcluiTipo = BotaoAba(TabTipoCodBar, linha, QStringLiteral("B_ExcluiTipo"), QStringLiteral("Exclui"));
    B_CopiaTipo = BotaoAba(TabTipoCodBar, linha, QStringLiteral("B_CopiaTipo"), QStringLiteral("&Copia"));
    linha->addStretch(1);
    auto* amostra = new ui::TPanel(TabTipoCodBar, QStringLiteral("pnlPadrao"));
    amostra->setColor(ui::clNavy);
    amostra->setFixedSize(14, 14);
    linha->addWidget(amostra);
    linha->addWidget(new ui::TLabel(TabTipoCodBar, QStringLiteral("lblPadrao"), QStringLiteral("Código de Barra Padrão")));
    B_AdicionaTipo->OnClick = ui::handler(this, &TF_Banco_Detalhe::B_AdicionaTipoClick);
    B_ModificaTipo->OnClick = ui::handler(this, &TF_Banco_Detalhe::B_ModificaTipoClick);
    B_ExcluiTipo->OnClick = ui::handler(this, &TF_Banco_Detalhe::B_ExcluiTipoClick);
    B_CopiaTipo->OnClick = ui::handler(this, &TF_Banco_Detalhe::B_CopiaTipoClick);
    PopupTipoCodBar = new ui::TPopupMenu(this, QStringLiteral("PopupTipoCodBar"));
    LigaItem(PopupTipoCodBar->addItem(QStringLiteral("Adiciona2"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert)),
             B_AdicionaTipo);
    LigaItem(PopupTipoCodBar->addItem(QStringLiteral("Modifica2"), QStringLiteral("Modifica"),
                                      QKeySequence(Qt::ALT | Qt::Key_Return)),
             B_ModificaTipo);
    LigaItem(PopupTipoCodBar->addItem(QStringLiteral("Exclui2"), QStringLiteral("Exclui"),
                                      QKeySequence(Qt::CTRL | Qt::Key_Delete)),
             B_ExcluiTipo);
    PopupTipoCodBar->addLine(QStringLiteral("N2"));
    LigaItem(PopupTipoCodBar->addItem(QStringLiteral("Copia2"), QStringLiteral("Cópia")), B_CopiaTipo);
    PopupTipoCodBar->attachTo(grdTipoCodBar);
}

void TF_Banco_Detalhe::criaExtrato()
{
    TabExtrato = new ui::TTabSheet(PageControl1, QStringLiteral("TabExtrato"), QStringLiteral("Extrato Bancário"));
    Q_Extrato = new db::Dataset(this);
    Q_Extrato->setObjectName(QStringLiteral("Q_Extrato"));
    Q_Extrato->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Extrato->SQL.SetText(QStringLiteral(
        "SELECT H.ID_HISTOR_CONCILIACAO_EXTRATO, H.CODIGO_BANCO, H.HISTORICO_CORRESPONDENTE,\n"
        "       H.CODIGO_HISTORICO_BANCARIO, C.DESCRICAO DESC_HIST_CRE,\n"
        "       H.CODIGO_HISTORICO_BANCARIO_DEB, D.DESCRICAO DESC_HIST_DEB,\n"
        "       H.ATUALIZA_EXTRATO, H.FORMA_BUSCA_HIST_BANCARIO\n"
        "  FROM ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO H\n"
        "  LEFT JOIN ZORVA_FIN.HISTORICO_BANCARIO C ON C.CODIGO_HISTORICO_BANCARIO = H.CODIGO_HISTORICO_BANCARIO\n"
        "  LEFT JOIN ZORVA_FIN.HISTORICO_BANCARIO D ON D.CODIGO_HISTORICO_BANCARIO = H.CODIGO_HISTORICO_BANCARIO_DEB\n"
        " WHERE H.CODIGO_BANCO = :CODIGO_BANCO\n"
        " ORDER BY H.HISTORICO_CORRESPONDENTE"));
    UpdateExtrato = new db::UpdateSql(this);
    UpdateExtrato->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO (ID_HISTOR_CONCILIACAO_EXTRATO, CODIGO_BANCO,\n"
        "  HISTORICO_CORRESPONDENTE, CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO,\n"
        "  FORMA_BUSCA_HIST_BANCARIO)\n"
        "VALUES (:ID_HISTOR_CONCILIACAO_EXTRATO, :CODIGO_BANCO, :HISTORICO_CORRESPONDENTE, :CODIGO_HISTORICO_BANCARIO,\n"
        "  :CODIGO_HISTORICO_BANCARIO_DEB, :ATUALIZA_EXTRATO, :FORMA_BUSCA_HIST_BANCARIO)"));
    UpdateExtrato->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO SET HISTORICO_CORRESPONDENTE = :HISTORICO_CORRESPONDENTE,\n"
        "  CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO_BANCARIO,\n"
        "  CODIGO_HISTORICO_BANCARIO_DEB = :CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO = :ATUALIZA_EXTRATO,\n"
        "  FORMA_BUSCA_HIST_BANCARIO = :FORMA_BUSCA_HIST_BANCARIO\n"
        " WHERE ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO"));
    UpdateExtrato->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
        " WHERE ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO"));
    Q_Extrato->SetCachedUpdates(true);
    Q_Extrato->SetUpdateObject(UpdateExtrato);
    DS_Extrato = new db::DataSource(this);
    DS_Extrato->SetDataSet(Q_Extrato);

    grdExtrato = new ui::TcxGrid(TabExtrato, QStringLiteral("grdExtrato"));
    grdExtrato->setDataSource(DS_Extrato);
    grdExtrato->setReadOnly(true);
    grdExtrato->setRowSelect(true);
    grdExtrato->AddColumn(QStringLiteral("HISTORICO_CORRESPONDENTE"), QStringLiteral("Descrição Extrato"), 220);
    grdExtrato->AddColumn(QStringLiteral("CODIGO_HISTORICO_BANCARIO"), QStringLiteral("Histórico Crédito"), 130);
    grdExtrato->AddColumn(QStringLiteral("DESC_HIST_CRE"), QStringLiteral("Descrição"), 160);
    grdExtrato->AddColumn(QStringLiteral("CODIGO_HISTORICO_BANCARIO_DEB"), QStringLiteral("Histórico Débito"), 130);
    grdExtrato->AddColumn(QStringLiteral("DESC_HIST_DEB"), QStringLiteral("Descrição"), 160);
    grdExtrato->OnTitleClick = [this](ui::TColumn& coluna) { OrdenaGridPorColuna(*grdExtrato, coluna); };
    grdExtrato->OnDblClick = [this](QObject*) { B_ModificaExtrato->Click(); };
    QHBoxLayout* linha = GradeComBotoes(TabExtrato, grdExtrato);
    B_AdicionaExtrato = BotaoAba(TabExtrato, linha, QStringLiteral("B_AdicionaExtrato"), QStringLiteral("&Adiciona"));
    B_ModificaExtrato = BotaoAba(TabExtrato, linha, QStringLiteral("B_ModificaExtrato"), QStringLiteral("&Modifica"));
    B_ExcluiExtrato = BotaoAba(TabExtrato, linha, QStringLiteral("B_ExcluiExtrato"), QStringLiteral("&Exclui"));
    linha->addStretch(1);
    B_AdicionaExtrato->OnClick = ui::handler(this, &TF_Banco_Detalhe::B_AdicionaExtratoClick);
    B_ModificaExtrato->OnClick = ui::handler(this, &TF_Banco_Detalhe::B_ModificaExtratoClick);
    B_ExcluiExtrato->OnClick = ui::handler(this, &TF_Banco_Detalhe::B_ExcluiExtratoClick);
    PopupExtrato = new ui::TPopupMenu(this, QStringLiteral("PopupExtrato"));
    LigaItem(PopupExtrato->addItem(QStringLiteral("Adiciona3"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert)),
             B_AdicionaExtrato);
    LigaItem(PopupExtrato->addItem(QStringLiteral("Modifica3"), QStringLiteral("&Modifica"),
                                   QKeySequence(Qt::ALT | Qt::Key_Return)),
             B_ModificaExtrato);
    LigaItem(PopupExtrato->addItem(QStringLiteral("Exclui3"), QStringLiteral("&Exclui"),
                                   QKeySequence(Qt::CTRL | Qt::Key_Delete)),
             B_ExcluiExtrato);
    PopupExtrato->attachTo(grdExtrato);
}

void TF_Banco_Detalhe::criaProdutos()
{
    TabProdutos = new ui::TTabSheet(PageControl1, QStringLiteral("TabProdutos"), QStringLiteral("Produtos Financeiros"));
    Q_Produto = new db::Dataset(this);
    Q_Produto->setObjectName(QStringLiteral("Q_Produto"));
    Q_Produto->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Produto->SQL.SetText(QStringLiteral(
        "SELECT B.ID_BANCO_PRODUTO_FINANCEIRO, B.ID_PRODUTO_FINANCEIRO, B.CODIGO_BANCO, P.DESCRICAO\n"
        "  FROM ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO B, ZORVA_FIN.PRODUTO_FINANCEIRO P\n"
        " WHERE P.ID_PRODUTO_FINANCEIRO = B.ID_PRODUTO_FINANCEIRO\n"
        "   AND B.CODIGO_BANCO = :CODIGO_BANCO\n"
        " ORDER BY B.ID_PRODUTO_FINANCEIRO"));
    UpdateProduto = new db::UpdateSql(this);
    UpdateProduto->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO (ID_BANCO_PRODUTO_FINANCEIRO, ID_PRODUTO_FINANCEIRO, CODIGO_BANCO)\n"
        "VALUES (:ID_BANCO_PRODUTO_FINANCEIRO, :ID_PRODUTO_FINANCEIRO, :CODIGO_BANCO)"));
    UpdateProduto->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO SET ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO\n"
        " WHERE ID_BANCO_PRODUTO_FINANCEIRO = :OLD_ID_BANCO_PRODUTO_FINANCEIRO"));
    UpdateProduto->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO WHERE ID_BANCO_PRODUTO_FINANCEIRO = :OLD_ID_BANCO_PRODUTO_FINANCEIRO"));
    Q_Produto->SetCachedUpdates(true);
    Q_Produto->SetUpdateObject(UpdateProduto);
    DS_Produto = new db::DataSource(this);
    DS_Produto->SetDataSet(Q_Produto);
    grdProduto = new ui::TcxGrid(TabProdutos, QStringLiteral("grdProduto"));
    grdProduto->setDataSource(DS_Produto);
    grdProduto->setReadOnly(true);
    grdProduto->setRowSelect(true);
    grdProduto->AddColumn(QStringLiteral("ID_PRODUTO_FINANCEIRO"), QStringLiteral("Código"), 80);
    grdProduto->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 400);
    QHBoxLayout* linha = GradeComBotoes(TabProdutos, grdProduto);
    B_AdicionaProduto = BotaoAba(TabProdutos, linha, QStringLiteral("B_AdicionaProduto"), QStringLiteral("Adiciona"));
    B_ExcluiProduto = BotaoAba(TabProdutos, linha, QStringLiteral("B_ExcluiProduto"), QStringLiteral("Exclui"));
    linha->addStretch(1);
    B_AdicionaProduto->OnClick = ui::handler(this, &TF_Banco_Detalhe::B_AdicionaProdutoClick);
    B_ExcluiProduto->OnClick = ui::handler(this, &TF_Banco_Detalhe::B_ExcluiProdutoClick);
}

QVariant TF_Banco_Detalhe::codigoBanco() const
{
    return lista_.Q_Banco->FieldByName(QStringLiteral("CODIGO_BANCO")).Value();
}

void TF_Banco_Detalhe::reabreSatelites()
{
    for (db::Dataset* consulta : {Q_TipoCodBar, Q_Produto, Q_Extrato}) {
        consulta->Close();
        consulta->ParamByName(QStringLiteral("CODIGO_BANCO")).SetValue(codigoBanco());
        consulta->Open();
    }
}

void TF_Banco_Detalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    PageControl1->setActivePage(TabPagamentoEletronico);
    reabreSatelites();
    if (lista_.Q_Banco->State() == db::DatasetState::Insert)
        HabilitaIdentificacaoBanco(true);
    else
        HabilitaIdentificacaoBanco(!BancoUsadoEmHomologacao(codigoBanco().toDouble()));
}

void TF_Banco_Detalhe::DBEdit1Exit(QObject*)
{
    db::Dataset& banco = *lista_.Q_Banco;
    if (!db::IsEditState(banco.State()))
        return;
    const QVariant codigo = codigoBanco();
    for (const char* coluna : {"NOME", "HOME_PAGE"}) {
        const QVariant valor = codigo.isNull()
                                   ? QVariant()
                                   : BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QLatin1String(coluna),
                                                     QStringLiteral("CODIGO_BANCO"), QString(), codigo);
        banco.FieldByName(QLatin1String(coluna)).SetValue(valor);
    }
}

bool TF_Banco_Detalhe::BancoUsadoEmHomologacao(double CodigoBanco)
{
    const QVariant usado = db::Query::scalar(BaseDados(), QStringLiteral(
        "SELECT COUNT(1)\n"
        "  FROM ZORVA_FIN.HOMOLOGACAO_BOLETO H, ZORVA_FIN.CONTA_CORRENTE C\n"
        " WHERE C.SEQUENCIAL_CONTA_CORRENTE = H.SEQUENCIAL_CONTA_CORRENTE\n"
        "   AND (EXISTS (SELECT 1 FROM ZORVA_FIN.AGENCIA A\n"
        "                WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO)\n"
        "        OR EXISTS (SELECT 1 FROM ZORVA_FIN.CONTA_CORRENTE K, ZORVA_FIN.AGENCIA A\n"
        "                   WHERE K.SEQUENCIAL_CONTA_CORRENTE = C.SEQ_CONTA_CORRESPONDENTE\n"
        "                     AND A.SEQUENCIAL_AGENCIA = K.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO))"),
        {{QStringLiteral("CODIGO_BANCO"), CodigoBanco}});
    return usado.toInt() > 0;
}

void TF_Banco_Detalhe::HabilitaIdentificacaoBanco(bool habilita)
{
    for (ui::TDBEdit* edit : {DBEdit1, DBEdit2}) {
        edit->setReadOnly(!habilita);
        edit->setColor(habilita ? ui::clWindow : ui::clMenu);
    }
    DBCheckBox1->setEnabled(habilita);
}

void TF_Banco_Detalhe::GravaBancoAntes()
{
    db::Dataset& banco = *lista_.Q_Banco;
    if (db::IsEditState(banco.State()))
        Grava();
    if (banco.State() == db::DatasetState::Browse)
        banco.Edit();
}

// Layout types.

void TF_Banco_Detalhe::Q_TipoCodBarAfterInsert(db::Dataset& ds)
{
    ds.FieldByName(QStringLiteral("ID_TIPO_CODBAR")).SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_TIPO_CODBAR")));
    ds.FieldByName(QStringLiteral("CODIGO_BANCO")).SetValue(codigoBanco());
    ds.FieldByName(QStringLiteral("CODIGO_BARRA_PADRAO")).SetValue(0);
}

void TF_Banco_Detalhe::Q_TipoCodBarBeforePost(db::Dataset& ds)
{
    if (ds.FieldByName(QStringLiteral("CODIGO_BARRA_PADRAO")).AsInteger() != 1)
        return;
    const QVariant outro = db::Query::scalar(BaseDados(), QStringLiteral(
        "SELECT COUNT(1) FROM ZORVA_FIN.TIPO_CODBAR\n"
        " WHERE CODIGO_BANCO = :CODIGO_BANCO AND ID_TIPO_CODBAR <> :ID_TIPO_CODBAR AND CODIGO_BARRA_PADRAO = 1"),
        {{QStringLiteral("CODIGO_BANCO"), ds.FieldByName(QStringLiteral("CODIGO_BANCO")).Value()},
         {QStringLiteral("ID_TIPO_CODBAR"), ds.FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value()}});
    if (outro.toInt() > 0) {
        ui::MessageBox(QStringLiteral("Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco."),
                       QStringLiteral(".:: Informação ::."), ui::mbOK, ui::mtInformation);
        throw ui::Abort();
    }
    ds.FieldByName(QStringLiteral("CODIGO_BARRA_PADRAO")).SetValue(1);
}

void TF_Banco_Detalhe::B_AdicionaTipoClick(QObject*)
{
    GravaBancoAntes();
    if (B_AdicionaTipo->isEnabled())
        F_TipoCodBar->NovoRegistro(*Q_TipoCodBar);
}

void TF_Banco_Detalhe::B_ModificaTipoClick(QObject*)
{
    GravaBancoAntes();
    if (B_ModificaTipo->isEnabled() && !Q_TipoCodBar->IsEmpty())
        F_TipoCodBar->AlteraRegistro(*Q_TipoCodBar);
}

// The question comes first; the type's field rows then go with the type, in its deletion's
// transaction, so that a No or a failure leaves both.
void TF_Banco_Detalhe::B_ExcluiTipoClick(QObject*)
{
    if (Q_TipoCodBar->IsEmpty()) {
        ui::MessageBox(QStringLiteral("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!"),
                       QStringLiteral(".:: Advertência ::."), ui::mbOK, ui::mtWarning);
        return;
    }
    const QVariant tipo = Q_TipoCodBar->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value();
    const int campos = db::Query::scalar(BaseDados(),
                                         QStringLiteral("SELECT COUNT(1) FROM ZORVA_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID"),
                                         {{QStringLiteral("ID"), tipo}})
                           .toInt();
    if (campos > 0
        && ui::MessageBox(QStringLiteral("Existem registros de campos para esse tipo de CodBar.\nDeseja excluir eles para poder continuar?"),
                          QStringLiteral(".:: Confirmação ::."), ui::mbYes | ui::mbNo, ui::mtConfirmation)
               != ui::mrYes)
        return;
    F_TipoCodBar->ExcluiTipo(*Q_TipoCodBar, tipo);
    if (lista_.Q_Banco->State() == db::DatasetState::Browse)
        lista_.Q_Banco->Edit();
}

void TF_Banco_Detalhe::B_CopiaTipoClick(QObject*)
{
    if (Q_TipoCodBar->IsEmpty()) {
        ui::MessageBox(QStringLiteral("Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!"),
                       QStringLiteral(".:: Advertência ::."), ui::mbOK, ui::mtWarning);
        return;
    }
    const QVariant atual = Q_TipoCodBar->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value();
    {
        auto* copia = new TF_Copia_Config_Boleto(this);
        const auto libera = qScopeGuard([copia] { copia->Free(); });
        copia->codigoBancoOrigem = codigoBanco().toDouble();
        copia->idTipoCodBarOrigem = atual.toDouble();
        copia->ShowModal();
    }
    Q_TipoCodBar->Close();
    Q_TipoCodBar->Open();
    Q_TipoCodBar->Locate(QStringLiteral("ID_TIPO_CODBAR"), atual);
}

// Statement mappings.

void TF_Banco_Detalhe::B_AdicionaExtratoClick(QObject*)
{
    GravaBancoAntes();
    F_Banco_Detalhe_Extrato_Bancario->NovoRegistro(*Q_Extrato);
}

void TF_Banco_Detalhe::B_ModificaExtratoClick(QObject*)
{
    GravaBancoAntes();
    if (!Q_Extrato->IsEmpty())
        F_Banco_Detalhe_Extrato_Bancario->AlteraRegistro(*Q_Extrato);
}

void TF_Banco_Detalhe::B_ExcluiExtratoClick(QObject*)
{
    GravaBancoAntes();
    if (!Q_Extrato->IsEmpty())
        F_Banco_Detalhe_Extrato_Bancario->ExcluiRegistro(*Q_Extrato);
}

// Financial products: linked and unlinked at once, apart from the bank's own save.

void TF_Banco_Detalhe::B_AdicionaProdutoClick(QObject*)
{
    GravaBancoAntes();
    // The look-up runs its select as given: the bank's code, a number of this row, goes in as text.
    const QString sql = QString::fromUtf8(kSqlProdutosLivres).arg(codigoBanco().toLongLong());
    const QVariant produto = F_PesquisaGlobal5->Open(sql, 1, 2, kOperadorContendo, pgWordSearch, QString());
    if (produto.isNull())
        return;
    try {
        db::TransactionGuard guarda(BaseDados());
        Q_Produto->Append();
        Q_Produto->FieldByName(QStringLiteral("ID_BANCO_PRODUTO_FINANCEIRO"))
            .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_BANCO_PRODUTO_FINANCEIRO")));
        Q_Produto->FieldByName(QStringLiteral("CODIGO_BANCO")).SetValue(codigoBanco());
        Q_Produto->FieldByName(QStringLiteral("ID_PRODUTO_FINANCEIRO")).SetValue(produto);
        Q_Produto->FieldByName(QStringLiteral("DESCRICAO"))
            .SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIN.PRODUTO_FINANCEIRO"), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("ID_PRODUTO_FINANCEIRO"), QString(), produto));
        Q_Produto->Post();
        Q_Produto->ApplyUpdates();
        guarda.commit();
    } catch (...) {
        Q_Produto->CancelUpdates();
        throw;
    }
    Q_Produto->CommitUpdates();
}

void TF_Banco_Detalhe::B_ExcluiProdutoClick(QObject*)
{
    if (lista_.Q_Banco->State() == db::DatasetState::Browse)
        lista_.Q_Banco->Edit();
    if (Q_Produto->IsEmpty())
        return;
    if (ui::MessageDlg(QStringLiteral("Deseja excluir o registro ?"), ui::mtConfirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        return;
    try {
        db::TransactionGuard guarda(BaseDados());
        Q_Produto->Delete();
        Q_Produto->ApplyUpdates();
        guarda.commit();
    } catch (...) {
        Q_Produto->CancelUpdates();
        throw;
    }
    Q_Produto->CommitUpdates();
}

// Cheque positions: each part of the sample opens its dialog for one click.

void TF_Banco_Detalhe::ChequeClick(QObject* Sender)
{
    std::unique_ptr<TF_Detalhe_Banco_Cheque> dialogo;
    if (Sender == btnValor)
        dialogo = std::make_unique<TF_Detalhe_Banco_Cheque_Valores>(this);
    else if (Sender == btnExtenso)
        dialogo = std::make_unique<TF_Detalhe_Banco_Cheque_Extenso>(this);
    else if (Sender == btnExtenso2)
        dialogo = std::make_unique<TF_Detalhe_Banco_Cheque_Extenso2>(this);
    else if (Sender == btnNominal)
        dialogo = std::make_unique<TF_Detalhe_Banco_Cheque_Nominal>(this);
    else if (Sender == btnData)
        dialogo = std::make_unique<TF_Detalhe_Banco_Cheque_Data>(this);
    else if (Sender == btnAno)
        dialogo = std::make_unique<TF_Detalhe_Banco_Cheque_Ano>(this);
    else if (Sender == btnVencimento)
        dialogo = std::make_unique<TF_Detalhe_Banco_Cheque_Vencimento>(this);
    if (!dialogo)
        return;
    dialogo->Liga(lista_.DS_Banco);
    dialogo->ShowModal();
}

} // namespace zorva
