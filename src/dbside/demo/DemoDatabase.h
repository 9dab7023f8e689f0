#pragma once
// The demo installation's rows.

namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// The demo installation: company 1 and the user DEMO (database user, employee allowed to
// invoice CT-es), the global settings row and the installation name.
inline constexpr int kDemoCompany = 1;
inline constexpr const char* kDemoUser = "DEMO";
void loadDemoData(db::Connection& connection);

} // namespace zorva::dbside
