#pragma once
// Demo settings of the electronic-document manager: every demo company talks to the fake manager
// that scripts/run starts on 127.0.0.1 (a stand-in, not the real server).
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// Port of the demo's fake manager when ZORVA_EDOC_DEMO_PORTA does not name another.
inline constexpr int kDemoManagerPort = 8181;

// Needs the CT-e demo rows (loadCteDemoData). The manager password comes from ZORVA_EDOC_SENHA;
// without it the setting stays empty and the manager screen says so when it opens.
void loadEDocDemoData(db::Connection& connection);

} // namespace zorva::dbside
