#pragma once
// The fixed field maps of the boleto-registration requests: the registration map (one boleto per
// title row), the print map, and the payee, account and agreement maps that no request reads yet.
#include "UDeDadosParaJSON.h"

namespace zorva {

const TMapaCampos& MapaInclusaoPlugBoleto();
const TMapaCampos& MapaImpressaoPlugBoleto();
const TMapaCampos& MapaCedentePlugBoleto();
const TMapaCampos& MapaContaPlugBoleto();
const TMapaCampos& MapaConvenioPlugBoleto();

} // namespace zorva
