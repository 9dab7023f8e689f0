// The taxes of a CT-e on the editor: the ICMS rule and the PIS/COFINS of the issuing carrier are
// applied to the CT-e row, and the tax fields get the states the rules give them.
#include "Comum.h"

#include "cte/U_CteImpostos.h"

namespace zorva {

void TF_CteDetalhe::SetPisCofins(bool)
{
    AplicaPisCofins(Cte());
}

void TF_CteDetalhe::SetICMS(bool AtualizacaoForcada)
{
    AplicaRegraICMS(Cte(), AtualizacaoForcada);
}

void TF_CteDetalhe::configuraCamposPisCofins()
{
    AplicaEstadosCampos(this, ConfiguraCamposPisCofins(Cte(), campo("SITUACAO_TRIBUTARIA_PIS_COFINS").AsString()));
}

void TF_CteDetalhe::configuraCamposICMS()
{
    AplicaEstadosCampos(this, ConfiguraCamposICMS(Cte(), campo("ICMS_CST").AsString()));
}

} // namespace zorva
