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

} // namespace zorva
