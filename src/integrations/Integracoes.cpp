#include "Integracoes.h"

#include "U_AverbacaoSeguro.h"
#include "U_IntegracaoMonitoramento.h"

namespace zorva {

void RegistraIntegracoes()
{
    RegistraAverbacaoSeguro();
    RegistraIntegracaoMonitoramento();
}

} // namespace zorva
