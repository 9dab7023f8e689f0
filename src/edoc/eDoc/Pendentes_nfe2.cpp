// Pieces of the manager screen that other branches build; the bodies here keep the NF-e road
// usable until theirs arrive.
#include "edoc/U_eDoc.h"

namespace zorva {

QString TF_eDoc::impressoraSelecionada() const
{
    if (!CheckUtilizaImpressaoEdoc->isChecked() || ComboBoxImpressoras->ItemIndex() <= 0)
        return {};
    return ComboBoxImpressoras->Text();
}

// The trip monitoring and the traceability come with the trip monitoring; until then a send
// hands nothing on.
void TF_eDoc::enviarViagemMonitoramento() {}
void TF_eDoc::cancelarViagemMonitoramento() {}
void TF_eDoc::enviarRomaneioSafeTrace() {}

} // namespace zorva
