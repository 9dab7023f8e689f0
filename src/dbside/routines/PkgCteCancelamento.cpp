// The database side of a CT-e cancellation: ZORVA_FIS.PKG_CTE.CANCELAR_CTE, the user setting of
// ZORVA.PKG_ZORVA that the cancellation block calls first, and the replication switches of
// ZORVA.PKG_RPL that the manager screen puts around its state changes.
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

// cancelar_cte(id_cte, data_cancelamento, tipo): the CT-e keeps the cancellation date (a date
// already stored stays); tipo 'C' (cancelled) or 'G' (denied) is the reason. An unknown id is an
// error. The ledger and title reversals of the real package lie outside the module.
QVariant cancelarCte(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant id = db::argument(a, 0);
    const int changed = db::Query::run(
        c, QStringLiteral("UPDATE ZORVA_FIS.CTE SET DATA_CANCELAMENTO = NVL(DATA_CANCELAMENTO, :data) WHERE ID_CTE = :id"),
        {{QStringLiteral("data"), db::argument(a, 1)}, {QStringLiteral("id"), id}});
    if (changed == 0)
        throw db::DbError(QStringLiteral("ORA-20001: CT-e %1 não encontrado.").arg(id.toString()));
    return {};
}

QVariant nada(db::Connection&, db::RoutineArgs&)
{
    return {};
}

} // namespace

void pkg_cte::registerCancellation(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_CTE.CANCELAR_CTE", db::RoutineAccess::Writes, cancelarCte);
    // The user the package's audit columns name: the session's own user in this database.
    r.add("ZORVA.PKG_ZORVA.SET_USUARIO", nada);
    // Replication of the row changes to the other sites: there is no other site here.
    r.add("ZORVA.PKG_RPL.ENABLE_REPLICATION_MODE", nada);
    r.add("ZORVA.PKG_RPL.DISABLE_REPLICATION_MODE", nada);
}

} // namespace zorva::dbside
