// Stand-ins for what other parts of the screen provide.
#include "edoc/U_eDoc.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Interaction.h"

namespace zorva {

void TF_eDoc::mostrarObservacoesNota(const QVariant&)
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

void TF_eDoc::verificarViagemRomaneio(double) {}

void TF_eDoc::verificarMDFeViagem(double) {}

void TF_eDoc::gerarBoletosNFe(db::Dataset&) {}

void TF_eDoc::informarChaveNFSe(const QString&) {}

} // namespace zorva
