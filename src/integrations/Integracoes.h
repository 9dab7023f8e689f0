#pragma once
// The load step of the integrations: their SOAP contracts registered with the runtime and their
// services put behind the manager screen's seams.
namespace zorva {

void RegistraIntegracoes();

} // namespace zorva
