// Stand-ins for pages and dialogs still to come: each says that it is not available, or gives an
// empty result.
#include "edoc/Inutilizacao.h"
#include "edoc/U_eDoc.h"

#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

void naoDisponivel()
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

} // namespace

void TF_eDoc::imprimirNFe() { naoDisponivel(); }
void TF_eDoc::visualizarNFe() { naoDisponivel(); }
void TF_eDoc::visualizarNFSe() { naoDisponivel(); }
bool TF_eDoc::verificaSelecaoReenviarEmail(db::Dataset&)
{
    naoDisponivel();
    return false;
}
void TF_eDoc::gerenciaReenvioemails(db::Dataset&) { naoDisponivel(); }
bool TF_eDoc::verificaSelecaoExportaXml(db::Dataset&)
{
    naoDisponivel();
    return false;
}
void TF_eDoc::exportarXMLNFe(const QString&, const QString&, double) { naoDisponivel(); }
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
db::Dataset* TF_eDoc::selecionarNFSe() { return Q_CTeSelecionado; }
void TF_eDoc::gerenciaReenvioemailsNFSe(db::Dataset&) { naoDisponivel(); }

void abrirInutilizacaoCTe(QWidget*) { naoDisponivel(); }
void abrirInutilizacaoEDoc(QWidget*, int) { naoDisponivel(); }

} // namespace zorva
