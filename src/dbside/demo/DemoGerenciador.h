#pragma once
// Demo rows that give the manager's trip and purchase-order pages something to send: a trip of
// the demo carrier whose order names a closed CT-e in typing, and a closed cattle settlement of
// one purchase order whose return invoice is the loading list's invoice in typing.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

inline constexpr int kDemoViagemGerenciador = 33500;
inline constexpr int kDemoOrdemCompraGerenciador = 33500;

// Needs the CT-e and NF-e demo rows (loadCteDemoData, loadNFeDemoData).
void loadGerenciadorDemoData(db::Connection& connection);

} // namespace zorva::dbside
