#include "U_ExportacaoProdutosExpedidos.h"

#include "TransferenciaCaixas.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/C_PesquisaGlobal2.h"
#include "shell/C_Global_Form5.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

TF_ExportacaoProdutosExpedidos* F_ExportacaoProdutosExpedidos = nullptr;

namespace {

const char* const kSqlCaixas =
    "/*PRG #6174*/ SELECT '%2' tipo, l.id_item_pedido_lote, l.sequencial_item_pedido, l.numero_caixa, l.sequencial_produto,\n"
    "       SUBSTR(LPAD(pr.codigo_produto, 8, '0') || ' - ' || pr.descricao, 1, 250) produto,\n"
    "       l.peso, l.data_producao, l.quantidade, i.sequencial_produto produto_pedido, l.sequencial_produto produto_expedido,\n"
    "       CAST(NULL AS VARCHAR2(10)) codigo_SIF\n"
    "  FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1 l\n"
    "  JOIN ZORVA_VEN.ITEM_PEDIDO%1 i ON i.sequencial_item_pedido = l.sequencial_item_pedido\n"
    "  LEFT JOIN ZORVA_VEN.PRODUTO%1 pr ON pr.sequencial_produto = l.sequencial_produto\n"
    "  LEFT JOIN ZORVA_VEN.PRODUTO%1 pi ON pi.sequencial_produto = i.sequencial_produto\n"
    " WHERE i.numero_pedido = :sequencial_pedido\n"
    "   AND (:codigo_produto = 0 OR TO_NUMBER(pi.codigo_produto) = :codigo_produto)\n"
    " ORDER BY l.numero_caixa";

void erro(const QString& texto, QWidget* foco = nullptr)
{
    ui::MessageDlg(texto, ui::mtError, ui::mbOK);
    if (foco && foco->isVisible())
        foco->setFocus();
    throw ui::Abort();
}

ui::TSpeedButton* botao(QWidget* pai, const char* nome, const char* titulo, const char* dica = "")
{
    auto* b = new ui::TSpeedButton(pai, QString::fromLatin1(nome));
    b->setCaption(QString::fromUtf8(titulo));
    b->setToolTip(QString::fromUtf8(dica));
    return b;
}

} // namespace

