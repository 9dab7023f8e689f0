#include "Integracoes.h"

#include "U_AverbacaoSeguro.h"

namespace zorva {

void RegistraIntegracoes()
{
    RegistraAverbacaoSeguro();
}

} // namespace zorva
