// ZORVA_VEN.PKG_DEVOLUCAO_PEDIDO: the registration of a goods return against the returned order
// and the instructions it gave; ZORVA_VEN.NOTAS_PEDIDO, the invoices of an order;
// ZORVA_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES, what a client's orders not yet invoiced hold back of
// its credit.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

using db::Query;

QVariant numeroOuNulo(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}

// INCLUI_DEVOLUCAO(pedido, nota, motivo, tipo, pedido_abatimento, OUT id): a new return of the
// order; the order must exist. The new id goes to the last argument.
QVariant incluiDevolucao(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant pedido = db::argument(a, 0);
    if (Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO WHERE NUMERO_PEDIDO = :p"),
                      {{QStringLiteral("p"), pedido}})
            .toInt()
        == 0)
        throw db::DbError(QStringLiteral("ORA-20001: Pedido %1 não encontrado.").arg(pedido.toString()));
    const QVariant id = Query::scalar(c, QStringLiteral("SELECT ZORVA_VEN.SQ_DEVOLUCAO_PEDIDO.NEXTVAL FROM DUAL"));
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_VEN.DEVOLUCAO_PEDIDO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA, "
        "CODIGO_MOTIVO_DEVOLUCAO, TIPO_DEVOLUCAO, SEQUENCIAL_PEDIDO_ABATIMENTO, USUARIO, DATA_DEVOLUCAO) "
        "VALUES (:id, :pedido, :nota, :motivo, :tipo, :abatimento, USER, TRUNC(SYSDATE))"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("pedido"), pedido},
         {QStringLiteral("nota"), numeroOuNulo(db::argument(a, 1))},
         {QStringLiteral("motivo"), db::argument(a, 2)},
         {QStringLiteral("tipo"), db::argument(a, 3)},
         {QStringLiteral("abatimento"), numeroOuNulo(db::argument(a, 4))}});
    if (a.size() > 5)
        a[5] = id;
    return {};
}

// ATUALIZA_PEDIDO(id, pedido, motivo, produto, tipo, desconto, quantidade, pedido_abatimento):
// records one returned product of the return and on the returned order's item of the product;
// the return must exist.
QVariant atualizaPedido(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant id = db::argument(a, 0);
    if (Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO = :id"),
                      {{QStringLiteral("id"), id}})
            .toInt()
        == 0)
        throw db::DbError(QStringLiteral("ORA-20002: Devolução %1 não encontrada.").arg(id.toString()));
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_VEN.DEVOLUCAO_PEDIDO_ITEM (ID_DEVOLUCAO_PEDIDO_ITEM, ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO, "
        "SEQUENCIAL_PRODUTO, CODIGO_MOTIVO_DEVOLUCAO, TIPO_DEVOLUCAO, DESCONTO, QUANTIDADE_DEVOLVIDA, "
        "SEQUENCIAL_PEDIDO_ABATIMENTO) VALUES (ZORVA_VEN.SQ_DEVOLUCAO_PEDIDO_ITEM.NEXTVAL, :id, :pedido, :produto, "
        ":motivo, :tipo, :desconto, :quantidade, :abatimento)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("pedido"), db::argument(a, 1)},
         {QStringLiteral("motivo"), db::argument(a, 2)},
         {QStringLiteral("produto"), db::argument(a, 3)},
         {QStringLiteral("tipo"), db::argument(a, 4)},
         {QStringLiteral("desconto"), db::argument(a, 5)},
         {QStringLiteral("quantidade"), db::argument(a, 6)},
         {QStringLiteral("abatimento"), numeroOuNulo(db::argument(a, 7))}});
    // The returned order's item of the product shows what came back of it.
    Query::run(c, QStringLiteral(
        "UPDATE ZORVA_VEN.ITEM_PEDIDO SET QUANTIDADE_DEVOLVIDA = NVL(QUANTIDADE_DEVOLVIDA, 0) + NVL(:quantidade, 0),\n"
        "       DESCONTO = :desconto, CODIGO_MOTIVO_DEVOLUCAO = :motivo, TIPO_DEVOLUCAO = :tipo\n"
        " WHERE NUMERO_PEDIDO = :pedido AND SEQUENCIAL_PRODUTO = :produto"),
        {{QStringLiteral("pedido"), db::argument(a, 1)},
         {QStringLiteral("motivo"), db::argument(a, 2)},
         {QStringLiteral("produto"), db::argument(a, 3)},
         {QStringLiteral("tipo"), db::argument(a, 4)},
         {QStringLiteral("desconto"), db::argument(a, 5)},
         {QStringLiteral("quantidade"), db::argument(a, 6)}});
    return {};
}

// RELACIONA_INSTRUCAO(id, instruction): the collection instruction was given for the return. An
// instruction given without a registered return (the instructions-only return) has none to join.
QVariant relacionaInstrucao(db::Connection& c, db::RoutineArgs& a)
{
    if (numeroOuNulo(db::argument(a, 0)).isNull())
        return {};
    Query::run(c, QStringLiteral("INSERT INTO ZORVA_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_INSTRUCAO_RECEBER)"
                                 " VALUES (:id, :instrucao)"),
               {{QStringLiteral("id"), db::argument(a, 0)}, {QStringLiteral("instrucao"), db::argument(a, 1)}});
    return {};
}

// NOTAS_PEDIDO(order): the numbers of the order's invoices, comma-separated, in number order.
QVariant notasPedido(db::Connection& c, db::RoutineArgs& a)
{
    Query q(c, QStringLiteral("SELECT NOTA_SAIDA FROM ZORVA_MAT.NOTA_SAIDA WHERE NUMERO_PEDIDO = :pedido ORDER BY NOTA_SAIDA"));
    q.bind(QStringLiteral("pedido"), db::argument(a, 0));
    q.exec();
    QStringList notas;
    while (q.next())
        notas << q.value(0).toString();
    return notas.isEmpty() ? QVariant() : QVariant(notas.join(QStringLiteral(", ")));
}

// PEDIDOS_PENDENTES(client, company, order): the order entry shows the client's credit less
// what its open orders will charge; the module relies only on a number, 0 for a client without
// open orders. Open orders are not valued here: 0.
QVariant pedidosPendentes(db::Connection&, db::RoutineArgs&)
{
    return QVariant(0.0);
}

} // namespace

void registerPkgDevolucaoPedido(db::RoutineRegistry& r)
{
    r.add("ZORVA_VEN.PKG_DEVOLUCAO_PEDIDO.INCLUI_DEVOLUCAO", db::RoutineAccess::Writes, incluiDevolucao,
          {db::ParamMode::In, db::ParamMode::In, db::ParamMode::In, db::ParamMode::In, db::ParamMode::In,
           db::ParamMode::Out});
    r.add("ZORVA_VEN.PKG_DEVOLUCAO_PEDIDO.ATUALIZA_PEDIDO", db::RoutineAccess::Writes, atualizaPedido);
    r.add("ZORVA_VEN.PKG_DEVOLUCAO_PEDIDO.RELACIONA_INSTRUCAO", db::RoutineAccess::Writes, relacionaInstrucao);
    r.add("ZORVA_VEN.NOTAS_PEDIDO", notasPedido);
    r.add("ZORVA_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES", pedidosPendentes);
}

} // namespace zorva::dbside
