// The database side of the settlement of receivable titles: who may use a settlement type and
// which bank accounts a type may credit (ZORVA_FIN.PKG_TIPO_BAIXA; the fine and interest a title
// owes at a date are PKG_TITULO_RECEBER's, with its other value routines). The title itself
// follows its settlement rows through the triggers of the settlement tables
// (RECEBIMENTO_*_TG_BAIXA_*).
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

void registerPkgTipoBaixa(db::RoutineRegistry& r)
{
    // (type): 1 when the session user has a row for the type in TIPO_BAIXA_USUARIO, else 0.
    r.add("ZORVA_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO", db::RoutineAccess::Reads, [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TIPO_BAIXA_USUARIO"
                                                       " WHERE CODIGO_TIPO_BAIXA = :p0 AND UPPER(USERNAME) = UPPER(USER)"),
                                     a);
    });
    // (type, account): 1 when the type may credit the account: it lists the account in
    // TIPO_BAIXA_CONTA_CORRENTE, or lists no account at all.
    r.add("ZORVA_FIN.PKG_TIPO_BAIXA.PERMISSAO_CONTA_CORRENTE", db::RoutineAccess::Reads,
          [](db::Connection& c, db::RoutineArgs& a) {
              return db::scalarOfArguments(c, QStringLiteral(
                                                  "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM ZORVA_FIN.TIPO_BAIXA_CONTA_CORRENTE WHERE CODIGO_TIPO_BAIXA = :p0)"
                                                  "              OR EXISTS (SELECT 1 FROM ZORVA_FIN.TIPO_BAIXA_CONTA_CORRENTE"
                                                  "                          WHERE CODIGO_TIPO_BAIXA = :p0 AND SEQUENCIAL_CONTA_CORRENTE = :p1)"
                                                  "            THEN 1 ELSE 0 END FROM DUAL"),
                                           a);
          });
    // (title): who owes the title, as the lists show it: the client's name.
    r.add("ZORVA_FIN.DESCRICAO_TITULO_RECEBER", db::RoutineAccess::Reads, [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral("SELECT C.RAZAO_SOCIAL FROM ZORVA_FIN.TITULO_RECEBER T"
                                                       " JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE"
                                                       " WHERE T.SEQUENCIAL_TITULO_RECEBER = :p0"),
                                     a);
    });
    // (agent): the agent's name, as the lists show it.
    r.add("ZORVA_FIN.DESCRICAO_REPRESENTANTE", db::RoutineAccess::Reads, [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral("SELECT RAZAO_SOCIAL FROM ZORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :p0"), a);
    });
    // (cheque): what is still to be received on the cheque.
    r.add("ZORVA_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO", db::RoutineAccess::Reads, [](db::Connection& c, db::RoutineArgs& a) {
        return db::scalarOfArguments(c, QStringLiteral("SELECT NVL(VALOR, 0) - NVL(VALOR_BAIXADO, 0) FROM ZORVA_FIN.CHEQUE_PRE"
                                                       " WHERE SEQUENCIAL_CHEQUE_PRE = :p0"),
                                     a);
    });
    // (cheque): cancels the settlement the cheque paid, whole: its settlement rows (whose triggers
    // reopen the titles), every cheque that paid them and the links between them.
    r.add("ZORVA_FIN.PKG_CHEQUE_PRE.EXCLUIR", db::RoutineAccess::Writes, [](db::Connection& c, db::RoutineArgs& a) {
        const QVariant cheque = db::argument(a, 0);
        const QString liquidacoes = QStringLiteral(
            "SELECT ID_RECEBIMENTO_TITULO_CHEQUE FROM ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE WHERE SEQUENCIAL_CHEQUE_PRE = :cheque");
        const QString cheques = QStringLiteral("SELECT SEQUENCIAL_CHEQUE_PRE FROM ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE"
                                               " WHERE ID_RECEBIMENTO_TITULO_CHEQUE IN (")
                                + liquidacoes + u')';
        const std::vector<std::pair<QString, QVariant>> p{{QStringLiteral("cheque"), cheque}};
        db::Query::run(c, QStringLiteral("DELETE FROM ZORVA_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :cheque"
                                         " OR SEQUENCIAL_CHEQUE_PRE IN (") + cheques + u')', p);
        db::Query::run(c, QStringLiteral("DELETE FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE WHERE ID_RECEBIMENTO_TITULO_CHEQUE IN (")
                              + liquidacoes + u')', p);
        db::Query::run(c, QStringLiteral("DELETE FROM ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE WHERE ID_RECEBIMENTO_TITULO_CHEQUE IN (")
                              + QStringLiteral("SELECT ID_RECEBIMENTO_TITULO_CHEQUE FROM ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE L2"
                                               " WHERE L2.SEQUENCIAL_CHEQUE_PRE = :cheque)"),
                       p);
        return QVariant();
    });
}

} // namespace zorva::dbside
