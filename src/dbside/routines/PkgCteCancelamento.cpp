// The database side of a CT-e cancellation: ZORVA_FIS.PKG_CTE.CANCELAR_CTE, the user setting of
// ZORVA.PKG_ZORVA that the cancellation block calls first, the replication switches of
// ZORVA.PKG_RPL that the manager screen puts around its state changes, and the amount received on
// a receivable title (ZORVA_FIN.PKG_TITULO_RECEBER), which stops a cancellation.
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

// zorva_fin.pkg_titulo_receber.valor_recebido_todos(sequencial_titulo_receber): what was received
// on the title, every settlement counted; here a title is received whole once it is settled.
QVariant valorRecebidoTodos(db::Connection& c, db::RoutineArgs& a)
{
    return db::Query::scalar(c,
                             QStringLiteral("SELECT NVL(SUM(CASE WHEN DATA_LIQUIDACAO IS NULL THEN 0 ELSE NVL(VALOR, 0) END), 0) "
                                            "FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :seq"),
                             {{QStringLiteral("seq"), db::argument(a, 0)}});
}

QVariant nada(db::Connection&, db::RoutineArgs&)
{
    return {};
}

} // namespace

void pkg_cte::registerCancellation(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_CTE.CANCELAR_CTE", db::RoutineAccess::Writes, cancelarCte);
    // Replication of the row changes to the other sites: there is no other site here.
    r.add("ZORVA.PKG_RPL.ENABLE_REPLICATION_MODE", nada);
    r.add("ZORVA.PKG_RPL.DISABLE_REPLICATION_MODE", nada);
    r.add("ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO_TODOS", valorRecebidoTodos);
}

} // namespace zorva::dbside
