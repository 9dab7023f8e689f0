// The CT-es of a trip leaving its invoicing, and the entry note of a freight letter:
// ZORVA_FIS.PKG_CTE.DESFATURAR_CTE, DESFATURAR_CTE_ROMANEIO and GERAR_NOTA_ENTRADA_CARTA_FRETE.
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

// desfaturar_cte(id_viagem, id_cte): the trip's orders that became the CT-e are free to be
// invoiced again and the CT-e no longer belongs to the trip. Only a CT-e in typing leaves its
// trip; any other state is an error.
void desfaturar(db::Connection& c, const QVariant& idViagem, const QVariant& idCte)
{
    const QVariant situacao =
        db::Query::scalar(c, QStringLiteral("SELECT NVL(SITUACAO, 'D') FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"), {{QStringLiteral("id"), idCte}});
    if (situacao.isNull())
        throw db::DbError(QStringLiteral("ORA-20001: CT-e %1 não encontrado.").arg(idCte.toString()));
    if (situacao.toString() != QLatin1String("D"))
        throw db::DbError(QStringLiteral("ORA-20002: Somente CT-e em digitação pode ter o faturamento desfeito."));
    db::Query::run(c,
                   QStringLiteral("UPDATE ZORVA_FIS.CTE_VIAGEM_PEDIDO SET ID_CTE = NULL WHERE ID_CTE = :id_cte "
                                  "AND (:id_viagem IS NULL OR ID_CTE_VIAGEM = :id_viagem)"),
                   {{QStringLiteral("id_cte"), idCte}, {QStringLiteral("id_viagem"), idViagem}});
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.CTE SET ID_CTE_VIAGEM = NULL WHERE ID_CTE = :id_cte"),
                   {{QStringLiteral("id_cte"), idCte}});
}

QVariant desfaturarCte(db::Connection& c, db::RoutineArgs& a)
{
    desfaturar(c, db::argument(a, 0), db::argument(a, 1));
    return {};
}

// desfaturar_cte_romaneio(0, id_cte): the same for a CT-e invoiced from a loading list.
QVariant desfaturarCteRomaneio(db::Connection& c, db::RoutineArgs& a)
{
    desfaturar(c, QVariant(), db::argument(a, 1));
    return {};
}

// gerar_nota_entrada_carta_frete(id_cte): each freight letter of the CT-e that has no entry note
// yet gets one, from the subcontractor, numbered as the letter, in the CT-e's company. The items
// and the books of the purchase are the purchasing side's, which this installation does not keep.
QVariant gerarNotaEntradaCartaFrete(db::Connection& c, db::RoutineArgs& a)
{
    db::Query::run(c,
                   QStringLiteral("INSERT INTO ZORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_FORNECEDOR, "
                                  "       CODIGO_EMPRESA, DATA_EMISSAO, USUARIO_CRIACAO, SEQUENCIAL_CARTA_FRETE) "
                                  "SELECT ZORVA_MAT.SQ_NOTA_ENTRADA.NEXTVAL, F.NUMERO_CARTA_FRETE, C.SUBCONTRATADO_ID_ENTIDADE, "
                                  "       C.CODIGO_EMPRESA, TRUNC(SYSDATE), USER, F.SEQUENCIAL_CARTA_FRETE "
                                  "  FROM ZORVA_FIS.CTE_CARTA_FRETE F JOIN ZORVA_FIS.CTE C ON C.ID_CTE = F.ID_CTE "
                                  " WHERE F.ID_CTE = :id_cte "
                                  "   AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.NOTA_ENTRADA N "
                                  "                    WHERE N.SEQUENCIAL_CARTA_FRETE = F.SEQUENCIAL_CARTA_FRETE)"),
                   {{QStringLiteral("id_cte"), db::argument(a, 0)}});
    return {};
}

} // namespace

void pkg_cte::registerInvoicingUndo(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_CTE.DESFATURAR_CTE", db::RoutineAccess::Writes, desfaturarCte);
    r.add("ZORVA_FIS.PKG_CTE.DESFATURAR_CTE_ROMANEIO", db::RoutineAccess::Writes, desfaturarCteRomaneio);
    r.add("ZORVA_FIS.PKG_CTE.GERAR_NOTA_ENTRADA_CARTA_FRETE", db::RoutineAccess::Writes, gerarNotaEntradaCartaFrete);
}

} // namespace zorva::dbside
