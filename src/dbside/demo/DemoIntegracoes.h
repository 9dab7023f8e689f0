#pragma once
// Demo settings of the integrations: the demo insurer endorses through the fake endorsement
// service and company 1 sends its trips to the fake trip-monitoring service, both of which
// scripts/run starts on 127.0.0.1 (stand-ins, not the real services).
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

// Port of the demo's fake trip-monitoring service when ZORVA_MONITORAMENTO_DEMO_PORTA names no other.
inline constexpr int kDemoMonitoramentoPort = 8183;
// The fake webhook receiver and the fake card checkout of the demo (scripts/run).
inline constexpr int kDemoWebhookPort = 8185;
inline constexpr int kDemoCheckoutPort = 8186;

// Needs the CT-e and NF-e demo rows (loadCteDemoData, loadNFeDemoData) (loadCteDemoData). The insurer's web-service password comes from
// ZORVA_SEGURADORA_SENHA, the trip service's from ZORVA_MONITORAMENTO_SENHA and the traceability
// service's from ZORVA_SAFETRACE_SENHA, the webhook's and the checkout's from ZORVA_WEBHOOK_SENHA
// and ZORVA_CHECKOUT_SENHA; without them the settings stay empty. The webhook and checkout APIs
// point at ZORVA_WEBHOOK_DEMO_PORTA and ZORVA_CHECKOUT_DEMO_PORTA of 127.0.0.1.
void loadIntegracoesDemoData(db::Connection& connection);

} // namespace zorva::dbside
