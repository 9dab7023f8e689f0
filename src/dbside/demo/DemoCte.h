#pragma once
// Demo data of the CT-e console: a second company, the issuing carriers with their parameters,
// parties, cities, routes, vehicles and drivers, the code tables the editor reads, and a few
// dozen CT-es in every state (several of them emitted today, so the console's first list shows
// something).
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// The demo's carrier that issues the CT-es of company 1 (entity id and code).
inline constexpr int kDemoEmitente = 100;

// Needs the base demo rows (company 1, loadDemoData) and the stand-ins of the CT-e package
// (registerPkgCte). Dates count back from the database clock.
void loadCteDemoData(db::Connection& connection);

// Last of the demo's rows: every payer of the demo's CT-es without a billing e-mail gets one, so
// that each e-mail of a CT-e can be tried; a payer that has addresses keeps exactly those.
void loadPayerEmailsDemoData(db::Connection& connection);

} // namespace zorva::dbside
