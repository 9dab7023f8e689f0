// ZORVA_VEN.PKG_PEDIDO: what the card checkout of an order relies on: the amount the card
// pre-authorises, the margin it is taken with, and the e-mail that sends the client the link.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

// The order's items at their price, plus the order's pre-authorisation margin.
QVariant buscaValorPreAutorizacao(db::Connection& c, db::RoutineArgs& a)
{
    return db::Query::scalar(
        c,
        QStringLiteral("SELECT ROUND(SUM(NVL(i.valor_unitario, 0) * NVL(i.quantidade, 0))"
                       "             * (1 + NVL(MAX(p.percentual_pre_autorizacao), 0) / 100), 2)\n"
                       "  FROM ZORVA_VEN.PEDIDO p JOIN ZORVA_VEN.ITEM_PEDIDO i ON i.numero_pedido = p.numero_pedido\n"
                       " WHERE p.numero_pedido = :pedido"),
        {{QStringLiteral("pedido"), db::argument(a, 0)}});
}

// The order takes its company's margin.
QVariant atualizaPercPreAutorizacao(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant margem = db::Query::scalar(
        c,
        QStringLiteral("SELECT MAX(pr.percentual_pre_autorizacao) FROM ZORVA_VEN.PEDIDO p\n"
                       "  JOIN ZORVA_VEN.PARAMETROS pr ON pr.codigo_empresa = p.codigo_empresa\n"
                       " WHERE p.numero_pedido = :pedido"),
        {{QStringLiteral("pedido"), db::argument(a, 0)}});
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET percentual_pre_autorizacao = :margem WHERE numero_pedido = :pedido"),
                   {{QStringLiteral("margem"), margem}, {QStringLiteral("pedido"), db::argument(a, 0)}});
    return {};
}

// One queued e-mail to the order's client with the payment link.
QVariant inserirNotificacaoLinkPgto(db::Connection& c, db::RoutineArgs& a)
{
    db::Query::run(c,
                   QStringLiteral("INSERT INTO ZORVA.NOTIFICACAO (id_notificacao, data_criacao, usuario_criacao, tipo,"
                                  " destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa)\n"
                                  "SELECT ZORVA.SQ_NOTIFICACAO.NEXTVAL, SYSDATE, USER, 'E',"
                                  "       (SELECT MIN(e.email) FROM ZORVA_VEN.ENTIDADE_EMAIL e"
                                  "         WHERE e.id_entidade = p.id_entidade_cliente AND NVL(e.tipo_mail, 'FI') = 'FI'),"
                                  "       'Link de pagamento do pedido ' || TO_CHAR(p.numero_pedido), p.url_link, 0,"
                                  "       'PEDIDO', TO_CHAR(p.numero_pedido), p.codigo_empresa\n"
                                  "  FROM ZORVA_VEN.PEDIDO p\n"
                                  " WHERE p.numero_pedido = :pedido"),
                   {{QStringLiteral("pedido"), db::argument(a, 0)}});
    return {};
}

} // namespace

void registerPkgPedido(db::RoutineRegistry& r)
{
    r.add("ZORVA_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO", db::RoutineAccess::Reads, buscaValorPreAutorizacao);
    r.add("ZORVA_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", db::RoutineAccess::Writes, atualizaPercPreAutorizacao);
    r.add("ZORVA_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO", db::RoutineAccess::Writes, inserirNotificacaoLinkPgto);
}

} // namespace zorva::dbside
