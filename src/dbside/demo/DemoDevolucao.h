#pragma once
// The demo installation's goods returns: return reasons (active, a weight break, an inactive
// one) and their sector, a sales and a bonus category, and an invoiced order of the demo client
// whose goods can be given back, with its shipped boxes, its open title and its agent's
// commission; a price table over a base table with released and promotional prices, a composed
// product, and the carrier of the return's load lists.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

inline constexpr int kDemoPedidoDevolvido = 46001;
inline constexpr int kDemoNotaDevolvida = 46060;
inline constexpr int kDemoClienteDevolucao = 46010;
inline constexpr int kDemoAgenteDevolucao = 46020;
inline constexpr int kDemoTituloDevolucao = 46070;
inline constexpr int kDemoTransportadoraDevolucao = 46090;

void loadDevolucaoDemoData(db::Connection& connection);

} // namespace zorva::dbside
