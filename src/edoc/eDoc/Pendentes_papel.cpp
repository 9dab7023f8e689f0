// Stand-ins for what the NF-e pages bring; replaced when they arrive.
#include "edoc/U_eDoc.h"

#include "platform/ui/Interaction.h"

namespace zorva {

db::Dataset* TF_eDoc::selecionarNFe()
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
    return nullptr;
}

bool TF_eDoc::verificaSelecaoCancelamentoNFe(db::Dataset&)
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
    return false;
}

void TF_eDoc::gerenciaCancelamentoNFe(db::Dataset&)
{
}

} // namespace zorva

#include "edoc/ImpressaoComprovantes.h"

namespace zorva {

// The delivery-paper options dialog (TF_eDoc_Impressao_Comprovantes).
bool escolherComprovantes(QWidget*, EscolhaComprovantes&)
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
    return false;
}

} // namespace zorva
