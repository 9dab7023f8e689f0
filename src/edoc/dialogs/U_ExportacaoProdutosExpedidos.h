#pragma once
// "Exportação de Produtos Expedidos" (TF_ExportacaoProdutosExpedidos): moves shipped boxes
// between the items of two sales orders (TransferenciaCaixas.h does the move). Free use, the
// goods-return mode, and the cancellation mode the cancellation dialog drives: all boxes of the
// invoiced order to a destination order on show, and back again without showing (undo).
#include "shell/C_Form.h"
#include "shell/NumEdit.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_ExportacaoProdutosExpedidos : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_ExportacaoProdutosExpedidos(QWidget* owner = nullptr);

    double pedidoOrigemAntigo = 0;
    double pedidoDestinoAntigo = 0;
    double nSeqItemPedidoOrigem = 0;
    double nSeqItemPedidoDestino = 0;
    double nTodos = 0;
    QString link_PedidoOrigem;
    QString link_PedidoDestino;
    bool vSimilarComposicao = true;
    bool vDesfazerTransferenciaPedido = false;
    bool executandoDevolucao = false;
    bool executandoCancelamentoNFe = false;
    bool vFinalizadaTransferencia = false;

    ui::TPanel* pnlOrigem;
    ui::TPanel* pnlDestino;
    ui::TPanel* pnlBotoes;
    TNumEdit* nedtPedOrigem;
    TNumEdit* nedtPedDestino;
    ui::TSpeedButton* btnPsqPedOrigem;
    ui::TSpeedButton* btnPsqPedDestino;
    TNumEdit* Edt_ItemOrigem;
    TNumEdit* Edt_ItemDestino;
    ui::TSpeedButton* b_item_origem;
    ui::TSpeedButton* b_item_destino;
    ui::TLabel* lblPedidoOrigem;
    ui::TLabel* lblPedidoDestino;
    ui::TLabel* lb_ItemOrigem;
    ui::TLabel* Lb_ItemDestino;
    db::Dataset* Q_Origem;
    db::Dataset* Q_Destino;
    db::DataSource* DS_Origem;
    db::DataSource* DS_Destino;
    ui::TDBGrid* DBGridOrigem;
    ui::TDBGrid* DBGridDestino;
    ui::TSpeedButton* btnOrigemDestino;
    ui::TSpeedButton* btnOrigemDestinoTodos;
    ui::TSpeedButton* btnDestinoOrigem;
    ui::TSpeedButton* btnDestinoOrigemTodos;

    // Cancellation mode: the two orders, then (outside undo) the form shown modally.
    void SetarPedidoOrigemDestino(double AOrigem, double ADestino);
    // Moves every box of the destination order back to the origin without showing anything;
    // false when the origin must be worked item by item and the destination still has boxes.
    bool DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino);

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    void nedtPedOrigemExit(QObject* Sender);
    void nedtPedDestinoExit(QObject* Sender);
    void Edt_ItemOrigemExit(QObject* Sender);
    void Edt_ItemDestinoExit(QObject* Sender);
    void btnPsqPedOrigemClick(QObject* Sender);
    void btnPsqPedDestinoClick(QObject* Sender);
    void b_item_origemClick(QObject* Sender);
    void b_item_destinoClick(QObject* Sender);
    void btnOrigemDestinoClick(QObject* Sender);
    void btnOrigemDestinoTodosClick(QObject* Sender);
    void btnDestinoOrigemClick(QObject* Sender);
    void btnDestinoOrigemTodosClick(QObject* Sender);
    void atualizaBotoes();
    void transferirCaixas(ui::TDBGrid& origem, ui::TDBGrid& destino, double pedidoOrigem, double pedidoDestino,
                          double itemDestino, const QString& linkOrigem, const QString& linkDestino, bool todos);

private:
    // One side's item filter: `origem` tells the side.
    void filtrarItens(bool origem);
    void abrirCaixas(db::Dataset& caixas, double pedido, double produto, const QString& link);
};

extern TF_ExportacaoProdutosExpedidos* F_ExportacaoProdutosExpedidos;

} // namespace zorva