TF_ExportacaoProdutosExpedidos::TF_ExportacaoProdutosExpedidos(QWidget* owner)
    : TF_Single_Form(owner, QStringLiteral("F_ExportacaoProdutosExpedidos"))
{
    setCaption(QStringLiteral("Exportação de Produtos Expedidos"));
    OnShow = ui::handler(this, &TF_ExportacaoProdutosExpedidos::FormShow);
    OnClose = [this](QObject* s, ui::TCloseAction& a) { FormClose(s, a); };

    auto lado = [this](const char* painel, TNumEdit*& pedido, ui::TSpeedButton*& psq, ui::TLabel*& lblPedido, TNumEdit*& item,
                       ui::TSpeedButton*& psqItem, ui::TLabel*& lblItem, const char* nPedido, const char* nPsq,
                       const char* nLbl, const char* nItem, const char* nPsqItem, const char* nLblItem) {
        auto* p = new ui::TPanel(this, QString::fromLatin1(painel));
        auto* g = new QGridLayout(p);
        pedido = new TNumEdit(p, QString::fromLatin1(nPedido));
        pedido->setDecimals(0);
        psq = botao(p, nPsq, "...");
        lblPedido = new ui::TLabel(p, QString::fromLatin1(nLbl), QStringLiteral("-"));
        item = new TNumEdit(p, QString::fromLatin1(nItem));
        item->setDecimals(0);
        psqItem = botao(p, nPsqItem, "...");
        lblItem = new ui::TLabel(p, QString::fromLatin1(nLblItem), QStringLiteral("<Todos>"));
        g->addWidget(new ui::TLabel(p, {}, QStringLiteral("Pedido")), 0, 0);
        g->addWidget(pedido, 0, 1);
        g->addWidget(psq, 0, 2);
        g->addWidget(lblPedido, 0, 3);
        g->addWidget(new ui::TLabel(p, {}, QStringLiteral("Item")), 1, 0);
        g->addWidget(item, 1, 1);
        g->addWidget(psqItem, 1, 2);
        g->addWidget(lblItem, 1, 3);
        g->setColumnStretch(3, 1);
        return p;
    };
    pnlOrigem = lado("pnlOrigem", nedtPedOrigem, btnPsqPedOrigem, lblPedidoOrigem, Edt_ItemOrigem, b_item_origem, lb_ItemOrigem,
                     "nedtPedOrigem", "btnPsqPedOrigem", "lblPedidoOrigem", "Edt_ItemOrigem", "b_item_origem", "lb_ItemOrigem");
    pnlDestino = lado("pnlDestino", nedtPedDestino, btnPsqPedDestino, lblPedidoDestino, Edt_ItemDestino, b_item_destino,
                      Lb_ItemDestino, "nedtPedDestino", "btnPsqPedDestino", "lblPedidoDestino", "Edt_ItemDestino",
                      "b_item_destino", "Lb_ItemDestino");

    auto grade = [this](const char* nome, db::Dataset*& caixas, db::DataSource*& fonte, const char* consulta) {
        caixas = new db::Dataset(this);
        caixas->setObjectName(QString::fromLatin1(consulta));
        caixas->SetDatabaseName(QStringLiteral("Data_Base"));
        fonte = new db::DataSource(this);
        fonte->SetDataSet(caixas);
        auto* g = new ui::TDBGrid(this, QString::fromLatin1(nome));
        g->setDataSource(fonte);
        g->setReadOnly(true);
        g->setRowSelect(true);
        g->setMultiSelect(true);
        g->AddColumn(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("Número Caixa"), 90);
        g->AddColumn(QStringLiteral("PRODUTO"), QStringLiteral("Produto"), 200);
        g->AddColumn(QStringLiteral("DATA_PRODUCAO"), QStringLiteral("Data Produção"), 90);
        g->AddColumn(QStringLiteral("PESO"), QStringLiteral("Peso"), 70);
        g->AddColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde"), 50);
        g->AddColumn(QStringLiteral("CODIGO_SIF"), QStringLiteral("SIF"), 50);
        g->AddColumn(QStringLiteral("ID_ITEM_PEDIDO_LOTE"), QStringLiteral("Seq Item Lote"), 80);
        db::Dataset::Chain(caixas->AfterOpen, [this](db::Dataset& d) {
            if (d.FindField(QStringLiteral("PESO")))
                d.FieldByName(QStringLiteral("PESO")).SetDisplayFormat(QStringLiteral("##,###,##0.0"));
            atualizaBotoes();
        });
        db::Dataset::Chain(caixas->AfterClose, [this](db::Dataset&) { atualizaBotoes(); });
        return g;
    };
    DBGridOrigem = grade("DBGridOrigem", Q_Origem, DS_Origem, "Q_Origem");
    DBGridDestino = grade("DBGridDestino", Q_Destino, DS_Destino, "Q_Destino");

    pnlBotoes = new ui::TPanel(this, QStringLiteral("pnlBotoes"));
    auto* b = new QVBoxLayout(pnlBotoes);
    btnOrigemDestino = botao(pnlBotoes, "btnOrigemDestino", ">", "Insere o registro selecionado");
    btnOrigemDestinoTodos = botao(pnlBotoes, "btnOrigemDestinoTodos", ">>", "Insere todos registros");
    btnDestinoOrigem = botao(pnlBotoes, "btnDestinoOrigem", "<", "Retorna o registro selecionado");
    btnDestinoOrigemTodos = botao(pnlBotoes, "btnDestinoOrigemTodos", "<<", "Retorna todos registros");
    for (auto* x : {btnOrigemDestino, btnOrigemDestinoTodos, btnDestinoOrigem, btnDestinoOrigemTodos})
        b->addWidget(x);
    b->addStretch(1);

    auto* corpo = new QWidget(this);
    auto* linha = new QHBoxLayout(corpo);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(pnlOrigem);
    esquerda->addWidget(DBGridOrigem, 1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(pnlDestino);
    direita->addWidget(DBGridDestino, 1);
    linha->addLayout(esquerda, 1);
    linha->addWidget(pnlBotoes);
    linha->addLayout(direita, 1);
    FormColumn(*this).addWidget(corpo, 1);
    resize(980, 520);

    nedtPedOrigem->OnExit = ui::handler(this, &TF_ExportacaoProdutosExpedidos::nedtPedOrigemExit);
    nedtPedDestino->OnExit = ui::handler(this, &TF_ExportacaoProdutosExpedidos::nedtPedDestinoExit);
    Edt_ItemOrigem->OnExit = ui::handler(this, &TF_ExportacaoProdutosExpedidos::Edt_ItemOrigemExit);
    Edt_ItemDestino->OnExit = ui::handler(this, &TF_ExportacaoProdutosExpedidos::Edt_ItemDestinoExit);
    btnPsqPedOrigem->OnClick = ui::handler(this, &TF_ExportacaoProdutosExpedidos::btnPsqPedOrigemClick);
    btnPsqPedDestino->OnClick = ui::handler(this, &TF_ExportacaoProdutosExpedidos::btnPsqPedDestinoClick);
    b_item_origem->OnClick = ui::handler(this, &TF_ExportacaoProdutosExpedidos::b_item_origemClick);
    b_item_destino->OnClick = ui::handler(this, &TF_ExportacaoProdutosExpedidos::b_item_destinoClick);
    btnOrigemDestino->OnClick = ui::handler(this, &TF_ExportacaoProdutosExpedidos::btnOrigemDestinoClick);
    btnOrigemDestinoTodos->OnClick = ui::handler(this, &TF_ExportacaoProdutosExpedidos::btnOrigemDestinoTodosClick);
    btnDestinoOrigem->OnClick = ui::handler(this, &TF_ExportacaoProdutosExpedidos::btnDestinoOrigemClick);
    btnDestinoOrigemTodos->OnClick = ui::handler(this, &TF_ExportacaoProdutosExpedidos::btnDestinoOrigemTodosClick);
    auto f3 = [](ui::TSpeedButton* alvo) {
        return [alvo](QObject*, int& k, Qt::KeyboardModifiers) {
            if (k == Qt::Key_F3 && alvo->isEnabled())
                alvo->Click();
        };
    };
    nedtPedOrigem->OnKeyDown = f3(btnPsqPedOrigem);
    nedtPedDestino->OnKeyDown = f3(btnPsqPedDestino);
    Edt_ItemOrigem->OnKeyDown = f3(b_item_origem);
    Edt_ItemDestino->OnKeyDown = f3(b_item_destino);
    atualizaBotoes();
}

void TF_ExportacaoProdutosExpedidos::atualizaBotoes()
{
    if (!btnOrigemDestino)
        return;
    const bool origem = Q_Origem->Active() && !Q_Origem->IsEmpty();
    const bool destino = Q_Destino->Active() && !Q_Destino->IsEmpty();
    btnOrigemDestino->setEnabled(origem && Q_Destino->Active());
    btnOrigemDestinoTodos->setEnabled(origem && Q_Destino->Active());
    btnDestinoOrigem->setEnabled(destino && Q_Origem->Active());
    btnDestinoOrigemTodos->setEnabled(destino && Q_Origem->Active());
}

void TF_ExportacaoProdutosExpedidos::abrirCaixas(db::Dataset& caixas, double pedido, double produto, const QString& link)
{
    caixas.Close();
    caixas.SQL.SetText(QString::fromUtf8(kSqlCaixas).arg(transferencia::sufixo(link), link));
    caixas.ParamByName(QStringLiteral("sequencial_pedido")).SetValue(pedido);
    caixas.ParamByName(QStringLiteral("codigo_produto")).SetValue(produto);
    caixas.Open();
}

void TF_ExportacaoProdutosExpedidos::nedtPedOrigemExit(QObject*)
{
    const double pedido = nedtPedOrigem->Value();
    if (pedido == 0) {
        lblPedidoOrigem->setCaption(QStringLiteral("-"));
        return;
    }
    if (pedido == pedidoOrigemAntigo)
        return;
    Q_Origem->Close();
    link_PedidoOrigem.clear();
    QString cliente;
    // A goods return moves the boxes of the invoiced order it gives back.
    link_PedidoOrigem = transferencia::localizarPedido(
        pedido, executandoCancelamentoNFe || executandoDevolucao ? QStringLiteral("1 = 1") : QStringLiteral("NVL(p.situacao, 'A') <> 'F'"),
        &cliente);
    if (link_PedidoOrigem.isEmpty()) {
        lblPedidoOrigem->setCaption(QString());
        erro(QStringLiteral("Pedido Inexistente ou já Faturado!"), nedtPedOrigem);
    }
    lblPedidoOrigem->setCaption(cliente);
    pedidoOrigemAntigo = pedido;
}

void TF_ExportacaoProdutosExpedidos::nedtPedDestinoExit(QObject*)
{
    const double pedido = nedtPedDestino->Value();
    if (pedido == 0) {
        lblPedidoDestino->setCaption(QStringLiteral("-"));
    } else if (pedido != pedidoDestinoAntigo) {
        Q_Destino->Close();
        link_PedidoDestino.clear();
        QString cliente;
        link_PedidoDestino =
            transferencia::localizarPedido(pedido, QStringLiteral("NVL(p.situacao, 'A') NOT IN ('F', 'C')"), &cliente);
        if (link_PedidoDestino.isEmpty()) {
            lblPedidoDestino->setCaption(QString());
            erro(QStringLiteral("Pedido Inexistente, Cancelado ou já Faturado!"), nedtPedDestino);
        }
        lblPedidoDestino->setCaption(cliente);
    }
    if (pedido == nedtPedOrigem->Value())
        erro(QStringLiteral("Pedido de Origem e Destino iguais, verifique!"), nedtPedDestino);
    pedidoDestinoAntigo = pedido;
}

void TF_ExportacaoProdutosExpedidos::Edt_ItemOrigemExit(QObject*)
{
    filtrarItens(true);
}

void TF_ExportacaoProdutosExpedidos::Edt_ItemDestinoExit(QObject*)
{
    filtrarItens(false);
}

void TF_ExportacaoProdutosExpedidos::filtrarItens(bool origem)
{
    TNumEdit* campoPedido = origem ? nedtPedOrigem : nedtPedDestino;
    TNumEdit* campoItem = origem ? Edt_ItemOrigem : Edt_ItemDestino;
    ui::TLabel* rotulo = origem ? lb_ItemOrigem : Lb_ItemDestino;
    double& item = origem ? nSeqItemPedidoOrigem : nSeqItemPedidoDestino;
    QString& link = origem ? link_PedidoOrigem : link_PedidoDestino;
    const double pedido = campoPedido->Value();
    if (pedido == 0)
        return;
    const double produto = campoItem->Value();
    for (const QString& onde : {transferencia::kLocal, transferencia::kRemoto}) {
        if (onde == transferencia::kRemoto && !BaseDados().hasLink(QStringLiteral("MASTER")))
            break;
        // The destination side counts an order without items as found.
        db::Query q(BaseDados(),
                    QStringLiteral("/*PRG #6174*/ SELECT i.sequencial_item_pedido, pr.descricao FROM ZORVA_VEN.PEDIDO%1 p\n"
                                   "  %2 JOIN ZORVA_VEN.ITEM_PEDIDO%1 i ON i.numero_pedido = p.numero_pedido\n"
                                   "  %2 JOIN ZORVA_VEN.PRODUTO%1 pr ON pr.sequencial_produto = i.sequencial_produto\n"
                                   " WHERE p.numero_pedido = :pedido AND (:produto = 0 OR TO_NUMBER(pr.codigo_produto) = :produto)\n"
                                   " ORDER BY i.sequencial_item_pedido")
                        .arg(transferencia::sufixo(onde), origem ? QStringLiteral("INNER") : QStringLiteral("LEFT")));
        q.bind(QStringLiteral("pedido"), pedido);
        q.bind(QStringLiteral("produto"), produto);
        q.exec();
        if (!q.next())
            continue;
        if (produto != 0) {
            rotulo->setCaption(q.value(1).toString());
            item = q.value(0).toDouble();
        } else {
            if (origem && transferencia::pedidoComposto(pedido, onde)) {
                rotulo->setCaption(QString());
                erro(QStringLiteral("O Pedido Origem possui itens com produto composto! É necessário transferir item a item!"),
                     campoItem);
            }
            if (origem && transferencia::pedidoSimilar(pedido, onde)) {
                rotulo->setCaption(QString());
                erro(QStringLiteral("O Pedido Origem possui itens com produto similar! É necessário transferir item a item!"),
                     campoItem);
            }
            rotulo->setCaption(QStringLiteral("<Todos>"));
            item = 0;
        }
        link = onde;
        abrirCaixas(origem ? *Q_Origem : *Q_Destino, pedido, produto, onde);
        if (origem && isVisible() && nedtPedDestino->isEnabled())
            nedtPedDestino->setFocus();
        return;
    }
    rotulo->setCaption(QString());
    erro(QStringLiteral("Item Pedido inexistente!"), campoItem);
}

void TF_ExportacaoProdutosExpedidos::btnPsqPedOrigemClick(QObject*)
{
    const QString filtro = executandoCancelamentoNFe ? QString() : QStringLiteral(" WHERE NVL(p.situacao, 'A') <> 'F'");
    const QVariant v = F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT p.numero_pedido \"Pedido\", p.numero_pedido \"Nr. Pedido\", p.data_emissao \"Data Emissão\", "
                       "en.nome \"Cliente\" FROM ZORVA_VEN.PEDIDO p LEFT JOIN ZORVA_FIN.CLIENTE cl ON cl.codigo_cliente = "
                       "p.codigo_cliente LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.id_entidade = cl.id_entidade")
            + filtro,
        1, 1, 4, pgWordSearch);
    if (v.isNull())
        return;
    nedtPedOrigem->setValue(v.toDouble());
    nedtPedOrigemExit(nedtPedOrigem);
}

