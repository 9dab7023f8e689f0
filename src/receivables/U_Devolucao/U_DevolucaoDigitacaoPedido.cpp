#include "U_DevolucaoDigitacaoPedido.h"

#include "U_DevolucaoMercadoriaAssistente.h"

#include "cte/DialogosCte.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido = nullptr;

namespace {

db::Connection& base()
{
    return *db::Connection::byName(QStringLiteral("Data_Base"));
}

QVariant valor(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros)
{
    db::Query consulta(base(), sql);
    for (const auto& [nome, v] : parametros)
        consulta.bind(nome, v);
    consulta.exec();
    return consulta.next() ? consulta.value(0) : QVariant();
}

[[noreturn]] void recusa(const QString& mensagem, ui::TMsgDlgType tipo)
{
    ui::MessageDlg(mensagem, tipo, ui::mbOK);
    throw ui::Abort();
}

bool nuloOuZero(const db::Field& f)
{
    return f.IsNull() || f.AsString().trimmed().isEmpty() || f.AsFloat() == 0;
}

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
        "                      FROM ZORVA_FIN.TITULO_RECEBER T WHERE T.CODIGO_CLIENTE = C.CODIGO_CLIENTE), 0) LIMITE_DEBITO,\n"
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
    const auto codigo = [&](const char* nome, const char* coluna) { return CampoDados(p, QString::fromLatin1(nome), fonte, QString::fromLatin1(coluna)); };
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
    auto* descontos = new QVBoxLayout(tsDescontos);
    const auto desconto = [&](ui::TLabel*& rotulo, ui::TDBEdit*& edit, const char* nome, const char* texto, const char* coluna) {
        rotulo = new ui::TLabel(tsDescontos, QString(), QString::fromUtf8(texto));
        edit = CampoDados(tsDescontos, QString::fromLatin1(nome), fonte, QString::fromLatin1(coluna));
        descontos->addWidget(rotulo);
        descontos->addWidget(edit);
    };
    desconto(lbDescontoPromocional, dbDescontoPromocional, "dbDescontoPromocional", "Desconto Promocional", "DESCONTO_PROMOCIONAL");
    desconto(lbDescontoEspecial, dbDescontoEspecial, "dbDescontoEspecial", "Desconto Especial", "DESCONTO_ESPECIAL");
    desconto(lbDescontoFinanceiro, dbDescontoFinanceiro, "dbDescontoFinanceiro", "Desconto Financeiro", "DESCONTO_DUPLICATA");
    auto* observacoes = new QVBoxLayout(tsObservacoes);
    observacoes->addWidget(ControleDados<ui::TDBMemo>(tsObservacoes, QStringLiteral("dbObservacao"), fonte, QStringLiteral("OBSERVACAO")));
    observacoes->addWidget(ControleDados<ui::TDBMemo>(tsObservacoes, QStringLiteral("dbObservacaoNota"), fonte, QStringLiteral("OBSERVACAO_NOTA")));
    campos.inteira(PageControl1);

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
    ligaPesquisas();
    OnShow = ui::handler(this, &D::FormShow);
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
    if (pedido().State() == db::DatasetState::Edit)
        Visualiza_Descontos();
    else
        tsDescontos->setTabVisible(false);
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
    Q_VerificaPermissao->Close();
    Q_VerificaPermissao->ParamByName(QStringLiteral("USUARIO")).SetValue(UsuarioBanco());
    Q_VerificaPermissao->Open();
    sair = false;
    trancaTabelaPreco(!campo("TABELA_CLIENTE").IsNull());
    const bool condicaoLivre = novo || visualizarPedidos() == 1;
    dbCondicaoPagamento->setEnabled(condicaoLivre);
    B_CondicaoPagamento->setEnabled(condicaoLivre);
    dbCondicaoPagamento->setColor(condicaoLivre ? ui::clWhite : ui::clMenu);
    PageControl1->setActivePage(tsProdutos);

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
        if (!visivel && db::IsEditState(pedido().State()))
            campo(coluna).SetValue(0);
    };
    mostra(lbDescontoPromocional, dbDescontoPromocional, promocional, "DESCONTO_PROMOCIONAL");
    mostra(lbDescontoFinanceiro, dbDescontoFinanceiro, financeiro, "DESCONTO_DUPLICATA");
    mostra(lbDescontoEspecial, dbDescontoEspecial, especial, "DESCONTO_ESPECIAL");
}

