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
}

} // namespace zorva::dbside
