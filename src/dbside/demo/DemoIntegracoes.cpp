#include "DemoIntegracoes.h"

#include "DemoNFe.h"
#include "DemoRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QtGlobal>

namespace zorva::dbside {

void loadIntegracoesDemoData(db::Connection& c)
{
    // Cancellations whose endorsement failed are sent again for a month.
    db::Query::run(c, QStringLiteral(
        "UPDATE ZORVA_FIS.SEGURADORA SET UTILIZA_WEB_SERVICE = 1, CODIGO_ATM = 'DEMO01', USUARIO_WEB_SERVICE = 'demo',"
        " SENHA_WEB_SERVICE = :senha, BO_ENVIAR_AVERBACAO_PENDENTE = 1, NUMERO_DIA_ENVIO = 30 WHERE ID_SEGURADORA = 1"),
        {{QStringLiteral("senha"), qEnvironmentVariable("ZORVA_SEGURADORA_SENHA")}});
    // Company 1 follows its loading lists at the fake trip-monitoring service; the demo's loading
    // list goes to a sales region of its own.
    const QString porta = qEnvironmentVariable("ZORVA_MONITORAMENTO_DEMO_PORTA", QString::number(kDemoMonitoramentoPort));
    db::Query::run(c, QStringLiteral(
        "UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'R',"
        " WEB_SERVICE_URL = :url, WEB_SERVICE_USUARIO = 'demo', WEB_SERVICE_SENHA = :senha, CODIGO_CANCELAMENTO = '1',"
        " TEMPERATURA_MINIMA = -18, TEMPERATURA_MAXIMA = 4, TIPO_MONITORAMENTO = 'FRIO' WHERE CODIGO_EMPRESA = 1"),
        {{QStringLiteral("url"), QStringLiteral("http://127.0.0.1:%1/sivirafull/Service.asmx").arg(porta)},
         {QStringLiteral("senha"), qEnvironmentVariable("ZORVA_MONITORAMENTO_SENHA")}});
    db::Query::run(c, QStringLiteral("INSERT INTO ZORVA_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'REGIÃO SUL')"));
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET CODIGO_EMPRESA = 1, SEQUENCIAL_REGIAO_VENDA = 1,"
                                     " STATUS_MONITORAMENTO = 'P' WHERE SEQUENCIAL_ROMANEIO = 1"));
    // The demo loading list's order goes to a client that takes part in meat traceability; the
    // vendor library is the fake one scripts/run names (ZORVA_SAFETRACE_BIBLIOTECA).
    db::Query::run(c, QStringLiteral(
        "UPDATE ZORVA_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = 1, URL_SAFE_TRACE = 'https://rastreio.exemplo/ws',"
        " USUARIO_SAFE_TRACE = 'demo', SENHA_SAFE_TRACE = :senha, DESTINATARIO_SAFE_TRACE = 'qualidade@exemplo.com.br'"
        " WHERE CODIGO_EMPRESA = 1"),
        {{QStringLiteral("senha"), qEnvironmentVariable("ZORVA_SAFETRACE_SENHA")}});
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET ATIVO_SAFE_TRACE = 1, CGC = '55.666.777/0001-88'"
                                     " WHERE CODIGO_CLIENTE = 201"));
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET CODIGO_EMPRESA = 1, CODIGO_CLIENTE = 201, SEQUENCIAL_ROMANEIO = 1"
                                     " WHERE NUMERO_PEDIDO = 4512"));

    // The registry of outbound JSON services: the reclassification webhook and the card checkout,
    // at the fake receiver and the fake checkout scripts/run starts (stand-ins, on this machine).
    const QString portaWebhook = qEnvironmentVariable("ZORVA_WEBHOOK_DEMO_PORTA", QString::number(kDemoWebhookPort));
    const QString portaCheckout = qEnvironmentVariable("ZORVA_CHECKOUT_DEMO_PORTA", QString::number(kDemoCheckoutPort));
    insertRow(c, QStringLiteral("ZORVA_MAT.INTEGRACAO_API"),
              {{"ID_INTEGRACAO_API", 41001}, {"NOME", "TramondeWebhooks"}, {"USUARIO", "erp"},
               {"URL", QStringLiteral("http://127.0.0.1:%1/api").arg(portaWebhook)},
               {"SENHA", qEnvironmentVariable("ZORVA_WEBHOOK_SENHA")}});
    insertRow(c, QStringLiteral("ZORVA_MAT.INTEGRACAO_RECURSO"), {{"ID_INTEGRACAO_RECURSO", 41002}, {"ID_INTEGRACAO_API", 41001},
                                                                 {"NOME_RECURSO", "Reclassificacao"}, {"STORED_PROCEDURE", "reclassificacao"}});
    insertRow(c, QStringLiteral("ZORVA_MAT.INTEGRACAO_API"),
              {{"ID_INTEGRACAO_API", 41003}, {"NOME", "Cielo Checkout"}, {"USUARIO", "demo"},
               {"URL", QStringLiteral("http://127.0.0.1:%1/api").arg(portaCheckout)},
               {"SENHA", qEnvironmentVariable("ZORVA_CHECKOUT_SENHA")}});
    qint64 recurso = 41004;
    for (const char* nome : {"CriarLinkPagamento", "AtualizarLinkPagamento", "ConsultarLinkPagamento", "ExcluirLinkPagamento",
                             "ConsultarPagamentoIDLink", "ConsultarPagamentoCheckoutOrderNumber", "CapturarTransacao",
                             "CancelarTransacao", "Token"})
        insertRow(c, QStringLiteral("ZORVA_MAT.INTEGRACAO_RECURSO"),
                  {{"ID_INTEGRACAO_RECURSO", recurso++}, {"ID_INTEGRACAO_API", 41003}, {"NOME_RECURSO", nome},
                   {"STORED_PROCEDURE", QString::fromLatin1(nome) == QLatin1String("Token") ? "oauth/token" : "orders"}});
    // A card species charged through the checkout, and an order whose payment link was paid.
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"), {{"CODIGO_ESPECIE", 41020}, {"DESCRICAO", "CARTÃO DE CRÉDITO (CHECKOUT)"},
                                                               {"TIPO", "CT"}, {"TIPO_INTEGRACAO_API", "1"}, {"ID_INTEGRACAO_API", 41003}});
    const QDateTime pago(QDate(2026, 12, 1), QTime(14, 30));
    insertRow(c, QStringLiteral("ZORVA_VEN.PEDIDO"), {{"NUMERO_PEDIDO", 41030}, {"CODIGO_EMPRESA", 1}, {"ESPECIE_COBRANCA", 41020},
                                                     {"SITUACAO", "A"}, {"DATA_EMISSAO", pago}, {"ID_LINK", "demo-link-41030"},
                                                     {"URL_LINK", "https://pagamento.exemplo/demo41030"},
                                                     {"ORDER_NUMBER_LINK", "demo-order-41030"}, {"CARTAO_SITUACAO", "A"}});
    // Loading list 2 carries the NF-e in typing for that order: "Envia" on the loading-list page
    // captures the card payment once the NF-e is authorised. The order ships, in boxes, cuts drawn
    // from an entry stock account of a product whose material has an item type of the tax books,
    // so "Desfazer Faturamento" tells the reclassification webhook.
    insertRow(c, QStringLiteral("ZORVA_VEN.ROMANEIO"), {{"SEQUENCIAL_ROMANEIO", 2}, {"CODIGO_EMPRESA", 1}, {"PLACA_CARRETA", "mkz-4b21"}});
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET CODIGO_CLIENTE = 201, SEQUENCIAL_ROMANEIO = 2 WHERE NUMERO_PEDIDO = 41030"));
    insertRow(c, QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
              {{"SEQUENCIAL_NOTA", 41031}, {"ID_NOTA_FISCAL", kDemoNFeDigitacao}, {"NUMERO_PEDIDO", 41030}, {"SEQUENCIAL_ROMANEIO", 2},
               {"CODIGO_CLIENTE", 201}, {"ESPECIE_COBRANCA", 41020}});
    insertRow(c, QStringLiteral("ZORVA_FIS.TIPO_ITEM_EFD"), {{"ID_TIPO_ITEM_EFD", 41040}, {"CODIGO", "04"}, {"DESCRICAO", "Produto Acabado"}});
    insertRow(c, QStringLiteral("ZORVA_MAT.MATERIAL"), {{"CODIGO_MATERIAL", 41041}, {"NOME", "CORTE RECLASSIFICADO"}, {"ID_TIPO_ITEM_EFD", 41040}});
    insertRow(c, QStringLiteral("ZORVA_VEN.PRODUTO"), {{"SEQUENCIAL_PRODUTO", 41042}, {"CODIGO_PRODUTO", "41042"}, {"DESCRICAO", "CORTE RECLASSIFICADO KG"},
                                                      {"CODIGO_MATERIAL", 41041}});
    insertRow(c, QStringLiteral("ZORVA_VEN.PRODUTO"), {{"SEQUENCIAL_PRODUTO", 41043}, {"CODIGO_PRODUTO", "41043"}, {"DESCRICAO", "CORTE DE ORIGEM KG"}});
    insertRow(c, QStringLiteral("ZORVA_VEN.CONTA_CORRENTE_PRODUTO"), {{"SEQ_CONTA_CORRENTE", 41044}, {"SEQUENCIAL_PRODUTO", 41042}});
    insertRow(c, QStringLiteral("ZORVA_VEN.ITEM_PEDIDO"), {{"SEQUENCIAL_ITEM_PEDIDO", 41045}, {"NUMERO_PEDIDO", 41030}, {"SEQUENCIAL_PRODUTO", 41042},
                                                          {"SEQ_CONTA_CORRENTE_ENTRADA", 41044}});
    for (int caixa = 1; caixa <= 2; ++caixa)
        insertRow(c, QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_LOTE"),
                  {{"ID_ITEM_PEDIDO_LOTE", nextval(c, "ZORVA_VEN.SQ_ITEM_PEDIDO_LOTE")}, {"SEQUENCIAL_ITEM_PEDIDO", 41045},
                   {"SEQUENCIAL_PRODUTO", 41043}, {"NUMERO_CAIXA", 410450 + caixa}, {"PESO", 18.5}, {"QUANTIDADE", 1}});
    for (const auto& [operacao, status] : {std::pair{"A", 1}, {"P", 2}})
        insertRow(c, QStringLiteral("ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO"),
                  {{"ID_HISTORICO_TRANSACAO_CARTAO", nextval(c, "ZORVA_VEN.SQ_HISTORICO_TRANSACAO_CARTAO")}, {"NUMERO_PEDIDO", 41030},
                   {"OPERACAO", operacao}, {"DATA", pago}, {"DATA_EVENTO", pago}, {"VIGENCIA_AUTORIZACAO", pago.addDays(15)},
                   {"VALOR", 1250.0}, {"STATUS", status},
                   {"LINK_PREAUTORIZACAO", QString::fromLatin1(operacao) == QLatin1String("A") ? QVariant(QStringLiteral("https://pagamento.exemplo/demo41030")) : QVariant()}});
}

} // namespace zorva::dbside
