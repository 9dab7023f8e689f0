#include "DemoDevolucao.h"

#include "DemoRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zorva::dbside {

namespace {

using db::Query;

// The client and its agent, the order's price tables, payment condition, species and region.
void loadCliente(db::Connection& c)
{
    insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE"),
              {{"ID_ENTIDADE", kDemoClienteDevolucao}, {"CODIGO_ENTIDADE", kDemoClienteDevolucao},
               {"NOME", "MERCADO BOM PREÇO LTDA"}, {"FANTASIA", "BOM PREÇO"}, {"CPF_CNPJ", "12345678000199"}});
    insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE"),
              {{"ID_ENTIDADE", kDemoAgenteDevolucao}, {"CODIGO_ENTIDADE", kDemoAgenteDevolucao}, {"NOME", "JOÃO AGENTE COMERCIAL"},
               {"FANTASIA", "JOÃO"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.REGIAO_VENDA"), {{"SEQUENCIAL_REGIAO_VENDA", 46025}, {"NOME", "OESTE PAULISTA"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.SITUACAO_CLIENTE"), {{"SEQUENCIAL_SITUACAO_CLIENTE", 46026}, {"DESCRICAO", "NORMAL"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CLIENTE"),
              {{"CODIGO_CLIENTE", kDemoClienteDevolucao}, {"ID_ENTIDADE", kDemoClienteDevolucao},
               {"RAZAO_SOCIAL", "MERCADO BOM PREÇO LTDA"}, {"SEQUENCIAL_REGIAO_VENDA", 46025},
               {"SEQUENCIAL_SITUACAO_CLIENTE", 46026}, {"LIMITE_CREDITO", 25000}, {"LIMITE_PEDIDO", 8000}});
    insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_COMISSAO"),
              {{"ID_TIPO_COMISSAO", 46021}, {"DESCRICAO", "COMISSÃO SOBRE A VENDA"}, {"COMPOSICAO", "V"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.REPRESENTANTE"),
              {{"CODIGO_REPRESENTANTE", kDemoAgenteDevolucao}, {"ID_ENTIDADE", kDemoAgenteDevolucao},
               {"RAZAO_SOCIAL", "JOÃO AGENTE COMERCIAL"}, {"NOME_FANTASIA", "JOÃO"}, {"VENDA_PADRAO", 2},
               {"DESCONTO_PROMOCIONAL", 1}, {"DESCONTO_CONCEDIDO", 1}, {"ID_TIPO_COMISSAO", 46021}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CLIENTE_REPRESENTANTE"),
              {{"CODIGO_CLIENTE", kDemoClienteDevolucao}, {"CODIGO_REPRESENTANTE", kDemoAgenteDevolucao}});
    insertRow(c, QStringLiteral("ZORVA_VEN.CONDICAO_PAGAMENTO"),
              {{"SEQUENCIAL_CONDICAO_PAGAMENTO", 46027}, {"CODIGO_CONDICAO_PAGAMENTO", 5}, {"DESCRICAO", "30 DIAS"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CONDICAO_SITUACAO"),
              {{"SEQUENCIAL_SITUACAO_CLIENTE", 46026}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", 46027}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"),
              {{"CODIGO_ESPECIE", 46029}, {"DESCRICAO", "BOLETO BANCÁRIO"}, {"TIPO", "CO"}, {"COBRANCA_ELETRONICA", 1}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA_REPRES"),
              {{"ID_ESPECIE_COBRANCA", 46029}, {"CODIGO_REPRESENTANTE", kDemoAgenteDevolucao}, {"PEDIDO_MINIMO", 100}});
    for (int categoria : {46030, 46031})
        insertRow(c, QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE"),
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", categoria}, {"CODIGO_REPRESENTANTE", kDemoAgenteDevolucao}});
    // A retail table whose floor is a base table: base, released and promotional prices.
    insertRow(c, QStringLiteral("ZORVA_VEN.TABELA_PRECO"),
              {{"SEQUENCIAL_TABELA_PRECO", 46036}, {"NUMERO_TABELA", 8}, {"DESCRICAO", "TABELA BASE 2027"}, {"CODIGO_EMPRESA", 1}});
    insertRow(c, QStringLiteral("ZORVA_VEN.TABELA_PRECO"),
              {{"SEQUENCIAL_TABELA_PRECO", 46028}, {"NUMERO_TABELA", 7}, {"DESCRICAO", "TABELA VAREJO 2027"}, {"CODIGO_EMPRESA", 1},
               {"TIPO_PRECO", "PR"}, {"SEQUENCIAL_TABELA_PRECO_BASE", 46036}});
    insertRow(c, QStringLiteral("ZORVA_VEN.TABELA_PRECO_REPRESENTANTE"),
              {{"SEQUENCIAL_TABELA_PRECO", 46028}, {"CODIGO_REPRESENTANTE", kDemoAgenteDevolucao}});
    if (Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1")).toInt() == 0)
        insertRow(c, QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}});
    // Representatives are offered by the order's sales region, which the agent and the demo user work.
    Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 0, FILTRO_DIGITACAO_PEDIDO = 'R',"
                                 " HABILITA_CRITERIO_FATURAMENTO = 1 WHERE CODIGO_EMPRESA = 1"));
    insertRow(c, QStringLiteral("ZORVA_FIN.REGIAO_REPRESENTANTE"),
              {{"SEQUENCIAL_REGIAO_VENDA", 46025}, {"CODIGO_REPRESENTANTE", kDemoAgenteDevolucao}});
    insertRow(c, QStringLiteral("ZORVA_FIN.REGIAO_USUARIO"), {{"SEQUENCIAL_REGIAO_VENDA", 46025}, {"USUARIO", "DEMO"}});
    Query::run(c, QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET UTILIZA_TABELA_PRECO = 1, LIMITE_ITENS_PEDIDO = 20"));
}

// Products: two sold on the returned order (by weight and by the unit), a composed kit and its
// two components, with their prices in the retail and the base table.
void loadProdutos(db::Connection& c)
{
    const struct {
        int produto;
        const char* codigo;
        const char* descricao;
        double pesoLiquido;
        double pesoBruto;
        double minimo;
        double liberado;
        double promocao;
        double base;
    } produtos[] = {{46051, "4651", "LINGUIÇA TOSCANA KG", 1, 1.02, 18.00, 0, 0, 19.90},
                    {46052, "4652", "BANDEJA DE FRANGO 1 KG", 1, 1.05, 12.00, 11.50, 0, 12.50},
                    {46053, "4653", "KIT CHURRASCO", 3, 3.2, 90.00, 0, 0, 95.00},
                    {46054, "4654", "PICANHA KG", 1, 1.01, 55.00, 0, 52.90, 58.00},
                    {46055, "4655", "CARVÃO 5 KG", 5, 5.1, 25.00, 0, 0, 26.00}};
    for (const auto& p : produtos) {
        insertRow(c, QStringLiteral("ZORVA_VEN.PRODUTO"),
                  {{"SEQUENCIAL_PRODUTO", p.produto}, {"CODIGO_PRODUTO", p.codigo}, {"DESCRICAO", p.descricao},
                   {"PESO_LIQUIDO", p.pesoLiquido}, {"PESO_BRUTO", p.pesoBruto}, {"PERMITE_CARREGAR_PRODUCAO_DIA", 0}});
        insertRow(c, QStringLiteral("ZORVA_VEN.ITEM_PRECO"),
                  {{"SEQUENCIAL_TABELA_PRECO", 46028}, {"SEQUENCIAL_PRODUTO", p.produto}, {"PRECO_MINIMO", p.minimo},
                   {"PRECO_LIBERADO", p.liberado}, {"PRECO_PROMOCAO", p.promocao}, {"VALOR_TABELA", p.base}});
        insertRow(c, QStringLiteral("ZORVA_VEN.ITEM_PRECO"),
                  {{"SEQUENCIAL_TABELA_PRECO", 46036}, {"SEQUENCIAL_PRODUTO", p.produto}, {"PRECO_MINIMO", p.base}});
    }
    insertRow(c, QStringLiteral("ZORVA_VEN.COMPOSICAO"),
              {{"ID_COMPOSICAO", 46056}, {"SEQUENCIAL_PRODUTO", 46053}, {"SEQUENCIAL_PRODUTO_FILHO", 46054}, {"QUANTIDADE", 2}});
    insertRow(c, QStringLiteral("ZORVA_VEN.COMPOSICAO"),
              {{"ID_COMPOSICAO", 46057}, {"SEQUENCIAL_PRODUTO", 46053}, {"SEQUENCIAL_PRODUTO_FILHO", 46055}, {"QUANTIDADE", 1}});
}

// The returned order's items with their shipped boxes, its open title, the commission its agent
// was credited, the instructions the returns give and the carrier of the load lists.
void loadPedido(db::Connection& c)
{
    const struct {
        int item;
        int produto;
        double quantidade;
        const char* unidade;
        double unitario;
        int caixas;
    } itens[] = {{46061, 46051, 120, "P", 21.50, 4}, {46062, 46052, 40, "U", 12.80, 2}};
    const QDateTime hoje = Query::scalar(c, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
    for (const auto& i : itens) {
        insertRow(c, QStringLiteral("ZORVA_VEN.ITEM_PEDIDO"),
                  {{"SEQUENCIAL_ITEM_PEDIDO", i.item}, {"NUMERO_PEDIDO", kDemoPedidoDevolvido}, {"SEQUENCIAL_PRODUTO", i.produto},
                   {"QUANTIDADE", i.quantidade}, {"TIPO_UNIDADE_MEDIDA", i.unidade}, {"VALOR_UNITARIO", i.unitario},
                   {"VALOR_UNITARIO_TABELA", i.unitario - 1.6}, {"MODO_EMBARQUE", "B"}, {"EXPEDIDO", 1},
                   {"QUANTIDADE_EXPEDIDA", i.quantidade}, {"QUANTIDADE_PESO", i.quantidade}, {"QUANTIDADE_FATURAR", i.quantidade}});
        for (int caixa = 1; caixa <= i.caixas; ++caixa)
            insertRow(c, QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_LOTE"),
                      {{"ID_ITEM_PEDIDO_LOTE", nextval(c, "ZORVA_VEN.SQ_ITEM_PEDIDO_LOTE")}, {"SEQUENCIAL_ITEM_PEDIDO", i.item},
                       {"SEQUENCIAL_PRODUTO", i.produto}, {"NUMERO_CAIXA", i.item * 10 + caixa},
                       {"PESO", i.quantidade / i.caixas}, {"QUANTIDADE", i.quantidade / i.caixas}, {"DATA_PRODUCAO", hoje.addDays(-10)},
                       {"LIBERADO", 1}});
    }
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
              {{"SEQUENCIAL_TITULO_RECEBER", kDemoTituloDevolucao}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", 1},
               {"CODIGO_CLIENTE", kDemoClienteDevolucao}, {"CODIGO_REPRESENTANTE", kDemoAgenteDevolucao},
               {"NUMERO_TITULO", "4601-1"}, {"ORIGEM", "D"}, {"VALOR", 3092.00}, {"DATA_EMISSAO", hoje.addDays(-10)},
               {"DATA_VENCIMENTO", hoje.addDays(20)}, {"ID_ESPECIE_COBRANCA", 46029}, {"USUARIO_CRIACAO", "DEMO"},
               {"DATA_CRIACAO", hoje.addDays(-10)}});
    insertRow(c, QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
              {{"SEQUENCIAL_TITULO_RECEBER", kDemoTituloDevolucao}, {"SEQUENCIAL_NOTA", kDemoNotaDevolvida},
               {"NUMERO_PEDIDO", kDemoPedidoDevolvido}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COMISSAO"),
              {{"SEQUENCIAL_ESPECIE_COMISSAO", 46022}, {"NOME", "COMISSÃO DE VENDA"}, {"COMPOSICAO", "R"}, {"OPERACAO", "C"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CONTA_CORRENTE_AGENTE"),
              {{"ID_CONTA_CORRENTE_AGENTE", 46023}, {"SEQUENCIAL_PEDIDO", kDemoPedidoDevolvido},
               {"CODIGO_REPRESENTANTE", kDemoAgenteDevolucao}, {"SEQUENCIAL_ESPECIE_COMISSAO", 46022}, {"TIPO_LIBERACAO", "F"},
               {"DATA_CRIACAO", hoje.addDays(-10)}, {"USUARIO_CRIACAO", "DEMO"}, {"DATA", hoje.addDays(-10)},
               {"DOCUMENTO", "NF 4601"}, {"VALOR", 92.76}, {"VALOR_BASE", 3092.00}, {"ALIQUOTA_COMISSAO", 3}});
    if (Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = 1")).toInt() == 0)
        insertRow(c, QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}});
    // Every return gives the abatement instruction: a full one for the whole returned amount, which
    // the return's settlement then settles.
    Query::run(c, QStringLiteral(
        "UPDATE ZORVA_FIN.PARAMETROS SET CODIGO_INSTRUCAO_PARCIAL = 37001, CODIGO_INSTRUCAO_INTEGRAL = 37001,\n"
        "       INSTRUCAO_PARCIAL_DEPOSITO = 37001, INSTRUCAO_INTEGRAL_DEPOSITO = 37001, CODIGO_BONIFICACAO = 37001,\n"
        "       CLASSIFICACAO_SEM_ENVIO = 37001, CLASSIFICACAO_COM_ENVIO = 37001, DEVOLUCAO_OUTRA_VENDA_S_ENVIO = 37001,\n"
        "       DEVOLUCAO_OUTRA_VENDA_C_ENVIO = 37001\n"
        " WHERE CODIGO_EMPRESA = 1"));
    insertRow(c, QStringLiteral("ZORVA_VEN.TRANSPORTADORA"),
              {{"SEQUENCIAL_TRANSPORTADORA", kDemoTransportadoraDevolucao}, {"RAZAO_SOCIAL", "TRANSPORTES RÁPIDO OESTE LTDA"}});
}

} // namespace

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
              {{QStringLiteral("NUMERO_PEDIDO"), kDemoPedidoDevolvido}, {QStringLiteral("SEQUENCIAL_PEDIDO"), kDemoPedidoDevolvido},
               {QStringLiteral("SITUACAO"), QStringLiteral("F")}, {QStringLiteral("CODIGO_EMPRESA"), 1},
               {QStringLiteral("CODIGO_CLIENTE"), kDemoClienteDevolucao}, {QStringLiteral("CODIGO_REPRESENTANTE"), kDemoAgenteDevolucao},
               {QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), 46030}, {QStringLiteral("SEQUENCIAL_TABELA_PRECO"), 46028},
               {QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), 46027}, {QStringLiteral("ID_ESPECIE_COBRANCA"), 46029},
               {QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), 46025}, {QStringLiteral("DATA_EMISSAO"), Query::scalar(c, QStringLiteral(
                   "SELECT TRUNC(SYSDATE) - 10 FROM DUAL"))}});
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
              {{QStringLiteral("SEQUENCIAL_NOTA"), kDemoNotaDevolvida}, {QStringLiteral("NUMERO_PEDIDO"), kDemoPedidoDevolvido},
               {QStringLiteral("NOTA_SAIDA"), 4601}});
    loadCliente(c);
    loadProdutos(c);
    loadPedido(c);
}

} // namespace zorva::dbside
