#pragma once
// "Exportação dos Produtos Expedidos - Manual": the shipped quantity and weight of each item of
// an order written during a goods return, typed by hand when the boxes cannot be moved. Every
// row left is written at once; the quantity to invoice follows the shipped quantity.
#include "shell/C_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TNumEdit;

class TF_DevolucaoExportacaoProdutosManual : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_DevolucaoExportacaoProdutosManual(QWidget* owner = nullptr);
    ~TF_DevolucaoExportacaoProdutosManual() override;

    db::Dataset* Q_Item_Pedido;
    db::UpdateSql* Upd_Item;
    db::DataSource* DS_Item_Pedido;
    TNumEdit* EditPedido;
    ui::TSpeedButton* b_pedido;
    ui::TLabel* Label4;
    ui::TDBGrid* DBGrid1;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    void b_pedidoClick(QObject* Sender);
    void EditPedidoExit(QObject* Sender);
    void Q_Item_PedidoAfterOpen(db::Dataset& DataSet);
    void Q_Item_PedidoAfterInsert(db::Dataset& DataSet);
    void Q_Item_PedidoAfterPost(db::Dataset& DataSet);

private:
    void abreItens(const QVariant& pedido);
    void gravaPendente();
};

extern TF_DevolucaoExportacaoProdutosManual* F_DevolucaoExportacaoProdutosManual;

} // namespace zorva
