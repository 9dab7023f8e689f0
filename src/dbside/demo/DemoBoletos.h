#pragma once
// The demo installation's boletos: one account of company 1 per bank with a local boleto layout
// (001, 033, 104, 237, 341, 756), each with its agreement, carteira and nosso-número range and
// under homologation, and one account of a bank without layout (422); open titles of client 201
// on each, one of them with a boleto already stored.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// After loadNFeDemoData.
void loadBoletoDemoData(db::Connection& connection);

} // namespace zorva::dbside