void TF_ExportacaoProdutosExpedidos::btnPsqPedDestinoClick(QObject*)
{
    const QVariant v = F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT p.numero_pedido \"Pedido\", p.data_emissao \"Data Emissão\", en.nome \"Cliente\" "
                       "FROM ZORVA_VEN.PEDIDO p LEFT JOIN ZORVA_FIN.CLIENTE cl ON cl.codigo_cliente = p.codigo_cliente "
                       "LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.id_entidade = cl.id_entidade WHERE NVL(p.situacao, 'A') <> 'F'"),
        1, 1, 4, pgWordSearch);
    if (v.isNull())
        return;
    nedtPedDestino->setValue(v.toDouble());
    nedtPedDestinoExit(nedtPedDestino);
}

void TF_ExportacaoProdutosExpedidos::b_item_origemClick(QObject*)
{
    // The order is a number typed in a numeric box: it goes in as digits.
    const QVariant v = F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT pr.codigo_produto \"Produto\", pr.descricao \"Descrição\" FROM ZORVA_VEN.ITEM_PEDIDO i "
                       "JOIN ZORVA_VEN.PRODUTO pr ON pr.sequencial_produto = i.sequencial_produto WHERE i.numero_pedido = ")
            + QString::number(qint64(nedtPedOrigem->Value())),
        1, 1, 4, pgWordSearch);
    if (!v.isNull())
        Edt_ItemOrigem->setValue(v.toDouble());
    Edt_ItemOrigemExit(Edt_ItemOrigem);
}

