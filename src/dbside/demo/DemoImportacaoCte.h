#pragma once
// Demo data of the CT-e XML import: a trip being planned to take imported CT-es, and the places
// and postal codes of the test files (tests/cte_import/files) that the console's places leave
// out. The parties of the road CT-e file are the demo's own; those of the file with natural
// persons (cte_pessoa_fisica.xml) are not registered, so that an import shows them created.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// The trip the demo's imported CT-es join, and a freight order with a balance on it.
inline constexpr int kDemoViagemImportacao = 9100;
inline constexpr int kDemoPedidoImportacao = 9100;

// Needs the console's demo rows (loadCteDemoData loads these last).
void loadImportacaoCteDemoData(db::Connection& connection);

} // namespace zorva::dbside
