// ZORVA_FRO.PKG_EQUIPAMENTO: what the layouts ask of the fleet's equipment.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

void registerPkgEquipamento(db::RoutineRegistry& r)
{
    // UF_PLACA(plate): the state of the equipment with that plate (compared without "-", blanks
    // and case); NULL when the fleet has none.
    r.add("ZORVA_FRO.PKG_EQUIPAMENTO.UF_PLACA", [](db::Connection& c, db::RoutineArgs& a) {
        return db::Query::scalar(
            c,
            QStringLiteral("SELECT MAX(UF) FROM ZORVA_FRO.EQUIPAMENTO\n"
                           " WHERE UPPER(REPLACE(REPLACE(NUMERO_PLACA, '-', ''), ' ', ''))\n"
                           "     = UPPER(REPLACE(REPLACE(:PLACA, '-', ''), ' ', ''))"),
            {{QStringLiteral("PLACA"), db::argument(a, 0)}});
    });
}

} // namespace zorva::dbside
