#pragma once
// The move of shipped boxes (ZORVA_VEN.ITEM_PEDIDO_LOTE) from the items of one sales order to the
// items of another, the engine of TF_ExportacaoProdutosExpedidos. Each order lives in the local
// database ("LOCAL") or in the master database ("REMOTO", its tables reached through the link
// MASTER); a box that crosses between them is copied and deleted under replication mode.
//
// A transfer within one database is one unit of work on the module's connection (a savepoint when
// the caller has a transaction open): every box moves, the items are recomputed and the control
// rows written, or nothing at all. A transfer between the two databases moves in steps that each
// write one database, recorded in the local ZORVA_VEN.TRANSFERENCIA_CAIXA_PENDENTE, so that a
// process that dies at any point leaves every box in exactly one database: the next transfer
// (or the load) completes or undoes what was left.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zorva::transferencia {

inline const QString kLocal = QStringLiteral("LOCAL");
inline const QString kRemoto = QStringLiteral("REMOTO");

// "" for the local tables, "@MASTER" for the master's.
QString sufixo(const QString& link);

// Where an order lives: "LOCAL" when the local database has it with a state `condicao` accepts
// (a condition on p.situacao), else "REMOTO" when the master has it, else empty. The client's
// name comes back in `cliente`.
QString localizarPedido(double pedido, const QString& condicao, QString* cliente = nullptr);

struct Pedido {
    QString comando;  // what the form names the transfer, for messages
    double origem = 0;
    double destino = 0;
    double itemDestino = 0; // 0: any item of the target order
    QString linkOrigem;
    QString linkDestino;
    bool recalculaOrigem = true; // outside the return and cancellation modes
    // The cancellation mode moves boxes back to the invoiced order: any state of the target
    // order is accepted then, as long as it still exists.
    bool destinoFaturado = false;
};

struct Resultado {
    int movidas = 0;
    // "Os seguintes produtos não estão cadastrados no pedido destino ..." when some box stayed.
    QString naoTransferidos;
};

// The installation setting ZORVA_BASE_MASTER names the master database's file: when set, the
// module's connection reaches it through the link MASTER (and what an interrupted transfer left
// is settled). A file that cannot be opened is told to the user, naming it; the orders of the
// master are then not found.
void anexarBaseMaster();

// Completes or undoes the transfers between the two databases that an interrupted process left
// behind (nothing without the master).
void concluirTransferenciasInterrompidas();
// Called after each commit of a transfer with its step (1 to 3): lets a test stop the process
// between the commits.
void definirAposConfirmar(std::function<void(int)> gancho);

// Moves the boxes with these keys (in this order) from `origem` to `destino`. The source
// items of the moved boxes end in key 1 of the key list, the target items in key 2.
Resultado transferirCaixas(const QVariantList& caixas, const Pedido& pedido);

// The first product row of the order is composed, or the order has a similar product: its boxes
// must be moved item by item. `link` is where the order lives.
bool pedidoComposto(double pedido, const QString& link);
bool pedidoSimilar(double pedido, const QString& link);

} // namespace zorva::transferencia
