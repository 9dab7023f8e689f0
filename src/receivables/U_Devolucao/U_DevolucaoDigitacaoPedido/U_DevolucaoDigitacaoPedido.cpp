#include "U_DevolucaoDigitacaoPedido.h"

#include "receivables/U_Devolucao/ConsultasDevolucao.h"
#include "receivables/U_Devolucao/U_DevolucaoMercadoriaAssistente/U_DevolucaoMercadoriaAssistente.h"

#include "cte/DialogosCte.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido = nullptr;

using devolucao::base;
using devolucao::valor;

namespace {

ui::TPanel* painelDe(QWidget* pai, const QString& nome, const QString& rotulo, std::initializer_list<QWidget*> controles)
{
    auto* painel = new ui::TPanel(pai, nome);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(new ui::TLabel(painel, QString(), rotulo));
    for (QWidget* c : controles) {
        c->setParent(painel);
        linha->addWidget(c);
    }
    linha->addStretch();
    return painel;
}

} // namespace

TF_DevolucaoDigitacaoPedido::TF_DevolucaoDigitacaoPedido(TF_DevolucaoMercadoriaAssistente& assistente)
    : TF_DetailGrid2(&assistente, QStringLiteral("F_DevolucaoDigitacaoPedido")), assistente_(assistente)
{
    using D = TF_DevolucaoDigitacaoPedido;
    setCaption(QStringLiteral("Digitação Pedido"));
    db::DataSource* fonte = assistente.DS_Pedido;

    Q_VerificaPermissao = new db::Dataset(this);
    Q_VerificaPermissao->setObjectName(QStringLiteral("Q_VerificaPermissao"));
    Q_VerificaPermissao->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_VerificaPermissao->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #5122*/ NVL(VISUALIZAR_PEDIDOS, 0) VISUALIZAR_PEDIDOS, NVL(ALTERAR_PEDIDOS, 0) ALTERAR_PEDIDOS\n"
        "  FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME LIKE :USUARIO"));
    Q_Credito_Cliente = new db::Dataset(this);
    Q_Credito_Cliente->setObjectName(QStringLiteral("Q_Credito_Cliente"));
    Q_Credito_Cliente->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Credito_Cliente->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #5122*/ X.LIMITE_CREDITO, X.LIMITE_DEBITO, X.LIMITE_PEDIDO, X.DESCRICAO, X.PEDIDOS_PENDENTES,\n"
        "       X.LIMITE_CREDITO - X.LIMITE_DEBITO - X.PEDIDOS_PENDENTES SALDO\n"
        "  FROM (SELECT NVL(C.LIMITE_CREDITO, 0) LIMITE_CREDITO,\n"
        "               NVL((SELECT SUM(ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER))\n"
        "                      FROM ZORVA_FIN.TITULO_RECEBER T WHERE T.CODIGO_CLIENTE = C.CODIGO_CLIENTE), 0)\n"
        "               + NVL((SELECT SUM(ZORVA_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(Q.SEQUENCIAL_CHEQUE_PRE, TRUNC(SYSDATE)))\n"
        "                        FROM ZORVA_FIN.CHEQUE_PRE Q WHERE Q.CODIGO_CLIENTE = C.CODIGO_CLIENTE), 0) LIMITE_DEBITO,\n"
        "               NVL(C.LIMITE_PEDIDO, 0) LIMITE_PEDIDO, S.DESCRICAO,\n"
        "               ZORVA_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, :CODIGO_EMPRESA, :SEQUENCIAL_PEDIDO) PEDIDOS_PENDENTES\n"
        "          FROM ZORVA_FIN.CLIENTE C, ZORVA_FIN.SITUACAO_CLIENTE S\n"
        "         WHERE S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
        "           AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE) X"));
    Q_Credito_Cliente->AfterOpen = [](db::Dataset& ds) {
        for (const char* nome : {"LIMITE_CREDITO", "LIMITE_DEBITO", "SALDO", "LIMITE_PEDIDO"})
            ds.FieldByName(QString::fromLatin1(nome)).SetDisplayFormat(QStringLiteral("#,###,###,##0.00"));
    };
    DS_Credito_Cliente = new db::DataSource(this);
    DS_Credito_Cliente->SetDataSet(Q_Credito_Cliente);

    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* p = campos.painel();
    const auto codigo = [&](const char* nome, const char* coluna) {
        ui::TDBEdit* edit = CampoDados(p, QString::fromLatin1(nome), fonte, QString::fromLatin1(coluna));
        edit->setFixedWidth(110); // a code: its description follows it
        return edit;
    };
    const auto botao = [&](const char* nome) { return BotaoPesquisa(p, QString::fromLatin1(nome)); };
    const auto texto = [&](const char* nome, const char* coluna) { return TextoDados(p, QString::fromLatin1(nome), fonte, QString::fromLatin1(coluna)); };
    dbEmpresa = codigo("dbEmpresa", "CODIGO_EMPRESA");
    SpeedButton1 = botao("SpeedButton1");
    dbRazaoSocial = texto("dbRazaoSocial", "RAZAO_SOCIAL");
    dbNumeroPedido = texto("dbNumeroPedido", "NUMERO_PEDIDO");
    dbSecao = codigo("dbSecao", "ID_SECAO_COMERCIAL");
    b_secao = botao("b_secao");
    dbCategoria = codigo("dbCategoria", "SEQUENCIAL_CATEGORIA_PEDIDO");
    B_Categoria = botao("B_Categoria");
    dbTabelaPreco = codigo("dbTabelaPreco", "NUMERO_TABELA");
    B_TabelaPreco = botao("B_TabelaPreco");
    dbCondicaoPagamento = codigo("dbCondicaoPagamento", "CODIGO_CONDICAO_PAGAMENTO");
    B_CondicaoPagamento = botao("B_CondicaoPagamento");
    dbEspeciePagamento = codigo("dbEspeciePagamento", "ID_ESPECIE_COBRANCA");
    B_EspeciePagamento = botao("B_EspeciePagamento");
    dbCliente = codigo("dbCliente", "CODIGO_ENTIDADE_CLIENTE");
    b_Cliente = botao("b_Cliente");
    dbNomeCliente = texto("dbNomeCliente", "NOME_FANTASIA_CLIENTE");
    dbRepresentante = codigo("dbRepresentante", "CODIGO_ENTIDADE_REPRESENTANTE");
    b_representante = botao("b_representante");
    dbNomeRepresentante = texto("dbNomeRepresentante", "NOME_FANTASIA_REPRESENTANTE");
    dbEquipeVenda = codigo("dbEquipeVenda", "CODIGO_EQUIPE_VENDA");
    b_EquipeVenda = botao("b_EquipeVenda");
    dbRegiaoVenda = codigo("dbRegiaoVenda", "SEQUENCIAL_REGIAO_VENDA");
    SpeedButton2 = botao("SpeedButton2");

    campos.linha(QStringLiteral("Empresa"), {dbEmpresa, SpeedButton1, dbRazaoSocial});
    campos.linha(QStringLiteral("Pedido"), {dbNumeroPedido});
    pnlSecao = painelDe(p, QStringLiteral("pnlSecao"), QStringLiteral("Seção"),
                        {dbSecao, b_secao, texto("dbDescricaoSecao", "DESCRICAO_SECAO_COMERCIAL")});
    campos.inteira(pnlSecao);
    campos.linha(QStringLiteral("Categoria"), {dbCategoria, B_Categoria, texto("dbDescricaoCategoria", "DESCRICAO_CATEGORIA")});
    campos.linha(QStringLiteral("Tabela Preço"), {dbTabelaPreco, B_TabelaPreco, texto("dbDescricaoTabela", "DESCRICAO_TABELA_PRECO")});
    campos.linha(QStringLiteral("Condição Pagamento"),
                 {dbCondicaoPagamento, B_CondicaoPagamento, texto("dbDescricaoCondicao", "DESCRICAO_CONDICAO_PAGAMENTO")});
    campos.linha(QStringLiteral("Espécie Pagamento"),
                 {dbEspeciePagamento, B_EspeciePagamento, texto("dbDescricaoEspecie", "DESCRICAO_ESPECIE_COBRANCA")});
    campos.linha(QStringLiteral("Cliente"), {dbCliente, b_Cliente, dbNomeCliente});
    campos.linha(QStringLiteral("Agente"), {dbRepresentante, b_representante, dbNomeRepresentante});
    pnlEquipeVenda = painelDe(p, QStringLiteral("pnlEquipeVenda"), QStringLiteral("Equipe de Venda"),
                              {dbEquipeVenda, b_EquipeVenda, texto("dbDescricaoEquipe", "DESCRICAO_EQUIPE_VENDA")});
    campos.inteira(pnlEquipeVenda);
    pnlRegiaoVenda = painelDe(p, QStringLiteral("pnlRegiaoVenda"), QStringLiteral("Região de Venda"),
                              {dbRegiaoVenda, SpeedButton2, texto("dbNomeRegiao", "REGIAO_VENDA")});
    campos.inteira(pnlRegiaoVenda);
    dbDataEmissao = texto("dbDataEmissao", "DATA_EMISSAO");
    cbDataEntrega = new ui::TCheckBox(p, QStringLiteral("cbDataEntrega"), QStringLiteral("Data Entrega"));
    dbDataEntrega = ControleDados<ui::TcxDBDateEdit>(p, QStringLiteral("dbDataEntrega"), fonte, QStringLiteral("DATA_ENTREGA"));
    campos.linha(QStringLiteral("Data"), {dbDataEmissao, cbDataEntrega, dbDataEntrega});

    dbLimiteCredito = TextoDados(p, QStringLiteral("dbLimiteCredito"), DS_Credito_Cliente, QStringLiteral("LIMITE_CREDITO"));
    dbDebito = TextoDados(p, QStringLiteral("dbDebito"), DS_Credito_Cliente, QStringLiteral("LIMITE_DEBITO"));
    dbSaldo = TextoDados(p, QStringLiteral("dbSaldo"), DS_Credito_Cliente, QStringLiteral("SALDO"));
    dbLimitePedido = TextoDados(p, QStringLiteral("dbLimitePedido"), DS_Credito_Cliente, QStringLiteral("LIMITE_PEDIDO"));
    dbSituacao = TextoDados(p, QStringLiteral("dbSituacao"), DS_Credito_Cliente, QStringLiteral("DESCRICAO"));
    campos.linha(QStringLiteral("Situação do Cliente "), {new ui::TLabel(p, QString(), QStringLiteral("Limite Crédito")), dbLimiteCredito,
                                                          new ui::TLabel(p, QString(), QStringLiteral("Débito")), dbDebito,
                                                          new ui::TLabel(p, QString(), QStringLiteral("Saldo")), dbSaldo,
                                                          new ui::TLabel(p, QString(), QStringLiteral("Limite p/ Pedido")), dbLimitePedido,
                                                          dbSituacao});

    PageControl1 = new ui::TPageControl(p, QStringLiteral("PageControl1"));
    tsProdutos = new ui::TTabSheet(PageControl1, QStringLiteral("tsProdutos"), QStringLiteral("&Produtos"));
    tsDescontos = new ui::TTabSheet(PageControl1, QStringLiteral("tsDescontos"), QStringLiteral("Descontos"));
    tsObservacoes = new ui::TTabSheet(PageControl1, QStringLiteral("tsObservacoes"), QStringLiteral("&Observações"));
    auto* descontos = new QGridLayout(tsDescontos);
    int linhaDesconto = 0;
    const auto desconto = [&](ui::TLabel*& rotulo, ui::TDBEdit*& edit, ui::TLabel*& porcento, const char* nome, const char* texto,
                              const char* coluna) {
        rotulo = new ui::TLabel(tsDescontos, QString(), QString::fromUtf8(texto));
        edit = CampoDados(tsDescontos, QString::fromLatin1(nome), fonte, QString::fromLatin1(coluna));
        porcento = new ui::TLabel(tsDescontos, QString(), QStringLiteral("%"));
        descontos->addWidget(rotulo, linhaDesconto, 0);
        descontos->addWidget(edit, linhaDesconto, 1);
        descontos->addWidget(porcento, linhaDesconto++, 2);
    };
    desconto(lbDescontoPromocional, dbDescontoPromocional, lbPercentualPromocional, "dbDescontoPromocional", "Desconto Promocional",
             "DESCONTO_PROMOCIONAL");
    desconto(lbDescontoEspecial, dbDescontoEspecial, lbPercentualEspecial, "dbDescontoEspecial", "Desconto Especial",
             "DESCONTO_ESPECIAL");
    desconto(lbDescontoFinanceiro, dbDescontoFinanceiro, lbPercentualFinanceiro, "dbDescontoFinanceiro", "Desconto Financeiro",
             "DESCONTO_DUPLICATA");
    descontos->setColumnStretch(3, 1);
    descontos->setRowStretch(linhaDesconto, 1);
    auto* observacoes = new QHBoxLayout(tsObservacoes);
    const auto grupo = [&](const QString& titulo, QWidget* memo) {
        auto* caixa = new ui::TGroupBox(tsObservacoes, QString(), titulo);
        (new QVBoxLayout(caixa))->addWidget(memo);
        memo->setParent(caixa);
        observacoes->addWidget(caixa);
    };
    grupo(QStringLiteral(" Obs. Expedição "),
          ControleDados<ui::TDBMemo>(tsObservacoes, QStringLiteral("dbObservacao"), fonte, QStringLiteral("OBSERVACAO")));
    grupo(QStringLiteral(" Obs. Faturamento "),
          ControleDados<ui::TDBMemo>(tsObservacoes, QStringLiteral("dbObservacaoNota"), fonte, QStringLiteral("OBSERVACAO_NOTA")));
    MemoRomaneio = new ui::TMemo(tsObservacoes, QStringLiteral("MemoRomaneio"));
    grupo(QStringLiteral(" Obs. Romaneio "), MemoRomaneio);
    criaItens(tsProdutos);
    campos.inteira(PageControl1);
    b_devolucao = new ui::TSpeedButton(p, QStringLiteral("b_devolucao"), QStringLiteral("&Devolução"));
    b_devolucao->OnClick = ui::handler(this, &D::b_devolucaoClick);
    campos.linha(QString(), {b_devolucao});

    dbEmpresa->OnExit = ui::handler(this, &D::dbEmpresaExit);
    dbSecao->OnExit = ui::handler(this, &D::dbSecaoExit);
    dbCategoria->OnExit = ui::handler(this, &D::dbCategoriaExit);
    dbTabelaPreco->OnExit = ui::handler(this, &D::dbTabelaPrecoExit);
    dbCondicaoPagamento->OnExit = ui::handler(this, &D::dbCondicaoPagamentoExit);
    dbEspeciePagamento->OnExit = ui::handler(this, &D::dbEspeciePagamentoExit);
    dbCliente->OnExit = ui::handler(this, &D::dbClienteExit);
    dbRepresentante->OnExit = ui::handler(this, &D::dbRepresentanteExit);
    dbEquipeVenda->OnExit = ui::handler(this, &D::dbEquipeVendaExit);
    dbRegiaoVenda->OnExit = ui::handler(this, &D::dbRegiaoVendaExit);
    cbDataEntrega->OnClick = ui::handler(this, &D::cbDataEntregaClick);
    B_Grava->OnClick = ui::handler(this, &D::B_GravaClick);
    ligaPesquisas();
    OnShow = ui::handler(this, &D::FormShow);
    OnClose = [this](QObject* s, ui::TCloseAction& a) { FormClose(s, a); };
    FirstTabField = dbEmpresa;
    efetivado = false;
    Historico_Pedido = false;
    F_DevolucaoDigitacaoPedido = this;
    assistente_.digitacao.focaEquipeVenda = [this] { dbEquipeVenda->setFocus(); };
}