void TF_ExportacaoProdutosExpedidos::b_item_destinoClick(QObject*)
{
    const QVariant v = F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT pr.codigo_produto \"Produto\", pr.descricao \"Descrição\" FROM ZORVA_VEN.ITEM_PEDIDO i "
                       "JOIN ZORVA_VEN.PRODUTO pr ON pr.sequencial_produto = i.sequencial_produto WHERE i.numero_pedido = ")
            + QString::number(qint64(nedtPedDestino->Value())),
        1, 1, 4, pgWordSearch);
    if (!v.isNull())
        Edt_ItemDestino->setValue(v.toDouble());
    Edt_ItemDestinoExit(Edt_ItemDestino);
}

void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoClick(QObject*)
{
    nTodos = 0;
    transferirCaixas(*DBGridOrigem, *DBGridDestino, nedtPedOrigem->Value(), nedtPedDestino->Value(), nSeqItemPedidoDestino,
                     link_PedidoOrigem, link_PedidoDestino, false);
}

void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoTodosClick(QObject*)
{
    nTodos = 1;
    transferirCaixas(*DBGridOrigem, *DBGridDestino, nedtPedOrigem->Value(), nedtPedDestino->Value(), nSeqItemPedidoDestino,
                     link_PedidoOrigem, link_PedidoDestino, true);
}

