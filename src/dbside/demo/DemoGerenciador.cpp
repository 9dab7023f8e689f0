#include "DemoGerenciador.h"

#include "DemoCte.h"
#include "DemoRows.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

void loadGerenciadorDemoData(db::Connection& c)
{
    // The first closed CT-e in typing of the demo carrier that belongs to no trip.
    const QVariant cte = db::Query::scalar(
        c, QStringLiteral("SELECT MIN(ID_CTE) FROM ZORVA_FIS.CTE WHERE CODIGO_EMPRESA = 1 AND EMITENTE_ID_ENTIDADE = :emitente "
                          "AND SITUACAO = 'D' AND FECHADO = 1 AND ID_CTE_VIAGEM IS NULL AND ESPECIE = 'CTe'"),
        {{QStringLiteral("emitente"), kDemoEmitente}});
    insertRow(c, QStringLiteral("ZORVA_FIS.CTE_VIAGEM"),
              {{"ID_CTE_VIAGEM", kDemoViagemGerenciador}, {"ID_EMITENTE", kDemoEmitente}, {"SUBCONTRATACAO", 0}});
    insertRow(c, QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"),
              {{"ID_CTE_VIAGEM", kDemoViagemGerenciador}, {"ID_CTE", cte}, {"ID_CTE_VIAGEM_PEDIDO", 33500}});

    // A closed settlement of purchase order 33500 whose return invoice is the exit note of the
    // loading list's invoice in typing (1001).
    insertRow(c, QStringLiteral("ZORVA_PEC.ACERTO"),
              {{"ID_ACERTO", 33500}, {"CODIGO_EMPRESA", 1}, {"ID_ORDEM_COMPRA_GADO", kDemoOrdemCompraGerenciador},
               {"ENCERRADO", 1}, {"SEQ_NOTA_SAIDA_DEVOLUCAO", 1}});
}

} // namespace zorva::dbside
