#pragma once
// The demo installation's goods returns: return reasons (active, a weight break, an inactive
// one) and their sector, a sales and a bonus category, and an invoiced order of the demo client
// whose goods can be given back.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

inline constexpr int kDemoPedidoDevolvido = 46001;
inline constexpr int kDemoNotaDevolvida = 46060;
inline constexpr int kDemoClienteDevolucao = 46010;

void loadDevolucaoDemoData(db::Connection& connection);

} // namespace zorva::dbside
