#include "ServicoFrete.h"

#include "Portas.h"

namespace zorva::frete {

void registraServicoFrete()
{
    registraWSCargas();
    registraWSNFe();
    registraWSCTe();
    registraWSMDFe();
}

} // namespace zorva::frete
