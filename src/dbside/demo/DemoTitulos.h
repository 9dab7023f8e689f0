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

} // namespace zorva::dbside
