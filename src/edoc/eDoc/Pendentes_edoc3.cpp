// Stand-ins for pages and dialogs still to come: each says that it is not available, or gives an
// empty result.
#include "edoc/U_eDoc.h"

#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

void naoDisponivel()
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

} // namespace

void TF_eDoc::imprimirMDFe() { naoDisponivel(); }
void TF_eDoc::previewMDFe() { naoDisponivel(); }
bool TF_eDoc::verificaSelecaoReenviarEmailMDFe(db::Dataset&)
{
    naoDisponivel();
    return false;
}
void TF_eDoc::gerenciaReenvioEmailsMDFe(db::Dataset&) { naoDisponivel(); }
bool TF_eDoc::verificaSelecaoExportaXMLMDFe(db::Dataset&)
{
    naoDisponivel();
    return false;
}
void TF_eDoc::exportarXMLMDFe(const QString&, const QString&) { naoDisponivel(); }

} // namespace zorva
