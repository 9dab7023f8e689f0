// ZORVA_FIS.PKG_CTE_PEDIDO: what the CT-e screens ask of freight orders.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

void registerPkgCtePedido(db::RoutineRegistry& r)
{
    // SALDO_PEDIDO_CTE(order): the order's value less what the CT-es of its trip orders took;
    // NULL for an order that does not exist.
    r.add("ZORVA_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE", [](db::Connection& c, db::RoutineArgs& a) {
        return db::Query::scalar(
            c,
            QStringLiteral("SELECT NVL(p.VALOR_PEDIDO, 0) - NVL((SELECT SUM(vp.VALOR_CTE_UTILIZADO)\n"
                           "                                       FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO vp\n"
                           "                                      WHERE vp.ID_CTE_PEDIDO = p.ID_CTE_PEDIDO), 0)\n"
                           "  FROM ZORVA_FIS.CTE_PEDIDO p\n"
                           " WHERE p.ID_CTE_PEDIDO = :PEDIDO"),
            {{QStringLiteral("PEDIDO"), db::argument(a, 0)}});
    });
}

} // namespace zorva::dbside
