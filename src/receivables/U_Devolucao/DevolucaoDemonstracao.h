#pragma once
// A stand-in of the host's goods-return screen for the demo: the demo's invoiced order given back
// whole by its client, so that the host's menu can run the goods-return wizard.
namespace zorva {

// Runs the wizard for the operation (0 to 8 as the host's radio group numbers them) over the
// demo's returned order; true when it was concluded.
bool ExecutaDevolucaoDemonstracao(int operacao);

} // namespace zorva