// Exits of the header's code fields.

void TF_DevolucaoDigitacaoPedido::dbEmpresaExit(QObject*)
{
    campo("RAZAO_SOCIAL").SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                                   QStringLiteral("CODIGO_EMPRESA"), QString(), campo("CODIGO_EMPRESA").Value())
                                       .toString());
}

void TF_DevolucaoDigitacaoPedido::dbSecaoExit(QObject*)
{
    if (campo("ID_SECAO_COMERCIAL").IsNull() || !alterado())
        return;
    db::Query secao(base(), QStringLiteral(
        "SELECT /*PRG #5122*/ S.DESCRICAO, T.NUMERO_TABELA, T.DESCRICAO\n"
        "  FROM ZORVA_VEN.SECAO_COMERCIAL S, ZORVA_VEN.SECAO_COMERCIAL_CLIENTE SC, ZORVA_VEN.TABELA_PRECO T\n"
        " WHERE SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL AND T.SEQUENCIAL_TABELA_PRECO = SC.SEQUENCIAL_TABELA_PRECO\n"
        "   AND SC.CODIGO_CLIENTE = :cliente AND S.ID_SECAO_COMERCIAL = :secao"));
    secao.bind(QStringLiteral("cliente"), campo("CODIGO_CLIENTE").Value());
    secao.bind(QStringLiteral("secao"), campo("ID_SECAO_COMERCIAL").Value());
    secao.exec();
    if (!secao.next())
        return;
    campo("DESCRICAO_SECAO_COMERCIAL").SetValue(secao.value(0));
    campo("NUMERO_TABELA").SetValue(secao.value(1));
    campo("DESCRICAO_TABELA_PRECO").SetValue(secao.value(2));
}

void TF_DevolucaoDigitacaoPedido::dbCategoriaExit(QObject*)
{
    if (nuloOuZero(campo("SEQUENCIAL_CATEGORIA_PEDIDO")) || !alterado())
        return;
    const QString porAgente = QStringLiteral(
        "SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :agente");
    const QString porCliente = QStringLiteral(
        "SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM ZORVA_VEN.CATEGORIA_PEDIDO_CLIENTE WHERE CODIGO_CLIENTE = :cliente");
    const QString conjunto = vFiltroCategoriaVenda == 1 ? porCliente
                             : vFiltroCategoriaVenda >= 2 ? porAgente + QStringLiteral(" UNION ") + porCliente
                                                          : porAgente;
    const QVariant descricao = valor(QStringLiteral(
        "SELECT /*PRG#270*/ DESCRICAO FROM ZORVA_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :categoria\n"
        "   AND SEQUENCIAL_CATEGORIA_PEDIDO IN (%1)").arg(conjunto),
        {{QStringLiteral("categoria"), campo("SEQUENCIAL_CATEGORIA_PEDIDO").Value()},
         {QStringLiteral("agente"), campo("CODIGO_REPRESENTANTE").Value()},
         {QStringLiteral("cliente"), campo("CODIGO_CLIENTE").Value()}});
    if (descricao.isNull()) {
        ui::MessageDlg(QStringLiteral("Essa Categoria não pertence a este Cliente ou Representante!"), ui::mtWarning, ui::mbOK);
        FocaDepois(dbCategoria);
        throw ui::Abort();
    }
    campo("DESCRICAO_CATEGORIA").SetValue(descricao);
}

