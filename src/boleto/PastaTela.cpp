#include "PastaTela.h"

#include "edoc/printing/DocumentoModelo.h"

#include "platform/ui/Form.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

namespace zorva {

namespace {

// Lives as a child of the window: the folder goes when the window closes (a later use makes a
// new one) and at the latest with the window.
class PastaDaJanela : public QObject {
public:
    explicit PastaDaJanela(QWidget* janela) : QObject(janela)
    {
        setObjectName(QStringLiteral("PastaPrivadaTela"));
        if (auto* form = qobject_cast<ui::TForm*>(janela)) {
            const auto fechar = form->OnClose;
            QPointer<PastaDaJanela> eu(this);
            form->OnClose = [eu, fechar](QObject* sender, ui::TCloseAction& acao) {
                if (fechar)
                    fechar(sender, acao);
                if (eu)
                    eu->pasta_.reset();
            };
        }
    }

    QString caminho() { return PastaTemporaria(pasta_); }

private:
    std::unique_ptr<QTemporaryDir> pasta_;
};

} // namespace

QString PastaPrivadaTela(QWidget* tela)
{
    QWidget* janela = tela ? tela->window() : nullptr;
    if (!janela) {
        static std::unique_ptr<QTemporaryDir> doPrograma;
        return PastaTemporaria(doPrograma);
    }
    auto* pasta = dynamic_cast<PastaDaJanela*>(janela->findChild<QObject*>(QStringLiteral("PastaPrivadaTela"), Qt::FindDirectChildrenOnly));
    if (!pasta)
        pasta = new PastaDaJanela(janela);
    return pasta->caminho();
}

} // namespace zorva
