#include "ServicoTela.h"

#include "ServicosCCe.h"
#include "ServicosCteCopiar.h"
#include "ServicosCteDetalhe.h"
#include "ServicosEDoc.h"
#include "ServicosImportacaoXml.h"
#include "ServicosTitulosReceber.h"

#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

// The editor is created with the console, long before any command asks for it, so its stand-in
// exists and answers each command instead.
class EditorCteIndisponivel : public EditorCte {
public:
    void NovoRegistro(db::Dataset&) override { avisa(); }
    void AlteraRegistro(db::Dataset&) override { avisa(); }
    void ExcluiRegistro(db::Dataset&, bool, int) override { avisa(); }

private:
    // Being noreturn, it ends the calling command by exception, so code after that command in the
    // caller does not run.
    [[noreturn]] static void avisa()
    {
        TelaNaoDisponivel(QStringLiteral("Detalhe Conhecimento de Transporte Eletronico - CTe"));
    }
};

} // namespace

void TelaNaoDisponivel(const QString& caption)
{
    ui::MessageDlg(QStringLiteral("A tela \"%1\" não está disponível nesta versão.").arg(caption), ui::mtInformation,
                   ui::mbOK);
    // This throw keeps the noreturn promise, on which the Indisponivel functions below rely: they
    // have a result type but no return statement.
    throw ui::Abort();
}

std::unique_ptr<TelaEDoc> TelaEDoc::Indisponivel(QWidget*)
{
    TelaNaoDisponivel(QStringLiteral("Gerenciador e-Doc"));
}

std::unique_ptr<TelaCartaCorrecaoCTe> TelaCartaCorrecaoCTe::Indisponivel(QWidget*)
{
    TelaNaoDisponivel(QStringLiteral("Carta de Correção Eletrônica CTe"));
}

std::unique_ptr<TelaCteImportarArquivoXML> TelaCteImportarArquivoXML::Indisponivel(QWidget*)
{
    TelaNaoDisponivel(QStringLiteral("Importar XML"));
}

std::unique_ptr<TelaCteCopiar> TelaCteCopiar::Indisponivel(QWidget*)
{
    TelaNaoDisponivel(QStringLiteral("Cte Copiar"));
}

std::unique_ptr<ListaTitulosReceber> ListaTitulosReceber::Indisponivel(QWidget*)
{
    TelaNaoDisponivel(QStringLiteral("Títulos a Receber"));
}

std::unique_ptr<EditorCte> EditorCte::Indisponivel(QWidget*)
{
    // Must return normally, because throwing here would break off the creation of the console that
    // asks for it.
    return std::make_unique<EditorCteIndisponivel>();
}

} // namespace zorva
