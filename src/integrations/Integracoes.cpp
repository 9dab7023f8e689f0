/*
 * Runs the six registration functions of the integrations one after another; an exception from one
 * leaves those after it unregistered.
 */
#include "Integracoes.h"

#include "CieloAPICheckout.h"
#include "ContratosSemChamada.h"
#include "U_AverbacaoSeguro.h"
#include "U_IntegracaoMonitoramento.h"
#include "WSIntegracaoSafeTrace.h"
#include "WebhooksAPIReclassificacao.h"

namespace zorva {

void RegistraIntegracoes()
{
    RegistraAverbacaoSeguro();
    RegistraIntegracaoMonitoramento();
    RegistraContratosSemChamada();
    RegistraLeitorCarnesWS();
    RegistraReclassificacao();
    RegistraCieloCheckout();
}

} // namespace zorva
