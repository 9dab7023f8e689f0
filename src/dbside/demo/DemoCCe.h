#pragma once
// The demo installation's correction letters: the condition of use of each company, the demo
// user's permission, the correctable fields and one authorised letter on the first authorised
// CT-e, so that a new user finds the letters screen filled.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// After loadCteDemoData.
void loadCCeDemoData(db::Connection& connection);

} // namespace zorva::dbside
