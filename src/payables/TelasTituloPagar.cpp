#include "TelasTituloPagar.h"

#include "TituloPagarDevolucao.h"

#include "U_GerarParcelasContasPagar.h"
#include "U_Titulo_Pagar_Detalhe_Anexos.h"
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"

namespace zorva {

void RegistraTelasTituloPagar()
{
    RegistraCustoTituloPagar();
    RegistraOcorrenciasTituloPagar();
    RegistraAnexosTituloPagar();
    RegistraGerarParcelasContasPagar();
    RegistraTituloPagarDevolucao();
}

} // namespace zorva
