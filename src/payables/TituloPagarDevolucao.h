#pragma once
// The payable title of a goods return: the goods-return wizard hands the company, the client
// (who is paid back as a supplier) and the value; the payables list, never shown, inserts a
// title with them and the title editor comes up in returns mode. The editor saves inside the
// caller's open transaction, so the wizard's cancel takes the title back with everything else.
#include <QVariant>

namespace zorva {

// The key of the title the user saved, or null when the editor was left without saving.
QVariant CriaTituloPagarDevolucao(int empresa, double cliente, double valor);

// The goods-return wizard's payable-title screen (receivables' TelaTituloPagar) on top of it.
void RegistraTituloPagarDevolucao();

} // namespace zorva
