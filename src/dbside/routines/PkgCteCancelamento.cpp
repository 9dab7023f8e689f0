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
// on the title, every settlement counted (partial ones included); a title settled by an older
// routine, without settlement rows, counts as received whole.
QVariant valorRecebidoTodos(db::Connection& c, db::RoutineArgs& a)
{
    return db::Query::scalar(
        c,
        QStringLiteral("SELECT CASE WHEN S.TOTAL > 0 THEN S.TOTAL WHEN T.DATA_LIQUIDACAO IS NOT NULL THEN NVL(T.VALOR, 0) ELSE 0 END "
                       "  FROM ZORVA_FIN.TITULO_RECEBER T, "
                       "       (SELECT NVL(SUM(VALOR_BRUTO), 0) TOTAL FROM ("
                       "          SELECT VALOR_BRUTO FROM ZORVA_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = :seq"
                       "          UNION ALL SELECT VALOR_BRUTO FROM ZORVA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :seq"
                       "          UNION ALL SELECT VALOR_BRUTO FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE"
                       "                     WHERE SEQUENCIAL_TITULO_RECEBER = :seq)) S "
                       " WHERE T.SEQUENCIAL_TITULO_RECEBER = :seq"),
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
