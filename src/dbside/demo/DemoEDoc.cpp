#include "DemoEDoc.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QtGlobal>

namespace zorva::dbside {

void loadEDocDemoData(db::Connection& c)
{
    const QString porta = qEnvironmentVariable("ZORVA_EDOC_DEMO_PORTA", QString::number(kDemoManagerPort));
    const QString senha = qEnvironmentVariable("ZORVA_EDOC_SENHA");
    db::Query::run(c, QStringLiteral(
        "UPDATE ZORVA_NFE.PARAMETROS SET EDOC_HOST = '127.0.0.1', EDOC_PORTA = :porta, EDOC_GRUPO = 'DEMO',"
        " EDOC_USUARIO = 'demo', EDOC_SENHA = :senha, EDOC_DELIMITADOR = '|', IDENTIFICACAO_AMBIENTE_NFE = 2,"
        " ENVIA_HASH_RESP_TECNICO = 0,"
        " EDOC_MOTIVOS_CONTINGENCIA = 'Falha de comunicação com a SEFAZ;Indisponibilidade do serviço da SEFAZ'"),
        {{QStringLiteral("porta"), porta}, {QStringLiteral("senha"), senha}});
}

} // namespace zorva::dbside
