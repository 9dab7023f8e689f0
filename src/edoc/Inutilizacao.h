#pragma once
// The number-voiding dialogs, opened by the manager screen's "Inutiliza" button.
class QWidget;

namespace zorva {

void abrirInutilizacaoCTe(QWidget* owner);
// tipo as setarTipoInutilizacao: 1 NFS-e, 0 otherwise.
void abrirInutilizacaoEDoc(QWidget* owner, int tipo);

} // namespace zorva
