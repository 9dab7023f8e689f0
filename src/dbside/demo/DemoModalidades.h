#pragma once
// The demo installation's electronic payments: every paying bank the payment-modality editor has
// a page for (Bradesco with its CNAB 240 layout), the modality codes of the banks whose lists are
// data, a supplier with its bank account and PIX key, and one payable title paid through two
// banks. Needs the CT-e demo rows (loadCteDemoData): the supplier is the partner carrier.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// The payable title whose modalities the demo shows.
inline constexpr int kDemoTituloModalidades = 9001;
inline constexpr int kDemoFornecedorModalidades = 102;
// A title paid by a GPS through Unibanco.
inline constexpr int kDemoTituloGps = 52010;

void loadModalidadesDemoData(db::Connection& connection);

} // namespace zorva::dbside
