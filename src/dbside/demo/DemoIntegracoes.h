#pragma once
// Demo settings of the integrations: the demo insurer endorses through the fake endorsement
// service that scripts/run starts on 127.0.0.1 (a stand-in, not an insurer's real service).
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// Needs the CT-e demo rows (loadCteDemoData). The insurer's web-service password comes from
// ZORVA_SEGURADORA_SENHA; without it the setting stays empty.
void loadIntegracoesDemoData(db::Connection& connection);

} // namespace zorva::dbside