TF_DevolucaoDigitacaoPedido::~TF_DevolucaoDigitacaoPedido()
{
    assistente_.digitacao.focaEquipeVenda = nullptr;
    if (F_DevolucaoDigitacaoPedido == this)
        F_DevolucaoDigitacaoPedido = nullptr;
}

db::Dataset& TF_DevolucaoDigitacaoPedido::pedido() const
{
    return *assistente_.Q_Pedido;
}

db::Field& TF_DevolucaoDigitacaoPedido::campo(const char* nome) const
{
    return pedido().FieldByName(QString::fromLatin1(nome));
}

bool TF_DevolucaoDigitacaoPedido::alterado() const
{
    return RegistroAlterado(&pedido());
}

int TF_DevolucaoDigitacaoPedido::visualizarPedidos() const
{
    return Q_VerificaPermissao->Active() && !Q_VerificaPermissao->IsEmpty()
               ? int(Q_VerificaPermissao->FieldByName(QStringLiteral("VISUALIZAR_PEDIDOS")).AsInteger())
               : 0;
}

// What the wizard's save rules read of this entry.
void TF_DevolucaoDigitacaoPedido::publicaDigitacao()
{
    assistente_.digitacao.vFiltro_digitacao_pedido = vFiltro_digitacao_pedido;
    assistente_.digitacao.especie_pagamento_cliente = especie_pagamento_cliente;
    assistente_.digitacao.VISUALIZAR_PEDIDOS = visualizarPedidos();
    assistente_.digitacao.tabelaPrecoHabilitada = B_TabelaPreco->isEnabled();
}

