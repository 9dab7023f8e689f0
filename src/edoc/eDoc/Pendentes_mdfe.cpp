// Stand-ins of what another part of the screen brings: the observations editor.
#include "edoc/U_eDoc.h"

#include "platform/ui/Interaction.h"

namespace zorva {

void TF_eDoc::editarObservacoesMDFe(double)
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

} // namespace zorva