void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemClick(QObject*)
{
    nTodos = 0;
    transferirCaixas(*DBGridDestino, *DBGridOrigem, nedtPedDestino->Value(), nedtPedOrigem->Value(), nSeqItemPedidoOrigem,
                     link_PedidoDestino, link_PedidoOrigem, false);
}

void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemTodosClick(QObject*)
{
    nTodos = 2;
    transferirCaixas(*DBGridDestino, *DBGridOrigem, nedtPedDestino->Value(), nedtPedOrigem->Value(), nSeqItemPedidoOrigem,
                     link_PedidoDestino, link_PedidoOrigem, true);
}

void TF_ExportacaoProdutosExpedidos::transferirCaixas(ui::TDBGrid& origem, ui::TDBGrid&, double pedidoOrigem,
                                                      double pedidoDestino, double itemDestino, const QString& linkOrigem,
                                                      const QString& linkDestino, bool todos)
{
    if (!todos || !executandoCancelamentoNFe) {
        const QString pergunta = todos ? QStringLiteral("Deseja transferir todas caixas e atualizar as quantidades dos itens de "
                                                        "pedido origem/destino ?")
                                       : QStringLiteral("Deseja transferir as caixas selecionadas e atualizar as quantidades dos "
                                                        "itens de pedido origem/destino ?");
        if (ui::MessageBox(pergunta, QStringLiteral(".:: Confirmação ::."), ui::mbYesNo, ui::mtConfirmation) != ui::mrYes)
            return;
    }
    db::Dataset& caixas = *origem.DataSource()->DataSet();
    if (!caixas.Active() || caixas.IsEmpty()) {
        if (vDesfazerTransferenciaPedido)
            return;
        erro(QStringLiteral("Nenhum Registro encontrado para transferir !"));
    }
    if (nSeqItemPedidoOrigem != 0 && nSeqItemPedidoDestino == 0)
        erro(QStringLiteral("Selecione o item de destino!"));
    QVariantList chaves;
    if (todos) {
        for (caixas.First(); !caixas.Eof(); caixas.Next())
            chaves << caixas.FieldByName(QStringLiteral("id_item_pedido_lote")).Value();
    } else {
        chaves = origem.SelectedKeys(QStringLiteral("ID_ITEM_PEDIDO_LOTE"));
    }
    if (chaves.isEmpty())
        erro(QStringLiteral("Selecione a(s) etiqueta(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !"));
    if (pedidoOrigem == 0)
        erro(QStringLiteral("É necessário selecionar o pedido onde se encontram as etiquetas !"));
    if (pedidoDestino == 0)
        erro(QStringLiteral("É necessário selecionar o pedido para onde serão movidas as etiquetas !"));
    if (!executandoDevolucao && !executandoCancelamentoNFe
        && db::Query::scalar(BaseDados(), QStringLiteral("/*PRG #6174*/ SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO "
                                                         "WHERE numero_pedido = :p AND situacao = 'F'"),
                             {{QStringLiteral("p"), pedidoOrigem}})
                   .toInt()
               > 0)
        erro(QStringLiteral("Não é permitido exportar caixas de Pedidos já Faturados!"));
    transferencia::Pedido pedido;
    pedido.origem = pedidoOrigem;
    pedido.destino = pedidoDestino;
    pedido.itemDestino = itemDestino;
    pedido.linkOrigem = linkOrigem;
    pedido.linkDestino = linkDestino;
    pedido.recalculaOrigem = !executandoDevolucao && !executandoCancelamentoNFe;
    pedido.destinoFaturado = executandoCancelamentoNFe;
    transferencia::Resultado r;
    try {
        r = transferencia::transferirCaixas(chaves, pedido);
    } catch (...) {
        Q_Origem->Close();
        Q_Origem->Open();
        Q_Destino->Close();
        Q_Destino->Open();
        throw;
    }
    Q_Origem->Close();
    Q_Origem->Open();
    Q_Destino->Close();
    Q_Destino->Open();
    if (!r.naoTransferidos.isEmpty())
        ui::MessageDlg(r.naoTransferidos, ui::mtInformation, ui::mbOK);
}

