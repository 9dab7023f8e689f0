#include "DemoImportacaoCte.h"

#include "DemoRows.h"

namespace zorva::dbside {

void loadImportacaoCteDemoData(db::Connection& c)
{
    insertRow(c, QStringLiteral("ZORVA_FIN.CIDADE"), {{"ID_CIDADE", 8}, {"CODIGO", 8}, {"DESCRICAO", "SAO FRANCISCO DO SUL"},
                                                     {"UF", "SC"}, {"CODIGO_MUNICIPIO_IBGE", 4216602}});
    for (const auto& [cep, cidade] : {std::pair{"89809-000", 1}, {"89801-970", 1}, {"89802-000", 1}, {"89240-000", 8},
                                      {"01301-100", 7}})
        insertRow(c, QStringLiteral("ZORVA_FIN.CEP"),
                  {{"CEP", cep}, {"LOGRADOURO", "CENTRO"}, {"CODIGO_CIDADE", cidade}, {"BAIRRO", "CENTRO"}});
    insertRow(c, QStringLiteral("ZORVA_FIS.CTE_VIAGEM"), {{"ID_CTE_VIAGEM", kDemoViagemImportacao}, {"ID_EMITENTE", 100},
                                                          {"SITUACAO", "P"}});
    // A freight order of the cooperative with a balance, already on the trip.
    insertRow(c, QStringLiteral("ZORVA_FIS.CTE_PEDIDO"), {{"ID_CTE_PEDIDO", kDemoPedidoImportacao}, {"ID_REMETENTE", 200},
                                                          {"SITUACAO", "P"}, {"ID_CATEGORIA_CTE", 1}, {"VALOR_PEDIDO", 5000.0}});
    insertRow(c, QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"),
              {{"ID_CTE_PEDIDO", kDemoPedidoImportacao}, {"ID_CTE_VIAGEM", kDemoViagemImportacao},
               {"ID_CTE_VIAGEM_PEDIDO", nextval(c, "ZORVA_FIS.SQ_CTE_VIAGEM_PEDIDO")}});
}

} // namespace zorva::dbside
