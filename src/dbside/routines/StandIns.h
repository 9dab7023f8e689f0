#pragma once
// C++ stand-ins of the ERP's stored routines, whose bodies live in the database and outside the
// module. Each one does, deterministically, what the module relies on and no more; its comment
// says what that is. A package's routines are registered by one function (one add() per
// routine); registerRoutines() calls them all.
//
// Session state that a package keeps (the company of the session, the user's rights on the
// screen being opened) lives in the session values of the connection (Connection::
// setSessionValue), so a test can set it directly.
#include "platform/db/RoutineRegistry.h"

namespace zorva::dbside {

// Registers every stand-in; call it once before the database is used (host, module, tests).
void registerRoutines(db::RoutineRegistry& registry = db::RoutineRegistry::global());

void registerBaseSchemaRoutines(db::RoutineRegistry& registry); // ZORVA, ZORVA_MAT functions
void registerPkgZorva(db::RoutineRegistry& registry);            // ZORVA.PKG_ZORVA
void registerPkgErro(db::RoutineRegistry& registry);             // ZORVA.PKG_ERRO
void registerPkgInconsistenciaContabil(db::RoutineRegistry& registry); // ZORVA_FIS
void registerFuncoesNfe(db::RoutineRegistry& registry);          // ZORVA_NFE functions
void registerExtensoEstrangeiro(db::RoutineRegistry& registry);             // amounts in words
void registerPkgPdv(db::RoutineRegistry& registry);              // ZORVA_PDV functions
void registerPkgEquipamento(db::RoutineRegistry& registry);      // ZORVA_FRO.PKG_EQUIPAMENTO
void registerPkgCtePedido(db::RoutineRegistry& registry);        // ZORVA_FIS.PKG_CTE_PEDIDO
void registerFormataDocumentos(db::RoutineRegistry& registry);   // ZORVA.FORMATA_CPF, _CNPJ, _RG_INSCRICAO
void registerValidaGtin(db::RoutineRegistry& registry);          // ZORVA.VALIDA_GTIN
void registerPkgAcerto(db::RoutineRegistry& registry);           // ZORVA_PEC.PKG_ACERTO
void registerPkgMdfe(db::RoutineRegistry& registry);             // ZORVA_FIS.PKG_MDFE, CHAVE_ACESSO_CONTINGENCIA
void registerPkgItemPedidoLote(db::RoutineRegistry& registry);   // shipped boxes, PKG_RPL
void registerPkgNotaFiscal(db::RoutineRegistry& registry);       // ZORVA_NFE, ZORVA_VEN packages of the NF-e road
void registerPkgTituloPagar(db::RoutineRegistry& registry);      // ZORVA_FIN payable-title routines
void registerPkgTituloReceberBoleto(db::RoutineRegistry& registry); // ZORVA_FIN nosso número
void registerPkgTituloReceberAcoes(db::RoutineRegistry& registry); // bank withdrawal, PEFIN boleto title
void registerPkgTituloReceberComplementar(db::RoutineRegistry& registry); // complementary and substitute titles
void registerPkgFinanceiro(db::RoutineRegistry& registry);       // ZORVA_FIN finance packages of the receivables
void registerPkgDevolucaoPedido(db::RoutineRegistry& registry);  // ZORVA_VEN.PKG_DEVOLUCAO_PEDIDO
void registerPkgTabelaPreco(db::RoutineRegistry& registry);      // ZORVA_VEN.PKG_TABELA_PRECO
void registerPkgPedido(db::RoutineRegistry& registry);           // ZORVA_VEN.PKG_PEDIDO, the card checkout
void registerPkgTipoBaixa(db::RoutineRegistry& registry);        // ZORVA_FIN settlement types, fine and interest

// Names of the session values kept by PKG_ZORVA.
inline constexpr const char* kSessionCompany = "EMPRESA";
inline constexpr const char* kSessionNoInsert = "NO_INSERT";
inline constexpr const char* kSessionNoUpdate = "NO_UPDATE";
inline constexpr const char* kSessionNoDelete = "NO_DELETE";
inline constexpr const char* kSessionNlsParameters = "NLS_PARAMETERS";

} // namespace zorva::dbside
