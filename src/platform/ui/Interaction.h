#pragma once
// Everything that waits on the person at the workstation, or on the workstation itself, goes
// through one Interaction: message boxes and questions, input prompts, file, folder and print
// dialogs, modal forms, opening and printing files through the desktop, waits, timers and the
// clock. The default shows real dialogs; tests install a scripted one, so that no test ever
// blocks on a dialog or sleeps.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zorva::ui {

class TForm;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message box, combined with |.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
    mbClose = 1u << 11,
};
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
inline constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// What a modal form or a message box ends with.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// The modal result of a button, and the buttons of a set in the order a box shows them.
int modalResultOf(TMsgDlgBtn button);
std::vector<TMsgDlgBtn> buttonsOf(TMsgDlgButtons buttons);
// The button's caption in the active language, e.g. "&Sim".
QString buttonCaption(TMsgDlgBtn button);
// The title a box of this kind gets when none is given, in the active language.
QString standardTitle(TMsgDlgType type);

struct MessageRequest {
    QString title;          // empty: the standard title of the kind
    QString text;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = mbOK;
    TMsgDlgBtn defaultButton = TMsgDlgBtn(0); // 0: the first button shown
    int height = 0;                           // 0: as the text needs

    // Optional check box under the text; its state comes back in `checked`.
    QString checkBoxCaption;
    bool checked = false;
    int checkBoxWidth = 0;
};

struct FileDialogRequest {
    QString title;
    QString filter;          // "Description|*.ext;*.ext2|Other|*.x"
    int filterIndex = 1;     // 1-based, as in the filter text
    QString defaultExt;      // added, after a dot, to a name typed without extension
    QString initialDir;
    QString fileName;
    bool overwritePrompt = false;
};

struct PrintSetup {
    QString printer;         // empty: the default printer
    int copies = 1;
    bool collate = false;
    QString outputFile;      // not empty: the dialog's "print to file" chose this PDF file
};

class Interaction {
public:
    Interaction();
    virtual ~Interaction();
    Interaction(const Interaction&) = delete;
    Interaction& operator=(const Interaction&) = delete;

    // The installed Interaction; the Qt one when none is installed.
    static Interaction& instance();
    // Installs one (not owned); nullptr goes back to the Qt one. Returns the previous one.
    static Interaction* install(Interaction* interaction);
    // True while that Interaction exists.
    static bool isAlive(const Interaction* interaction);

    // Message boxes. The answer is a TModalResult.
    int message(MessageRequest& request);
    int messageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                   TMsgDlgBtn defaultButton = TMsgDlgBtn(0));
    int messageBox(const QString& text, const QString& title, TMsgDlgButtons buttons,
                   TMsgDlgType type, TMsgDlgBtn defaultButton = TMsgDlgBtn(0));
    void showMessage(const QString& text);

    // Prompts for a line of text: true and the new value on OK, false and value untouched on
    // cancel.
    bool inputQuery(const QString& caption, const QString& prompt, QString& value);

    // File dialogs: the chosen path, the default extension applied; empty when cancelled.
    QString openFile(const FileDialogRequest& request);
    QString saveFile(const FileDialogRequest& request);
    QString selectFolder(const QString& title, const QString& initialDir = {});
    // The print dialog: true when confirmed, with the chosen printer and copies in setup.
    bool printDialog(PrintSetup& setup);

    // Shows the form modally and returns its modal result.
    int showModal(TForm& form);

    // The desktop's program for the file opens or prints it; false when it cannot start.
    bool shellOpen(const QString& path);
    bool shellPrint(const QString& path);

    // The workstation's clock, and milliseconds of a monotonic clock.
    virtual QDateTime now() = 0;
    virtual qint64 tickCount() = 0;
    // Blocks for a while without handling events.
    virtual void sleep(int milliseconds) = 0;
    // Lets the interface handle what is pending (repaints, due timers).
    virtual void processEvents() = 0;

    // One-shot timers on the Interaction's clock; the id is never 0.
    virtual int startTimer(int milliseconds, std::function<void()> fire) = 0;
    virtual void stopTimer(int id) = 0;

    virtual void beep() = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    // Wait cursor on or off; calls nest.
    virtual void setWaitCursor(bool on) = 0;

protected:
    virtual int doMessage(MessageRequest& request) = 0;
    virtual bool doInputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    virtual QString doOpenFile(const FileDialogRequest& request) = 0;
    virtual QString doSaveFile(const FileDialogRequest& request) = 0;
    virtual QString doSelectFolder(const QString& title, const QString& initialDir) = 0;
    virtual bool doPrintDialog(PrintSetup& setup) = 0;
    virtual int doShowModal(TForm& form) = 0;
    virtual bool doShellOpen(const QString& path) = 0;
    virtual bool doShellPrint(const QString& path) = 0;
};

// A name typed without extension gets ".<defaultExt>"; an empty name stays empty.
QString applyDefaultExtension(const QString& path, const QString& defaultExt);

// Shortcuts on the installed Interaction, with the names the screens know.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
               TMsgDlgBtn defaultButton = TMsgDlgBtn(0));
int MessageBox(const QString& text, const QString& title, TMsgDlgButtons buttons, TMsgDlgType type,
               TMsgDlgBtn defaultButton = TMsgDlgBtn(0));
void ShowMessage(const QString& text);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
// The typed text, or `fallback` when cancelled.
QString InputBox(const QString& caption, const QString& prompt, const QString& fallback);
void ProcessMessages();
void Sleep(int milliseconds);
QDateTime Now();

// Wait cursor for a scope, restored also when an exception leaves it.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace zorva::ui