void TF_DevolucaoDigitacaoPedido::dbTabelaPrecoExit(QObject*)
{
    if (nuloOuZero(campo("NUMERO_TABELA")) || !alterado())
        return;
    const QString daEmpresa = tabela_preco_descentralizada == 1 ? QStringLiteral(" AND T.CODIGO_EMPRESA = :empresa") : QString();
    const std::vector<std::pair<QString, QVariant>> parametros = {
        {QStringLiteral("numero"), campo("NUMERO_TABELA").Value()},
        {QStringLiteral("agente"), campo("CODIGO_REPRESENTANTE").Value()},
        {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}};
    if (valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_VEN.TABELA_PRECO T, ZORVA_VEN.TABELA_PRECO_REPRESENTANTE R\n"
                             " WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND T.NUMERO_TABELA = :numero\n"
                             "   AND R.CODIGO_REPRESENTANTE = :agente") + daEmpresa,
              parametros).isNull())
        recusa(QStringLiteral("Essa Tabela de Preço não pertence a este Representante!"), ui::mtError);
    campo("DESCRICAO_TABELA_PRECO").SetValue(valor(QStringLiteral(
        "SELECT /*PRG #5122*/ T.DESCRICAO FROM ZORVA_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :numero AND T.CODIGO_EMPRESA = :empresa"),
        parametros));
}

void TF_DevolucaoDigitacaoPedido::dbCondicaoPagamentoExit(QObject*)
{
    if (nuloOuZero(campo("CODIGO_CONDICAO_PAGAMENTO")))
        return;
    const QVariant descricao = valor(QStringLiteral(
        "SELECT /*PRG #5122*/ CP.DESCRICAO FROM ZORVA_VEN.CONDICAO_PAGAMENTO CP, ZORVA_FIN.CONDICAO_SITUACAO CS, ZORVA_FIN.CLIENTE C\n"
        " WHERE CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        "   AND CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
        "   AND C.CODIGO_CLIENTE = :cliente AND CP.CODIGO_CONDICAO_PAGAMENTO = :condicao"),
        {{QStringLiteral("cliente"), campo("CODIGO_ENTIDADE_CLIENTE").Value()},
         {QStringLiteral("condicao"), campo("CODIGO_CONDICAO_PAGAMENTO").Value()}});
    if (descricao.isNull())
        recusa(QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"), ui::mtError);
    campo("DESCRICAO_CONDICAO_PAGAMENTO").SetValue(descricao);
}

void TF_DevolucaoDigitacaoPedido::dbEspeciePagamentoExit(QObject*)
{
    if (nuloOuZero(campo("ID_ESPECIE_COBRANCA")) || !alterado())
        return;
    const QVariant especie = campo("ID_ESPECIE_COBRANCA").Value();
    if (especie_pagamento_cliente != 0) {
        if (valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_FIN.ESPECIE_COBRANCA_CLIENTE\n"
                                 " WHERE ID_ESPECIE_COBRANCA = :especie AND CODIGO_CLIENTE = :cliente"),
                  {{QStringLiteral("especie"), especie}, {QStringLiteral("cliente"), campo("CODIGO_ENTIDADE_CLIENTE").Value()}})
                .isNull())
            recusa(QStringLiteral("Essa Espécie de Pagamento não é autorizada para este Cliente!"), ui::mtError);
    } else if (valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_FIN.ESPECIE_COBRANCA_REPRES\n"
                                    " WHERE ID_ESPECIE_COBRANCA = :especie AND CODIGO_REPRESENTANTE = :agente"),
                     {{QStringLiteral("especie"), especie}, {QStringLiteral("agente"), campo("CODIGO_ENTIDADE_REPRESENTANTE").Value()}})
                   .isNull()) {
        recusa(QStringLiteral("Essa Espécie de Pagamento não é desse Representante!"), ui::mtError);
    }
    campo("DESCRICAO_ESPECIE_COBRANCA").SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"), QStringLiteral("DESCRICAO"),
                                                                 QStringLiteral("CODIGO_ESPECIE"), QString(), especie));
}