void TF_ExportacaoProdutosExpedidos::FormShow(QObject*)
{
    for (auto* b : {btnOrigemDestino, btnOrigemDestinoTodos, btnDestinoOrigem, btnDestinoOrigemTodos})
        b->setEnabled(false);
    if (nedtPedOrigem->Value() != 0) {
        nedtPedOrigemExit(nedtPedOrigem);
        nedtPedOrigem->setEnabled(false);
    }
    if (nedtPedDestino->Value() != 0) {
        nedtPedDestinoExit(nedtPedDestino);
        nedtPedDestino->setEnabled(false);
    }
    if (!executandoCancelamentoNFe || vDesfazerTransferenciaPedido)
        return;
    if (!vSimilarComposicao) {
        filtrarItens(true);
        btnOrigemDestinoTodos->setEnabled(true);
        if (Q_Origem->Active() && !Q_Origem->IsEmpty()) {
            filtrarItens(false);
            btnOrigemDestinoTodos->Click();
        }
        filtrarItens(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino, pnlOrigem,
                                                      pnlDestino, pnlBotoes, btnDestinoOrigemTodos, btnDestinoOrigem,
                                                      btnOrigemDestinoTodos, b_item_origem, b_item_destino})
        w->setEnabled(vSimilarComposicao);
    btnPsqPedOrigem->setEnabled(false);
    btnPsqPedDestino->setEnabled(false);
}

