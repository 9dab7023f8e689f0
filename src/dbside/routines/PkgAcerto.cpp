// ZORVA_PEC.PKG_ACERTO: what the layouts ask of the cattle settlements.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

void registerPkgAcerto(db::RoutineRegistry& r)
{
    // NUMERO_MAPA_INCENTIVO_PRECOCE(company, settlement, 0): the number of the early slaughter
    // incentive map the settlement of that company entered; NULL when none.
    r.add("ZORVA_PEC.PKG_ACERTO.NUMERO_MAPA_INCENTIVO_PRECOCE", [](db::Connection& c, db::RoutineArgs& a) {
        return db::Query::scalar(c,
                                 QStringLiteral("SELECT NUMERO_MAPA_PRECOCE FROM ZORVA_PEC.ACERTO\n"
                                                " WHERE ID_ACERTO = :ACERTO AND CODIGO_EMPRESA = :EMPRESA"),
                                 {{QStringLiteral("EMPRESA"), db::argument(a, 0)}, {QStringLiteral("ACERTO"), db::argument(a, 1)}});
    });
}

} // namespace zorva::dbside
