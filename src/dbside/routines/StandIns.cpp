#include "StandIns.h"

#include "Credentials.h"
#include "PkgCte.h"
#include "dbside/SchemaLoader.h"

namespace zorva::dbside {

void registerRoutines(db::RoutineRegistry& registry)
{
    registerSchemas();
    registerBaseSchemaRoutines(registry);
    registerPkgZorva(registry);
    registerPkgErro(registry);
    registerPkgInconsistenciaContabil(registry);
    registerFuncoesNfe(registry);
    registerExtensoEstrangeiro(registry);
    registerPkgPdv(registry);
    registerPkgEquipamento(registry);
    registerPkgCtePedido(registry);
    registerFormataDocumentos(registry);
    registerValidaGtin(registry);
    registerPkgAcerto(registry);
    registerPkgMdfe(registry);
    registerPkgItemPedidoLote(registry);
    registerPkgCte(registry);
    registerCredentials(registry);
    registerPkgNotaFiscal(registry);
    registerPkgTituloPagar(registry);
    registerPkgTituloReceberBoleto(registry);
    registerPkgTituloReceberAcoes(registry);
    registerPkgTituloReceberComplementar(registry);
    registerPkgFinanceiro(registry);
    registerPkgDevolucaoPedido(registry);
    registerPkgTabelaPreco(registry);
    registerPkgPedido(registry);
    registerPkgTipoBaixa(registry);
}

} // namespace zorva::dbside