void TF_ExportacaoProdutosExpedidos::FormClose(QObject*, ui::TCloseAction&)
{
    vFinalizadaTransferencia = false;
    if (!executandoCancelamentoNFe || nedtPedOrigem->Value() == 0)
        return;
    const double pedido = nedtPedOrigem->Value();
    vFinalizadaTransferencia = db::Query::scalar(BaseDados(),
                                                 QStringLiteral("/*PRG #6174*/ SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE")
                                                     + transferencia::sufixo(link_PedidoOrigem)
                                                     + QStringLiteral(" l JOIN ZORVA_VEN.ITEM_PEDIDO")
                                                     + transferencia::sufixo(link_PedidoOrigem)
                                                     + QStringLiteral(" i ON i.sequencial_item_pedido = l.sequencial_item_pedido "
                                                                      "WHERE i.numero_pedido = :p"),
                                                 {{QStringLiteral("p"), pedido}})
                                   .toInt()
                               == 0;
}

void TF_ExportacaoProdutosExpedidos::SetarPedidoOrigemDestino(double AOrigem, double ADestino)
{
    if (AOrigem == 0 || ADestino == 0)
        return;
    executandoCancelamentoNFe = true;
    vSimilarComposicao = false;
    nedtPedOrigem->setValue(AOrigem);
    nedtPedDestino->setValue(ADestino);
    Edt_ItemOrigem->setValue(0);
    Edt_ItemDestino->setValue(0);
    const QString link = transferencia::localizarPedido(AOrigem, QStringLiteral("1 = 1"));
    const QString onde = link.isEmpty() ? transferencia::kLocal : link;
    vSimilarComposicao = transferencia::pedidoComposto(AOrigem, onde) || transferencia::pedidoSimilar(AOrigem, onde);
    if (!vDesfazerTransferenciaPedido)
        ShowModal();
}

bool TF_ExportacaoProdutosExpedidos::DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino)
{
    if (AOrigem == 0 || ADestino == 0)
        return true;
    vDesfazerTransferenciaPedido = true;
    executandoCancelamentoNFe = true;
    SetarPedidoOrigemDestino(AOrigem, ADestino);
    for (QWidget* w : std::initializer_list<QWidget*>{nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino})
        w->setEnabled(true);
    pedidoOrigemAntigo = 0;
    pedidoDestinoAntigo = 0;
    FormShow(this);
    if (vSimilarComposicao) {
        const QString link = link_PedidoDestino.isEmpty() ? transferencia::kLocal : link_PedidoDestino;
        const bool temCaixas =
            db::Query::scalar(BaseDados(),
                              QStringLiteral("/*PRG #6174*/ SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1 l JOIN "
                                             "ZORVA_VEN.ITEM_PEDIDO%1 i ON i.sequencial_item_pedido = l.sequencial_item_pedido "
                                             "WHERE i.numero_pedido = :p")
                                  .arg(transferencia::sufixo(link)),
                              {{QStringLiteral("p"), ADestino}})
                .toInt()
            > 0;
        if (temCaixas) {
            ui::MessageDlg(QStringLiteral("Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra "
                                          "serem transferidos para o Pedido de Destino! Por favor, clique novamente em "
                                          "\"Transferência Expedição\" de todos os Pedidos de Destino"),
                           ui::mtError, ui::mbOK);
            return false;
        }
        return true;
    }
    filtrarItens(true);
    filtrarItens(false);
    btnDestinoOrigemTodosClick(btnDestinoOrigemTodos);
    return true;
}

} // namespace zorva
