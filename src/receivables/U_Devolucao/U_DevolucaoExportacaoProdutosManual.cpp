#include "U_DevolucaoExportacaoProdutosManual.h"

#include "shell/C_Global_Form5.h"
#include "shell/C_PesquisaGlobal2.h"
#include "shell/NumEdit.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

TF_DevolucaoExportacaoProdutosManual* F_DevolucaoExportacaoProdutosManual = nullptr;

namespace {

db::Connection& base()
{
    return *db::Connection::byName(QStringLiteral("Data_Base"));
}

// The orders written during this return, under key 0 of the key list.
const char* const kPedidosDaDevolucao =
    "SELECT P.NUMERO_PEDIDO \"Pedido\", P.DATA_EMISSAO \"Data Emissão\", C.RAZAO_SOCIAL \"Cliente\"\n"
    "  FROM ZORVA_VEN.PEDIDO P LEFT JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
    " WHERE P.NUMERO_PEDIDO IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 0)";

} // namespace

TF_DevolucaoExportacaoProdutosManual::TF_DevolucaoExportacaoProdutosManual(QWidget* owner)
    : TF_Single_Form(owner, QStringLiteral("F_DevolucaoExportacaoProdutosManual"))
{
    using D = TF_DevolucaoExportacaoProdutosManual;
    F_DevolucaoExportacaoProdutosManual = this;
    setCaption(QStringLiteral("Exportação dos Produtos Expedidos - Manual"));

    Q_Item_Pedido = new db::Dataset(this);
    Q_Item_Pedido->setObjectName(QStringLiteral("Q_Item_Pedido"));
    Q_Item_Pedido->SetDatabaseName(QStringLiteral("Data_Base"));
    // The shipped quantity is the one the box transfer keeps (QUANTIDADE_EXPEDIDA).
    Q_Item_Pedido->SQL.SetText(QStringLiteral(
        "SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO, I.SEQUENCIAL_ITEM_PEDIDO, I.QUANTIDADE_EXPEDIDA QUANTIDADE_EXPEDIDO,\n"
        "       I.QUANTIDADE_PESO, I.QUANTIDADE_FATURAR\n"
        "  FROM ZORVA_VEN.ITEM_PEDIDO I LEFT JOIN ZORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        " WHERE I.NUMERO_PEDIDO = :sequencial_pedido\n"
        " ORDER BY PR.CODIGO_PRODUTO"));
    Upd_Item = new db::UpdateSql(this);
    Upd_Item->setObjectName(QStringLiteral("Upd_Item"));
    Upd_Item->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDA = :QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO = :QUANTIDADE_PESO,\n"
        "  QUANTIDADE_FATURAR = :QUANTIDADE_EXPEDIDO\n"
        " WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"));
    Q_Item_Pedido->SetCachedUpdates(true);
    Q_Item_Pedido->SetUpdateObject(Upd_Item);
    Q_Item_Pedido->AfterOpen = [this](db::Dataset& ds) { Q_Item_PedidoAfterOpen(ds); };
    Q_Item_Pedido->AfterInsert = [this](db::Dataset& ds) { Q_Item_PedidoAfterInsert(ds); };
    Q_Item_Pedido->AfterPost = [this](db::Dataset& ds) { Q_Item_PedidoAfterPost(ds); };
    DS_Item_Pedido = new db::DataSource(this);
    DS_Item_Pedido->SetDataSet(Q_Item_Pedido);

    auto* topo = new QWidget(this);
    auto* linha = new QHBoxLayout(topo);
    linha->addWidget(new ui::TLabel(topo, QString(), QStringLiteral("Pedido")));
    EditPedido = new TNumEdit(topo, QStringLiteral("EditPedido"));
    EditPedido->setDecimals(0);
    EditPedido->OnExit = ui::handler(this, &D::EditPedidoExit);
    linha->addWidget(EditPedido);
    b_pedido = new ui::TSpeedButton(topo, QStringLiteral("b_pedido"), QStringLiteral("..."));
    b_pedido->setToolTip(QStringLiteral("Pesquisa assessores"));
    b_pedido->OnClick = ui::handler(this, &D::b_pedidoClick);
    linha->addWidget(b_pedido);
    Label4 = new ui::TLabel(topo, QStringLiteral("Label4"), QStringLiteral("-"));
    linha->addWidget(Label4);
    FormColumn(*this).addWidget(topo);

    DBGrid1 = new ui::TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Item_Pedido);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Código")).setReadOnly(true);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Produto")).setReadOnly(true);
    DBGrid1->AddColumn(QStringLiteral("QUANTIDADE_EXPEDIDO"), QStringLiteral("Quantidade"));
    DBGrid1->AddColumn(QStringLiteral("QUANTIDADE_PESO"), QStringLiteral("Peso"));
    FormColumn(*this).addWidget(DBGrid1, 1);

    OnShow = ui::handler(this, &D::FormShow);
    OnClose = [this](QObject* s, ui::TCloseAction& a) { FormClose(s, a); };
    abreItens(QVariant());
}

