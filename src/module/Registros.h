#pragma once
// What the module's load step registers: the stand-ins of the stored routines, and every later
// subsystem's screens and services behind the seams the earlier ones open. One list, run by the
// load step and checked by the module's tests.
#include "boleto/U_EdocImpressaoBoleto/U_EdocImpressaoBoleto.h"
#include "boleto/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "cce/U_CartaCorrecaoEletronicaCTe.h"
#include "cte/CteScreens.h"
#include "cte_import/U_CteImportarArquivoXMLDetalhe/U_CteImportarArquivoXMLDetalhe.h"
#include "dbside/routines/StandIns.h"
#include "edoc/dialogs/TransferenciaCaixas.h"
#include "edoc/eDoc/U_eDoc.h"
#include "freight_service/ServicoFrete.h"
#include "integrations/Integracoes.h"
#include "payables/TelasTituloPagar.h"
#include "payment_modalities/ModalidadesTituloPagar.h"
#include "receivables/U_Titulo_Receber_Novo.h"

namespace zorva::module {

inline void registraServicos()
{
    // The stored routines of the database run in this process: their stand-ins serve every
    // connection the module uses, the host's included.
    dbside::registerRoutines();
    registerCteScreens();
    registraCartaCorrecaoCTe();
    registraEDoc();
    registraTitulosReceber();
    registraBoleto();
    registraBoletoTitulo();
    RegistraTelasTituloPagar();
    RegistraModalidadeTituloPagar();
    RegistraIntegracoes();
    registraImportacaoCTe();
    // The freight service's ports: registered, never called, no endpoint configured.
    frete::registraServicoFrete();
}

} // namespace zorva::module
