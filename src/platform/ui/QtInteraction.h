#pragma once
// The Interaction of the running program: real Qt dialogs, the desktop's programs for opening
// and printing files, the system clock and Qt timers.
#include "Interaction.h"

#include <QElapsedTimer>
#include <map>

class QTimer;

namespace zorva::ui {

class QtInteraction : public Interaction {
public:
    QtInteraction();
    ~QtInteraction() override;

    QDateTime now() override;
    qint64 tickCount() override;
    void sleep(int milliseconds) override;
    void processEvents() override;
    int startTimer(int milliseconds, std::function<void()> fire) override;
    void stopTimer(int id) override;
    void beep() override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    void setWaitCursor(bool on) override;

    // How long a desktop helper (xdg-open, lp) may take to fail before it counts as working:
    // without a program for the file or without a printer they end at once; a viewer the user
    // now looks at is still running.
    void setHelperFailureWindow(int milliseconds) { helperFailureWindowMs_ = milliseconds; }

protected:
    int doMessage(MessageRequest& request) override;
    bool doInputQuery(const QString& caption, const QString& prompt, QString& value) override;
    QString doOpenFile(const FileDialogRequest& request) override;
    QString doSaveFile(const FileDialogRequest& request) override;
    QString doSelectFolder(const QString& title, const QString& initialDir) override;
    bool doPrintDialog(PrintSetup& setup) override;
    int doShowModal(TForm& form) override;
    bool doShellOpen(const QString& path) override;
    bool doShellPrint(const QString& path) override;

private:
    QElapsedTimer clock_;
    std::map<int, QTimer*> timers_;
    int lastTimerId_ = 0;
    int helperFailureWindowMs_ = 1500;
};

// "Text|*.a;*.b|Other|*.c" as Qt's name filters: "Text (*.a *.b)", "Other (*.c)".
QStringList qtNameFilters(const QString& filter);

// A message's text as a message box shows it: a carriage return, alone or beside a line feed,
// breaks the line once, as the original's boxes broke it.
QString messageLines(const QString& text);

} // namespace zorva::ui