void TF_DevolucaoDigitacaoPedido::dbClienteExit(QObject*)
{
    if (campo("CODIGO_ENTIDADE_CLIENTE").IsNull() || !alterado() || sair)
        return;
    const QVariant entidade = campo("CODIGO_ENTIDADE_CLIENTE").Value();
    // The client is looked up by the typed entity code.
    if (!valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_VEN.PEDIDO WHERE CODIGO_CLIENTE = :cliente "
                              "AND DATA_EMISSAO = :agora"),
               {{QStringLiteral("cliente"), entidade}, {QStringLiteral("agora"), DataHoraServidor()}}).isNull()
        && ui::MessageDlg(QStringLiteral("Já existe pedido para este Cliente nesta mesma data! Deseja continuar?"),
                          ui::mtConfirmation, ui::mbYes | ui::mbNo)
               != ui::mrYes)
        throw ui::Abort();
    if (valor(QStringLiteral("SELECT /*PRG #5122*/ TIPO FROM ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE H.CODIGO_CLIENTE = :cliente\n"
                             "   AND H.DATA = (SELECT MAX(DATA) FROM ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = :cliente)"),
              {{QStringLiteral("cliente"), entidade}}).toString()
        == QLatin1String("B"))
        recusa(QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!"), ui::mtError);
    if (valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_FIN.CLIENTE_REPRESENTANTE\n"
                             " WHERE CODIGO_CLIENTE = :cliente AND CODIGO_REPRESENTANTE = :agente"),
              {{QStringLiteral("cliente"), entidade}, {QStringLiteral("agente"), campo("CODIGO_ENTIDADE_REPRESENTANTE").Value()}})
            .isNull())
        recusa(QStringLiteral("Esse Cliente não é desse Representante!"), ui::mtError);

    db::Query cliente(base(), QStringLiteral(
        "SELECT /*PRG #5122*/ C.CODIGO_CLIENTE, E.FANTASIA, C.SEQUENCIAL_TABELA_PRECO,\n"
        "       (SELECT COUNT(*) FROM ZORVA_VEN.SECAO_COMERCIAL_CLIENTE S WHERE S.CODIGO_CLIENTE = C.CODIGO_CLIENTE) TEM_SECAO\n"
        "  FROM ZORVA_VEN.ENTIDADE E LEFT JOIN ZORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE\n"
        " WHERE E.CODIGO_ENTIDADE = :entidade"));
    cliente.bind(QStringLiteral("entidade"), entidade);
    cliente.exec();
    if (!cliente.next())
        return;
    const QVariant codigoCliente = cliente.value(0);
    campo("CODIGO_CLIENTE").SetValue(codigoCliente);
    campo("NOME_FANTASIA_CLIENTE").SetValue(cliente.value(1));
    const int temSecao = cliente.value(3).toInt();
    Visualiza_Descontos();
    abreCredito();

    if (temSecao <= 0 && campo("NUMERO_TABELA").IsNull()) {
        const QVariant numero = valor(QStringLiteral(
            "SELECT /*PRG #5122*/ T.NUMERO_TABELA FROM ZORVA_VEN.TABELA_PRECO T\n"
            " WHERE T.SEQUENCIAL_TABELA_PRECO = :tabela AND NVL(T.CANCELADO, 0) <> 1"),
            {{QStringLiteral("tabela"), cliente.value(2)}});
        if (!numero.isNull()) {
            campo("NUMERO_TABELA").SetValue(numero);
            campo("DESCRICAO_TABELA_PRECO").SetValue(valor(QStringLiteral(
                "SELECT DESCRICAO FROM ZORVA_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :numero AND CODIGO_EMPRESA = :empresa"),
                {{QStringLiteral("numero"), numero}, {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}}));
            trancaTabelaPreco(true);
        } else {
            trancaTabelaPreco(false);
        }
    }
    if (campo("CODIGO_CONDICAO_PAGAMENTO").IsNull()) {
        db::Query condicoes(base(), QStringLiteral(
            "SELECT /*PRG #5122*/ CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO\n"
            "  FROM ZORVA_VEN.CONDICAO_PAGAMENTO CP, ZORVA_FIN.CONDICAO_SITUACAO CS, ZORVA_FIN.CLIENTE C\n"
            " WHERE CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
            "   AND CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE AND C.CODIGO_CLIENTE = :cliente"));
        condicoes.bind(QStringLiteral("cliente"), codigoCliente);
        condicoes.exec();
        QList<QVariantList> linhas;
        while (condicoes.next())
            linhas << QVariantList{condicoes.value(0), condicoes.value(1)};
        if (linhas.size() == 1) {
            campo("CODIGO_CONDICAO_PAGAMENTO").SetValue(linhas[0][0]);
            campo("DESCRICAO_CONDICAO_PAGAMENTO").SetValue(linhas[0][1]);
        }
    }
    if (campo("ID_ESPECIE_COBRANCA").IsNull()) {
        db::Query especies(base(), QStringLiteral(
            "SELECT /*PRG #5122*/ EC.ID_ESPECIE_COBRANCA, E.DESCRICAO, NVL(EC.PADRAO, 0)\n"
            "  FROM ZORVA_FIN.ESPECIE_COBRANCA_CLIENTE EC, ZORVA_FIN.ESPECIE_COBRANCA E\n"
            " WHERE E.CODIGO_ESPECIE = EC.ID_ESPECIE_COBRANCA AND EC.CODIGO_CLIENTE = :cliente"));
        especies.bind(QStringLiteral("cliente"), codigoCliente);
        especies.exec();
        QList<QVariantList> padroes;
        bool temPropria = false;
        while (especies.next()) {
            temPropria = true;
            if (especies.value(2).toInt() == 1)
                padroes << QVariantList{especies.value(0), especies.value(1)};
        }
        especie_pagamento_cliente = temPropria ? 1 : 0;
        if (padroes.size() == 1) {
            campo("ID_ESPECIE_COBRANCA").SetValue(padroes[0][0]);
            campo("DESCRICAO_ESPECIE_COBRANCA").SetValue(padroes[0][1]);
        }
    }
    publicaDigitacao();
    if (pnlSecao->isVisibleTo(this) && dbSecao->isEnabled())
        FocaDepois(dbSecao);
    else if (dbCategoria->isEnabled())
        FocaDepois(dbCategoria);
}

