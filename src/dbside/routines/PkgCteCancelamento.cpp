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

// The CT-e's receivable titles that are still open and received nothing are cancelled on the
// cancellation's date: settled with the first receiving settlement type of kind "N"
// (cancellation), whose settlement row settles the title; without such a type the title is
// closed as cancelled without one. A title that received anything is never touched.
void cancelaTitulos(db::Connection& c, const QVariant& id, const QVariant& data)
{
    const std::vector<std::pair<QString, QVariant>> chave{{QStringLiteral("id"), id}, {QStringLiteral("data"), data}};
    const QString abertos = QStringLiteral(
        "SELECT L.SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIS.CTE_TITULO_RECEBER L\n"
        "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = L.SEQUENCIAL_TITULO_RECEBER\n"
        " WHERE L.ID_CTE = :id AND T.DATA_BAIXA IS NULL AND T.DATA_LIQUIDACAO IS NULL\n"
        "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.RECEBIMENTO_FATURA R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)\n"
        "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.RECEBIMENTO_TITULO R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)\n"
        "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE R\n"
        "                    WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)");
    const QVariant tipo = db::Query::scalar(
        c, QStringLiteral("SELECT MIN(CODIGO_TIPO_BAIXA) FROM ZORVA_FIN.TIPO_BAIXA WHERE TIPO = 'N' AND RECEBER = 1"));
    if (tipo.isNull()) {
        db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET DATA_BAIXA = TRUNC(:data), DATA_LIQUIDACAO = TRUNC(:data),\n"
                                         "       USUARIO_BAIXA = USER WHERE SEQUENCIAL_TITULO_RECEBER IN (") + abertos + u')',
                       chave);
        return;
    }
    db::Query titulos(c, abertos);
    titulos.bind(QStringLiteral("id"), id);
    titulos.exec();
    QVariantList lista;
    while (titulos.next())
        lista << titulos.value(0);
    titulos = db::Query(c);
    for (const QVariant& titulo : lista)
        db::Query::run(c, QStringLiteral(
            "INSERT INTO ZORVA_FIN.RECEBIMENTO_FATURA (ID_RECEBIMENTO_FATURA, SEQUENCIAL_RECEBIMENTO_FATURA,\n"
            "       SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, VALOR, ACRESCIMO1, ACRESCIMO2,\n"
            "       DESCONTO1, DESCONTO2, CONTA_ACRESCIMO1, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, DATA,\n"
            "       DATA_RECEBIMENTO, USUARIO)\n"
            "SELECT ZORVA_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, ZORVA_FIN.SQ_RECEBIMENTO_FATURA.CURRVAL, :titulo, :tipo,\n"
            "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:titulo), ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:titulo),\n"
            "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:titulo), 0, 0, 0, 0, 0, 0, 0, 0, TRUNC(:data), TRUNC(:data), USER\n"
            "  FROM DUAL"),
                       {{QStringLiteral("titulo"), titulo}, {QStringLiteral("tipo"), tipo}, {QStringLiteral("data"), data}});
}

// cancelar_cte(id_cte, data_cancelamento, tipo): the CT-e keeps the cancellation date (a date
// already stored stays) and its open receivable titles are cancelled; tipo 'C' (cancelled) or
// 'G' (denied) is the reason. An unknown id is an error. The ledger reversals of the real
// package lie outside the module.
QVariant cancelarCte(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant id = db::argument(a, 0);
    const int changed = db::Query::run(
        c, QStringLiteral("UPDATE ZORVA_FIS.CTE SET DATA_CANCELAMENTO = NVL(DATA_CANCELAMENTO, :data) WHERE ID_CTE = :id"),
        {{QStringLiteral("data"), db::argument(a, 1)}, {QStringLiteral("id"), id}});
    if (changed == 0)
        throw db::DbError(QStringLiteral("ORA-20001: CT-e %1 não encontrado.").arg(id.toString()));
    cancelaTitulos(c, id, db::Query::scalar(c, QStringLiteral("SELECT DATA_CANCELAMENTO FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"),
                                            {{QStringLiteral("id"), id}}));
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
