#include "DemoIntegracoes.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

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
}

} // namespace zorva::dbside
