#include "DemoDevolucao.h"

#include "DemoRows.h"

namespace zorva::dbside {

void loadDevolucaoDemoData(db::Connection& c)
{
    insertRow(c, QStringLiteral("ZORVA_VEN.SETOR_OCORRENCIA_DEVOLUCAO"),
              {{QStringLiteral("ID_SETOR_OCORRENCIA_DEVOLUCAO"), 46045}, {QStringLiteral("DESCRICAO"), QStringLiteral("LOGÍSTICA")}});
    const struct {
        int codigo;
        const char* descricao;
        int quebraPeso;
        int confirmar;
        int ativo;
    } motivos[] = {{46040, "AVARIA NO TRANSPORTE", 0, 1, 1},
                   {46041, "PESO A MENOR", 1, 0, 1},
                   {46042, "PRAZO DE ENTREGA VENCIDO", 0, 1, 0}};
    for (const auto& m : motivos)
        insertRow(c, QStringLiteral("ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA"),
                  {{QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), m.codigo},
                   {QStringLiteral("DESCRICAO"), QString::fromUtf8(m.descricao)},
                   {QStringLiteral("QUEBRA_PESO"), m.quebraPeso},
                   {QStringLiteral("CONFIRMAR_MOTIVO"), m.confirmar},
                   {QStringLiteral("ID_SETOR_OCORRENCIA_DEVOLUCAO"), 46045},
                   {QStringLiteral("ATIVO"), m.ativo}});
    insertRow(c, QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"),
              {{QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), 46030}, {QStringLiteral("DESCRICAO"), QStringLiteral("VENDA")},
               {QStringLiteral("OPERACAO"), QStringLiteral("V")}});
    insertRow(c, QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"),
              {{QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), 46031}, {QStringLiteral("DESCRICAO"), QStringLiteral("BONIFICAÇÃO")},
               {QStringLiteral("OPERACAO"), QStringLiteral("B")}});
    insertRow(c, QStringLiteral("ZORVA_VEN.PEDIDO"),
              {{QStringLiteral("NUMERO_PEDIDO"), kDemoPedidoDevolvido}, {QStringLiteral("SITUACAO"), QStringLiteral("F")},
               {QStringLiteral("CODIGO_EMPRESA"), 1}, {QStringLiteral("CODIGO_CLIENTE"), kDemoClienteDevolucao},
               {QStringLiteral("CODIGO_REPRESENTANTE"), 46020}, {QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), 46030}});
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
              {{QStringLiteral("SEQUENCIAL_NOTA"), kDemoNotaDevolvida}, {QStringLiteral("NUMERO_PEDIDO"), kDemoPedidoDevolvido},
               {QStringLiteral("NOTA_SAIDA"), 4601}});
}

} // namespace zorva::dbside
