// Stand-ins for what another branch builds: the freight letter and the trip fuelling report.
#include "edoc/U_eDoc.h"

#include "platform/ui/Interaction.h"

namespace zorva {

void TF_eDoc::imprimeCartaFrete(bool)
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

void TF_eDoc::previewAbastecimentoViagem(bool)
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

} // namespace zorva
