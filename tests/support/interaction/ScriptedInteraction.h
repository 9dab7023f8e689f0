#pragma once
// The Interaction of the tests. Every prompt (message box, input, file, folder and print
// dialogs, modal forms) is recorded and answered by the next step of the test's script; a
// prompt the script did not expect fails the test, as does a step left unused. Time stands
// still until the test advances it; shell actions, beeps and the clipboard are recorded only.
//
//     test::ScriptedInteraction ui;
//     ui.answer(ui::mrYes, "Deseja gravar");
//     ui.onModal("F_Filtro", [](test::FormDriver& f) { f.type("Edit1", "abc"); f.click("B_OK"); });
#include "FormDriver.h"
#include "platform/ui/Form.h"
#include "platform/ui/Interaction.h"

#include <deque>
#include <vector>

namespace zorva::test {

enum class PromptKind { Message, InputQuery, OpenFile, SaveFile, SelectFolder, Print, Modal };

struct Prompt {
    PromptKind kind = PromptKind::Message;
    QString title{};
    // The message, the input's prompt, the dialog's file name or folder, the modal form's name.
    QString text{};
    ui::TMsgDlgType type = ui::mtInformation;
    ui::TMsgDlgButtons buttons = 0;
    ui::TMsgDlgBtn defaultButton = ui::TMsgDlgBtn(0);
    int height = 0;
    QString checkBoxCaption{};
    QString filter{};
    QString defaultExt{};
};

QString describe(const Prompt& prompt);

class ScriptedInteraction : public ui::Interaction {
public:
    // Installs itself for its lifetime.
    ScriptedInteraction();
    ~ScriptedInteraction() override;

    // Script steps, consumed in order. `contains` must be part of the prompt's text (any text
    // when empty).
    ScriptedInteraction& answer(int modalResult, const QString& contains = {});
    // A message with a check box: the answer and the state the check box is left in.
    ScriptedInteraction& answerChecked(int modalResult, bool checked, const QString& contains = {});
    // Acknowledges a message that has only OK.
    ScriptedInteraction& acknowledge(const QString& contains = {});
    ScriptedInteraction& answerInput(const QString& value, const QString& contains = {});
    ScriptedInteraction& cancelInput(const QString& contains = {});
    // Open and save dialogs: the path chosen; empty cancels.
    ScriptedInteraction& chooseOpenFile(const QString& path);
    ScriptedInteraction& chooseSaveFile(const QString& path);
    ScriptedInteraction& chooseFolder(const QString& path);
    ScriptedInteraction& confirmPrint(const QString& printer, int copies);
    ScriptedInteraction& cancelPrint();
    // The print dialog's "print to file": a PDF file instead of a printer.
    ScriptedInteraction& confirmPrintToFile(const QString& pdf, int copies = 1);
    // A modal form of this objectName: shown, then driven; the driver must end it.
    ScriptedInteraction& onModal(const QString& formName, std::function<void(FormDriver&)> drive);

    const std::vector<Prompt>& prompts() const { return prompts_; }
    // Texts of the message boxes shown so far.
    QStringList messages() const;
    bool scriptDone() const { return steps_.empty(); }

    // Shell actions.
    const QStringList& opened() const { return opened_; }
    const QStringList& printed() const { return printed_; }
    void setShellResult(bool result) { shellResult_ = result; }

    // The clock: starts at a fixed date; advance moves it and fires the timers that fall due,
    // in order. sleep moves it without firing anything.
    void setNow(const QDateTime& now);
    void advance(int milliseconds);
    qint64 slept() const { return slept_; }
    int activeTimers() const { return int(timers_.size()); }

    int beeps() const { return beeps_; }
    int waitCursorDepth() const { return waitCursor_; }
    int processEventsCalls() const { return processed_; }

    QDateTime now() override;
    qint64 tickCount() override { return clock_; }
    void sleep(int milliseconds) override;
    void processEvents() override;
    int startTimer(int milliseconds, std::function<void()> fire) override;
    void stopTimer(int id) override;
    void beep() override { ++beeps_; }
    void setClipboardText(const QString& text) override { clipboard_ = text; }
    QString clipboardText() override { return clipboard_; }
    void setWaitCursor(bool on) override { waitCursor_ += on ? 1 : -1; }

protected:
    int doMessage(ui::MessageRequest& request) override;
    bool doInputQuery(const QString& caption, const QString& prompt, QString& value) override;
    QString doOpenFile(const ui::FileDialogRequest& request) override;
    QString doSaveFile(const ui::FileDialogRequest& request) override;
    QString doSelectFolder(const QString& title, const QString& initialDir) override;
    bool doPrintDialog(ui::PrintSetup& setup) override;
    int doShowModal(ui::TForm& form) override;
    bool doShellOpen(const QString& path) override;
    bool doShellPrint(const QString& path) override;

private:
    struct Step {
        PromptKind kind = PromptKind::Message;
        QString contains{};
        int result = ui::mrOk;
        bool accepted = true;
        bool checked = false;
        QString value{};
        ui::PrintSetup print{};
        std::function<void(FormDriver&)> drive{};
    };
    struct Timer {
        int id;
        qint64 due;
        std::function<void()> fire;
    };

    ScriptedInteraction& add(Step step);
    // Records the prompt and returns the step answering it, or nothing (the test has failed).
    std::optional<Step> take(const Prompt& prompt);
    QString fileDialog(PromptKind kind, const ui::FileDialogRequest& request);
    void fireDue(qint64 until);

    Interaction* previous_;
    std::deque<Step> steps_;
    std::vector<Prompt> prompts_;
    QStringList opened_;
    QStringList printed_;
    ui::WindowWatcher previousWatcher_;
    bool shellResult_ = true;
    QDateTime start_;
    qint64 clock_ = 0;
    qint64 slept_ = 0;
    std::vector<Timer> timers_;
    int lastTimer_ = 0;
    int beeps_ = 0;
    int waitCursor_ = 0;
    int processed_ = 0;
    QString clipboard_;
};

} // namespace zorva::test