void TF_DevolucaoDigitacaoPedido::dbRepresentanteExit(QObject*)
{
    if (nuloOuZero(campo("CODIGO_ENTIDADE_REPRESENTANTE")) || !alterado() || sair)
        return;
    const QVariant entidade = campo("CODIGO_ENTIDADE_REPRESENTANTE").Value();
    if (vFiltro_digitacao_pedido == QLatin1String("E")) {
        const bool comEquipe = !campo("CODIGO_EQUIPE_VENDA").IsNull() && campo("CODIGO_EQUIPE_VENDA").AsString() != QLatin1String("0");
        db::Query membro(base(), QStringLiteral(
            "SELECT /*PRG #5122*/ R.CODIGO_REPRESENTANTE, E.FANTASIA\n"
            "  FROM ZORVA_FIN.REPRESENTANTE R, ZORVA_VEN.ENTIDADE E, ZORVA_VEN.EQUIPE_VENDA_MEMBRO M,\n"
            "       ZORVA_VEN.EQUIPE_VENDA_USUARIO U, ZORVA_VEN.EQUIPE_VENDA EV\n"
            " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
            "   AND U.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND U.USERNAME = USER\n"
            "   AND E.CODIGO_ENTIDADE = :entidade%1")
                                       .arg(comEquipe ? QStringLiteral(" AND EV.CODIGO_EQUIPE_VENDA = :equipe") : QString()));
        membro.bind(QStringLiteral("entidade"), entidade);
        if (comEquipe)
            membro.bind(QStringLiteral("equipe"), campo("CODIGO_EQUIPE_VENDA").Value());
        membro.exec();
        if (!membro.next()) {
            ui::MessageDlg(QStringLiteral("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !"),
                           ui::mtWarning, ui::mbOK);
            if (!vRepresentanteDigitando) {
                try {
                    FocaDepois(dbRepresentante);
                } catch (const std::exception&) {
                }
            }
            throw ui::Abort();
        }
        campo("CODIGO_REPRESENTANTE").SetValue(membro.value(0));
        campo("NOME_FANTASIA_REPRESENTANTE").SetValue(membro.value(1));
    } else if (vFiltro_digitacao_pedido == QLatin1String("R")) {
        db::Query agente(base(), QStringLiteral(
            "SELECT /*PRG #5122*/ R.CODIGO_REPRESENTANTE, E.FANTASIA FROM ZORVA_FIN.REPRESENTANTE R, ZORVA_VEN.ENTIDADE E\n"
            " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND E.CODIGO_ENTIDADE = :entidade"));
        agente.bind(QStringLiteral("entidade"), entidade);
        agente.exec();
        const bool achou = agente.next();
        campo("CODIGO_REPRESENTANTE").SetValue(achou ? agente.value(0) : QVariant());
        campo("NOME_FANTASIA_REPRESENTANTE").SetValue(achou ? agente.value(1) : QVariant());
    }
    campo("FORMA_PEDIDO").SetValue(valor(QStringLiteral(
        "SELECT /*PRG #5122*/ VENDA_PADRAO FROM ZORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :agente"),
        {{QStringLiteral("agente"), campo("CODIGO_REPRESENTANTE").Value()}}).toString());
    Visualiza_Descontos();
}

