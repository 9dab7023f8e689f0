#pragma once
// The private folder where a screen hands boleto files to the desktop (a stored boleto opened or
// printed, the merged boletos of a run, the lot of the registration service): created on first
// use inside the system's temporary folder, readable by the user alone (0700), and removed with
// everything in it when the screen's window closes or is destroyed. The boletos carry the payer's
// name, document and address: none is left in the shared temporary folder.
#include <QString>

class QWidget;

namespace zorva {

// The folder of the window `tela` stands in, with the separator at the end. Without a screen, a
// folder of the program's own, removed when the program ends.
QString PastaPrivadaTela(QWidget* tela);

} // namespace zorva
