#include "Interaction.h"

#include "Form.h"
#include "Language.h"
#include "QtInteraction.h"

#include <QFileInfo>
#include <QSet>
#include <array>

namespace zorva::ui {
namespace {

Interaction*& installed()
{
    static Interaction* current = nullptr;
    return current;
}

QSet<const Interaction*>& living()
{
    static QSet<const Interaction*> all;
    return all;
}

struct ButtonText {
    TMsgDlgBtn button;
    int result;
    std::array<const char*, 3> captions; // Portuguese, Spanish, English
};

// In the order a message box shows its buttons.
const ButtonText buttonTexts[] = {
    {mbYes, mrYes, {"&Sim", "&Sí", "&Yes"}},
    {mbNo, mrNo, {"&Não", "&No", "&No"}},
    {mbOK, mrOk, {"OK", "Aceptar", "OK"}},
    {mbCancel, mrCancel, {"Cancelar", "Cancelar", "Cancel"}},
    {mbAbort, mrAbort, {"&Abortar", "&Anular", "&Abort"}},
    {mbRetry, mrRetry, {"&Repetir", "&Reintentar", "&Retry"}},
    {mbIgnore, mrIgnore, {"&Ignorar", "&Ignorar", "&Ignore"}},
    {mbAll, mrAll, {"&Todos", "&Todos", "&All"}},
    {mbNoToAll, mrNoToAll, {"N&ão para todos", "N&o a todo", "N&o to All"}},
    {mbYesToAll, mrYesToAll, {"Sim para &todos", "Sí a &todo", "Yes to &All"}},
    {mbHelp, mrHelp, {"&Ajuda", "&Ayuda", "&Help"}},
    {mbClose, mrClose, {"&Fechar", "&Cerrar", "&Close"}},
};

const ButtonText& textOf(TMsgDlgBtn button)
{
    for (const ButtonText& text : buttonTexts)
        if (text.button == button)
            return text;
    return buttonTexts[2];
}

} // namespace

int modalResultOf(TMsgDlgBtn button)
{
    return textOf(button).result;
}

std::vector<TMsgDlgBtn> buttonsOf(TMsgDlgButtons buttons)
{
    std::vector<TMsgDlgBtn> shown;
    for (const ButtonText& text : buttonTexts)
        if (buttons & text.button)
            shown.push_back(text.button);
    return shown;
}

QString buttonCaption(TMsgDlgBtn button)
{
    return QString::fromUtf8(textOf(button).captions[std::size_t(ActiveLanguage() - 1)]);
}

QString standardTitle(TMsgDlgType type)
{
    static const std::array<std::array<const char*, 3>, 4> titles = {{
        {"Aviso", "Advertencia", "Warning"},
        {"Erro", "Error", "Error"},
        {"Informação", "Información", "Information"},
        {"Confirmação", "Confirmación", "Confirm"},
    }};
    if (type == mtCustom)
        return {};
    return QString::fromUtf8(titles[std::size_t(type)][std::size_t(ActiveLanguage() - 1)]);
}

QString applyDefaultExtension(const QString& path, const QString& defaultExt)
{
    if (path.isEmpty() || defaultExt.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + defaultExt;
}

Interaction::Interaction()
{
    living().insert(this);
}

Interaction::~Interaction()
{
    living().remove(this);
    if (installed() == this)
        installed() = nullptr;
}

Interaction& Interaction::instance()
{
    if (Interaction* current = installed())
        return *current;
    static QtInteraction desktop;
    return desktop;
}

Interaction* Interaction::install(Interaction* interaction)
{
    return std::exchange(installed(), interaction);
}

bool Interaction::isAlive(const Interaction* interaction)
{
    return interaction && living().contains(interaction);
}

int Interaction::message(MessageRequest& request)
{
    return doMessage(request);
}

int Interaction::messageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                            TMsgDlgBtn defaultButton)
{
    MessageRequest request;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return message(request);
}

int Interaction::messageBox(const QString& text, const QString& title, TMsgDlgButtons buttons,
                            TMsgDlgType type, TMsgDlgBtn defaultButton)
{
    MessageRequest request;
    request.title = title;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return message(request);
}

void Interaction::showMessage(const QString& text)
{
    messageDlg(text, mtCustom, mbOK);
}

bool Interaction::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return doInputQuery(caption, prompt, value);
}

QString Interaction::openFile(const FileDialogRequest& request)
{
    return applyDefaultExtension(doOpenFile(request), request.defaultExt);
}

QString Interaction::saveFile(const FileDialogRequest& request)
{
    return applyDefaultExtension(doSaveFile(request), request.defaultExt);
}

QString Interaction::selectFolder(const QString& title, const QString& initialDir)
{
    return doSelectFolder(title, initialDir);
}

bool Interaction::printDialog(PrintSetup& setup)
{
    return doPrintDialog(setup);
}

int Interaction::showModal(TForm& form)
{
    return doShowModal(form);
}

bool Interaction::shellOpen(const QString& path)
{
    return doShellOpen(path);
}

bool Interaction::shellPrint(const QString& path)
{
    return doShellPrint(path);
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    return Interaction::instance().messageDlg(text, type, buttons, defaultButton);
}

int MessageBox(const QString& text, const QString& title, TMsgDlgButtons buttons, TMsgDlgType type,
               TMsgDlgBtn defaultButton)
{
    return Interaction::instance().messageBox(text, title, buttons, type, defaultButton);
}

void ShowMessage(const QString& text)
{
    Interaction::instance().showMessage(text);
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return Interaction::instance().inputQuery(caption, prompt, value);
}

QString InputBox(const QString& caption, const QString& prompt, const QString& fallback)
{
    QString value = fallback;
    return InputQuery(caption, prompt, value) ? value : fallback;
}

void ProcessMessages()
{
    Interaction::instance().processEvents();
}

void Sleep(int milliseconds)
{
    Interaction::instance().sleep(milliseconds);
}

QDateTime Now()
{
    return Interaction::instance().now();
}

WaitCursor::WaitCursor()
{
    Interaction::instance().setWaitCursor(true);
}

WaitCursor::~WaitCursor()
{
    Interaction::instance().setWaitCursor(false);
}

} // namespace zorva::ui
