#pragma once
// The demo installation's payables: the demo user's companies (a third company of the group
// stays out of the user's sight) and title species, suppliers (one blocked for payments) with a
// favoured party's bank account, a supply contract, and payable titles of every origin and
// approval state, so that the payables list and its editor come up filled.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// After loadCteDemoData (companies, species and banks).
void loadPagarDemoData(db::Connection& connection);

} // namespace zorva::dbside
