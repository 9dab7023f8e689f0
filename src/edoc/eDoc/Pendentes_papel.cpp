// Stand-ins for what other screens bring; replaced when they arrive.
#include "edoc/ImpressaoComprovantes.h"

#include "platform/ui/Interaction.h"

namespace zorva {

// The delivery-paper options dialog (TF_eDoc_Impressao_Comprovantes).
bool escolherComprovantes(QWidget*, EscolhaComprovantes&)
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
    return false;
}

} // namespace zorva