TF_DevolucaoExportacaoProdutosManual::~TF_DevolucaoExportacaoProdutosManual()
{
    if (F_DevolucaoExportacaoProdutosManual == this)
        F_DevolucaoExportacaoProdutosManual = nullptr;
}

void TF_DevolucaoExportacaoProdutosManual::abreItens(const QVariant& pedido)
{
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName(QStringLiteral("sequencial_pedido")).SetValue(pedido);
    Q_Item_Pedido->Open();
}

void TF_DevolucaoExportacaoProdutosManual::gravaPendente()
{
    if (db::IsEditState(Q_Item_Pedido->State()))
        Q_Item_Pedido->Post();
}

void TF_DevolucaoExportacaoProdutosManual::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    const QVariant primeiro = db::Query::scalar(base(), QString::fromUtf8(kPedidosDaDevolucao));
    if (primeiro.isNull()) {
        EditPedido->setValue(0);
        return;
    }
    EditPedido->setValue(primeiro.toDouble());
    EditPedidoExit(EditPedido);
}

void TF_DevolucaoExportacaoProdutosManual::FormClose(QObject*, ui::TCloseAction&)
{
    gravaPendente();
}

void TF_DevolucaoExportacaoProdutosManual::b_pedidoClick(QObject*)
{
    EditPedido->setFocus();
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    const QVariant escolhido = F_PesquisaGlobal2->Open(QString::fromUtf8(kPedidosDaDevolucao), 1, 1, 4, pgWordSearch);
    if (escolhido.isNull())
        return;
    EditPedido->setValue(escolhido.toDouble());
    EditPedidoExit(EditPedido);
}

void TF_DevolucaoExportacaoProdutosManual::EditPedidoExit(QObject*)
{
    gravaPendente();
    const qint64 pedido = qint64(EditPedido->Value());
    if (pedido == 0)
        return;
    db::Query cliente(base(), QStringLiteral(
        "SELECT C.RAZAO_SOCIAL FROM ZORVA_FIN.CLIENTE C, ZORVA_VEN.PEDIDO P\n"
        " WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE AND P.NUMERO_PEDIDO = :pedido"));
    cliente.bind(QStringLiteral("pedido"), pedido);
    cliente.exec();
    if (!cliente.next())
        return;
    Label4->setText(cliente.value(0).toString());
    abreItens(pedido);
}

void TF_DevolucaoExportacaoProdutosManual::Q_Item_PedidoAfterOpen(db::Dataset& ds)
{
    ds.FieldByName(QStringLiteral("QUANTIDADE_EXPEDIDO")).SetDisplayFormat(QStringLiteral(",0.00"));
    ds.FieldByName(QStringLiteral("QUANTIDADE_PESO")).SetDisplayFormat(QStringLiteral(",0.00"));
}

void TF_DevolucaoExportacaoProdutosManual::Q_Item_PedidoAfterInsert(db::Dataset& ds)
{
    // Items are not added here.
    ds.Cancel();
}

void TF_DevolucaoExportacaoProdutosManual::Q_Item_PedidoAfterPost(db::Dataset& ds)
{
    ds.ApplyUpdates();
    ds.CommitUpdates();
}

} // namespace zorva
