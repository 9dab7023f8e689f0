#pragma once
// The freight-management service: its four port types (loads, invoices, CT-e and MDF-e) and every
// contract type their operations reach, registered with the SOAP runtime when the module loads.
// Nothing in the module calls these ports and no endpoint is configured for them: a caller binds a
// port (ICargas, INFe, ICTe, IMDFe of the generated Portas.h) to an address of its own.
namespace zorva::frete {

// Registers the four ports; runs once, however often it is called.
void registraServicoFrete();

} // namespace zorva::frete