void TF_DevolucaoDigitacaoPedido::dbEquipeVendaExit(QObject*)
{
    if (campo("CODIGO_EQUIPE_VENDA").IsNull() || !alterado())
        return;
    db::Query equipe(base(), QStringLiteral(
        "SELECT /*PRG #5122*/ E.DESCRICAO, E.ID_EQUIPE_VENDA FROM ZORVA_VEN.EQUIPE_VENDA E, ZORVA_VEN.EQUIPE_VENDA_USUARIO U\n"
        " WHERE U.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA AND U.USERNAME = USER AND E.CODIGO_EQUIPE_VENDA = :codigo"));
    equipe.bind(QStringLiteral("codigo"), campo("CODIGO_EQUIPE_VENDA").Value());
    equipe.exec();
    const bool achou = equipe.next();
    campo("DESCRICAO_EQUIPE_VENDA").SetValue(achou ? equipe.value(0) : QVariant());
    campo("ID_EQUIPE_VENDA").SetValue(achou ? equipe.value(1) : QVariant());
}

void TF_DevolucaoDigitacaoPedido::dbRegiaoVendaExit(QObject*)
{
    const QVariant regiao = campo("SEQUENCIAL_REGIAO_VENDA").Value();
    const auto nome = [&](bool doUsuario) {
        return valor(QStringLiteral("SELECT /*PRG #5122*/ RV.NOME FROM ZORVA_FIN.REGIAO_VENDA RV WHERE RV.SEQUENCIAL_REGIAO_VENDA = :regiao")
                         + (doUsuario ? QStringLiteral(" AND EXISTS (SELECT 1 FROM ZORVA_FIN.REGIAO_USUARIO U\n"
                                                       " WHERE U.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA AND U.USUARIO = USER)")
                                      : QString()),
                     {{QStringLiteral("regiao"), regiao}});
    };
    if (visualizarPedidos() != 0) {
        campo("REGIAO_VENDA").SetValue(nome(false));
        return;
    }
    if (nuloOuZero(campo("SEQUENCIAL_REGIAO_VENDA"))) {
        campo("REGIAO_VENDA").Clear();
        return;
    }
    const QVariant doUsuario = nome(true);
    campo("REGIAO_VENDA").SetValue(doUsuario);
    if (doUsuario.isNull())
        FocaDepois(dbRegiaoVenda);
}

} // namespace zorva
