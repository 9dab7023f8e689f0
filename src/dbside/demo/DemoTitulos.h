#pragma once
// Demo data of the receivable titles: the revenue accounts, currency indexes, agencies and bank
// accounts, the companies' financial parameters, collection species and an agent, and titles in
// every state (open, overdue, settled with its receipt, waiting for approval), some of them
// titles of demo CT-es; one closed accounting period.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// The revenue account of the demo's titles.
inline constexpr int kDemoContaReceita = 3101;

// Needs the CT-e demo rows (loadCteDemoData). Dates count back from the database clock.
void loadTitulosDemoData(db::Connection& connection);

// What lets the title editor's actions be walked on the demo: company 1 has titles typed by hand
// approved, the demo user may change titles and delete instructions, the Itaú title with a stored
// boleto carries the bank-withdrawal instruction, and the Bradesco account's nosso-número range
// is near its end. Needs the boleto demo rows (loadBoletoDemoData).
void loadAcoesTitulosDemoData(db::Connection& connection);

} // namespace zorva::dbside