void TF_DevolucaoDigitacaoPedido::trancaTabelaPreco(bool tranca)
{
    dbTabelaPreco->setEnabled(!tranca);
    B_TabelaPreco->setEnabled(!tranca);
    if (tranca)
        dbTabelaPreco->setColor(ui::clMenu);
    publicaDigitacao();
}

void TF_DevolucaoDigitacaoPedido::abreCredito()
{
    Q_Credito_Cliente->Close();
    Q_Credito_Cliente->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(campo("CODIGO_CLIENTE").Value());
    Q_Credito_Cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(campo("CODIGO_EMPRESA").Value());
    Q_Credito_Cliente->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(campo("SEQUENCIAL_PEDIDO").Value());
    Q_Credito_Cliente->Open();
}

void TF_DevolucaoDigitacaoPedido::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    const QVariant empresaDevolucao = assistente_.Tela().empresa;
    vFiltroCategoriaVenda = BuscaValorCampo(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("FILTRO_CATEGORIA_PEDIDO"),
                                            QStringLiteral("CODIGO_EMPRESA"), QString(), empresaDevolucao).toInt();
    vFiltro_digitacao_pedido = BuscaValorCampo(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("FILTRO_DIGITACAO_PEDIDO"),
                                               QStringLiteral("CODIGO_EMPRESA"), QString(), empresaDevolucao).toString();
    pnlEquipeVenda->setVisible(vFiltro_digitacao_pedido == QLatin1String("E"));
    pnlRegiaoVenda->setVisible(!pnlEquipeVenda->isVisibleTo(this));
    tabela_preco_descentralizada = BuscaValorCampo(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("TABELA_PRECO_DESCENTRALIZADA"),
                                                   QStringLiteral("CODIGO_EMPRESA"), QString(), dbEmpresa->text()).toInt();
    LimiteItensPedido = ValorConfiguracao(QStringLiteral("LIMITE_ITENS_PEDIDO")).toInt();
    MainTable = &pedido();
    const bool novo = pedido().State() == db::DatasetState::Insert;
    if (pedido().State() == db::DatasetState::Edit) {
        cbDataEntrega->setChecked(!campo("DATA_ENTREGA").IsNull());
        Visualiza_Descontos();
    } else {
        tsDescontos->setTabVisible(false);
    }
    mostraDataEntrega();
    if (ui::CanFocus(dbEmpresa))
        dbEmpresa->setFocus();
    pnlSecao->setVisible(false);

    const int temSecao = valor(QStringLiteral(
        "SELECT /*PRG #5122*/ COUNT(S.ID_SECAO_COMERCIAL) FROM ZORVA_VEN.ENTIDADE E\n"
        "  LEFT JOIN ZORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE\n"
        "  LEFT JOIN ZORVA_VEN.SECAO_COMERCIAL_CLIENTE S ON S.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
        " WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE"),
        {{QStringLiteral("CODIGO_ENTIDADE"), campo("CODIGO_ENTIDADE_CLIENTE").Value()}}).toInt();
    if (db::IsEditState(pedido().State())) {
        pnlSecao->setVisible(temSecao > 0);
        if (novo) {
            trancaTabelaPreco(temSecao > 0);
            if (temSecao <= 0)
                dbTabelaPreco->setColor(ui::clWindow);
        }
    }
    abreCredito();
    reabreItens();
    Q_VerificaPermissao->Close();
    Q_VerificaPermissao->ParamByName(QStringLiteral("USUARIO")).SetValue(UsuarioBanco());
    Q_VerificaPermissao->Open();
    trancaTabelaPreco(!Q_Item_Pedido->IsEmpty());
    if (Q_Item_Pedido->IsEmpty())
        dbTabelaPreco->setColor(ui::clWindow);
    sair = false;
    trancaTabelaPreco(!campo("TABELA_CLIENTE").IsNull());
    const bool condicaoLivre = novo || visualizarPedidos() == 1;
    dbCondicaoPagamento->setEnabled(condicaoLivre);
    B_CondicaoPagamento->setEnabled(condicaoLivre);
    dbCondicaoPagamento->setColor(condicaoLivre ? ui::clWhite : ui::clMenu);
    PageControl1->setActivePage(tsProdutos);
    b_devolucao->setVisible(Historico_Pedido);
    b_devolucao->setEnabled(Historico_Pedido);
    const bool faturamento = valor(QStringLiteral(
        "SELECT /*PRG# 271*/ HABILITA_CRITERIO_FATURAMENTO FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}}).toInt() == 1;
    for (const char* coluna : {"UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO", "VALOR_UNITARIO_FATURAMENTO"})
        DBGrid1->ColumnByField(QString::fromLatin1(coluna))->setVisible(faturamento);

    // The representative typing the order.
    db::Query agente(base(), QStringLiteral(
        "SELECT /*PRG #5122*/ E.CODIGO_ENTIDADE, R.CODIGO_REPRESENTANTE, R.TIPO_AGENTE, E.FANTASIA\n"
        "  FROM ZORVA_FIN.REPRESENTANTE R, ZORVA_VEN.ENTIDADE E, ZORVA_RH.FUNCIONARIO F\n"
        " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND F.ID_ENTIDADE = E.ID_ENTIDADE AND F.USERNAME = USER"));
    agente.exec();
    vRepresentanteDigitando = agente.next();
    vCodigoRepresentanteConectado = 0;
    vTipoRepresentante.clear();
    if (vRepresentanteDigitando) {
        vCodigoRepresentanteConectado = agente.value(0).toDouble();
        vTipoRepresentante = agente.value(2).toString();
        if (vFiltro_digitacao_pedido == QLatin1String("E")) {
            if (novo) {
                campo("CODIGO_ENTIDADE_REPRESENTANTE").SetValue(agente.value(0));
                campo("CODIGO_REPRESENTANTE").SetValue(agente.value(1));
                campo("NOME_FANTASIA_REPRESENTANTE").SetValue(agente.value(3));
            }
            const bool livre = vTipoRepresentante == QLatin1String("S") || vTipoRepresentante == QLatin1String("G");
            dbRepresentante->setReadOnly(!livre);
            dbRepresentante->setColor(livre ? ui::clWindow : ui::clMenu);
            b_representante->setEnabled(livre);
        }
    } else {
        if (novo) {
            campo("CODIGO_ENTIDADE_REPRESENTANTE").Clear();
            campo("NOME_FANTASIA_REPRESENTANTE").Clear();
            campo("CODIGO_REPRESENTANTE").Clear();
        }
        dbRepresentante->setReadOnly(false);
        dbRepresentante->setColor(ui::clWindow);
        b_representante->setEnabled(true);
    }
    publicaDigitacao();
}

void TF_DevolucaoDigitacaoPedido::mostraDataEntrega()
{
    const bool entrega = cbDataEntrega->isChecked();
    dbDataEntrega->setEnabled(entrega);
    if (entrega) {
        dbDataEntrega->setColor(ui::clWindow);
        if (ui::CanFocus(dbDataEntrega))
            dbDataEntrega->setFocus();
        return;
    }
    if (db::IsEditState(pedido().State()) && !campo("DATA_ENTREGA").IsNull())
        campo("DATA_ENTREGA").Clear();
    dbDataEntrega->setColor(ui::clMenu);
}

void TF_DevolucaoDigitacaoPedido::cbDataEntregaClick(QObject*)
{
    mostraDataEntrega();
    if (cbDataEntrega->isChecked())
        return;
    QWidget* proximo = pedido().State() == db::DatasetState::Insert ? static_cast<QWidget*>(dbRepresentante) : dbCategoria;
    if (ui::CanFocus(proximo))
        proximo->setFocus();
}

void TF_DevolucaoDigitacaoPedido::Visualiza_Descontos()
{
    db::Query direitos(base(), QStringLiteral(
        "SELECT /*PRG #5122*/ R.DESCONTO_PROMOCIONAL, R.DESCONTO_CONCEDIDO, R.DESCONTO_ESPECIAL, C.PERMITIR_DESCONTO_ESPECIAL\n"
        "  FROM ZORVA_FIN.REPRESENTANTE R, ZORVA_FIN.CLIENTE C\n"
        " WHERE R.CODIGO_REPRESENTANTE = :codigo_representante AND C.CODIGO_CLIENTE = :codigo_cliente"));
    direitos.bind(QStringLiteral("codigo_representante"), campo("CODIGO_REPRESENTANTE").Value());
    direitos.bind(QStringLiteral("codigo_cliente"), campo("CODIGO_CLIENTE").Value());
    direitos.exec();
    const bool linha = direitos.next();
    const auto concedido = [&](int coluna) { return linha && direitos.value(coluna).toInt() == 1 && !direitos.value(coluna).isNull(); };
    const bool promocional = concedido(0);
    const bool financeiro = concedido(1);
    const bool especial = concedido(2) && concedido(3);
    if (!promocional && !financeiro && !especial) {
        tsDescontos->setTabVisible(false);
        return;
    }
    tsDescontos->setTabVisible(true);
    const auto mostra = [this](ui::TLabel* rotulo, ui::TDBEdit* edit, bool visivel, const char* coluna) {
        rotulo->setVisible(visivel);
        edit->setVisible(visivel);
        if (auto* porcento = rotulo == lbDescontoPromocional ? lbPercentualPromocional
                             : rotulo == lbDescontoFinanceiro ? lbPercentualFinanceiro
                                                              : lbPercentualEspecial)
            porcento->setVisible(visivel);
        if (!visivel && db::IsEditState(pedido().State()))
            campo(coluna).SetValue(0);
    };
    mostra(lbDescontoPromocional, dbDescontoPromocional, promocional, "DESCONTO_PROMOCIONAL");
    mostra(lbDescontoFinanceiro, dbDescontoFinanceiro, financeiro, "DESCONTO_DUPLICATA");
    mostra(lbDescontoEspecial, dbDescontoEspecial, especial, "DESCONTO_ESPECIAL");
}

} // namespace zorva
