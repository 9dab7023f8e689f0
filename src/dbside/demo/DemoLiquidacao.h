#pragma once
// The demo installation's settlement of receivables: two clients with open and overdue titles,
// the settlement types the demo user may use, the financial parameters with their ledger
// accounts, the bank history a deposit proposes, and titles already settled by deposit, by cheque,
// in cash and by conversion into promissory notes. Needs the receivables demo rows (loadTitulosDemoData): the bank account and parameters.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// The first of the demo's open titles to settle, and its client.
inline constexpr int kDemoTituloLiquidacao = 44001;
inline constexpr int kDemoClienteLiquidacao = 44001;
// Settlement types: cash and bank deposit (a settlement type's code has three digits).
inline constexpr int kDemoTipoBaixaAVista = 441;
inline constexpr int kDemoTipoBaixaBanco = 442;

void loadLiquidacaoDemoData(db::Connection& connection);

} // namespace zorva::dbside
