#include "ScriptedInteraction.h"

#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace zorva::test {
namespace {

const char* kindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Message: return "message";
    case PromptKind::InputQuery: return "input query";
    case PromptKind::OpenFile: return "open dialog";
    case PromptKind::SaveFile: return "save dialog";
    case PromptKind::SelectFolder: return "folder dialog";
    case PromptKind::Print: return "print dialog";
    case PromptKind::Modal: return "modal form";
    }
    return "?";
}

bool offers(ui::TMsgDlgButtons buttons, int result)
{
    for (ui::TMsgDlgBtn button : ui::buttonsOf(buttons))
        if (ui::modalResultOf(button) == result)
            return true;
    return false;
}

} // namespace

QString describe(const Prompt& prompt)
{
    return QStringLiteral("%1 \"%2\" titled \"%3\"")
        .arg(QString::fromLatin1(kindName(prompt.kind)), prompt.text, prompt.title);
}

ScriptedInteraction::ScriptedInteraction()
    : previous_(Interaction::install(this)), start_(QDate(2024, 3, 5), QTime(10, 0))
{
    // Every form a test opens must open whole on the laptop's screen the tests run on.
    previousWatcher_ = ui::watchShownWindows([](const QWidget& window) {
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        const QRect frame = window.frameGeometry();
        if (screen && !screen->availableGeometry().contains(frame))
            ADD_FAILURE() << "the window " << window.objectName().toStdString() << " (" << frame.x() << ","
                          << frame.y() << " " << frame.width() << "x" << frame.height()
                          << ") reaches past the screen";
    });
}

ScriptedInteraction::~ScriptedInteraction()
{
    ui::watchShownWindows(std::move(previousWatcher_));
    Interaction::install(previous_);
    for (const Step& step : steps_)
        ADD_FAILURE() << "the script expected a " << kindName(step.kind) << " \""
                      << step.contains.toStdString() << "\" that never came";
}

ScriptedInteraction& ScriptedInteraction::add(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedInteraction& ScriptedInteraction::answer(int modalResult, const QString& contains)
{
    return add({PromptKind::Message, contains, modalResult});
}

ScriptedInteraction& ScriptedInteraction::answerChecked(int modalResult, bool checked, const QString& contains)
{
    Step step{PromptKind::Message, contains, modalResult};
    step.checked = checked;
    return add(std::move(step));
}

ScriptedInteraction& ScriptedInteraction::acknowledge(const QString& contains)
{
    return answer(ui::mrOk, contains);
}

ScriptedInteraction& ScriptedInteraction::answerInput(const QString& value, const QString& contains)
{
    Step step{PromptKind::InputQuery, contains};
    step.value = value;
    return add(std::move(step));
}

ScriptedInteraction& ScriptedInteraction::cancelInput(const QString& contains)
{
    Step step{PromptKind::InputQuery, contains};
    step.accepted = false;
    return add(std::move(step));
}

ScriptedInteraction& ScriptedInteraction::chooseOpenFile(const QString& path)
{
    Step step{PromptKind::OpenFile, {}};
    step.value = path;
    return add(std::move(step));
}

ScriptedInteraction& ScriptedInteraction::chooseSaveFile(const QString& path)
{
    Step step{PromptKind::SaveFile, {}};
    step.value = path;
    return add(std::move(step));
}

ScriptedInteraction& ScriptedInteraction::chooseFolder(const QString& path)
{
    Step step{PromptKind::SelectFolder, {}};
    step.value = path;
    return add(std::move(step));
}

ScriptedInteraction& ScriptedInteraction::confirmPrint(const QString& printer, int copies)
{
    Step step{PromptKind::Print, {}};
    step.print.printer = printer;
    step.print.copies = copies;
    return add(std::move(step));
}

ScriptedInteraction& ScriptedInteraction::confirmPrintToFile(const QString& pdf, int copies)
{
    Step step{PromptKind::Print, {}};
    step.print.copies = copies;
    step.print.outputFile = pdf;
    return add(std::move(step));
}

ScriptedInteraction& ScriptedInteraction::cancelPrint()
{
    Step step{PromptKind::Print, {}};
    step.accepted = false;
    return add(std::move(step));
}

ScriptedInteraction& ScriptedInteraction::onModal(const QString& formName, std::function<void(FormDriver&)> drive)
{
    Step step{PromptKind::Modal, formName};
    step.drive = std::move(drive);
    return add(std::move(step));
}

QStringList ScriptedInteraction::messages() const
{
    QStringList texts;
    for (const Prompt& prompt : prompts_)
        if (prompt.kind == PromptKind::Message)
            texts.append(prompt.text);
    return texts;
}

std::optional<ScriptedInteraction::Step> ScriptedInteraction::take(const Prompt& prompt)
{
    prompts_.push_back(prompt);
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected " << describe(prompt).toStdString();
        return std::nullopt;
    }
    Step next = std::move(steps_.front());
    steps_.pop_front();
    const bool matches = next.kind == prompt.kind
        && (prompt.kind == PromptKind::Modal ? next.contains.compare(prompt.text, Qt::CaseInsensitive) == 0
                                             : prompt.text.contains(next.contains));
    if (!matches) {
        ADD_FAILURE() << "the script expected a " << kindName(next.kind) << " \""
                      << next.contains.toStdString() << "\" but got " << describe(prompt).toStdString();
        return std::nullopt;
    }
    return next;
}

int ScriptedInteraction::doMessage(ui::MessageRequest& request)
{
    Prompt prompt{PromptKind::Message, request.title, request.text, request.type, request.buttons,
                  request.defaultButton, request.height, request.checkBoxCaption};
    const std::optional<Step> step = take(prompt);
    if (!step)
        return ui::mrNone;
    if (!offers(request.buttons, step->result)) {
        ADD_FAILURE() << "answer " << step->result << " is not a button of " << describe(prompt).toStdString();
        return ui::mrNone;
    }
    if (!request.checkBoxCaption.isEmpty())
        request.checked = step->checked;
    return step->result;
}

bool ScriptedInteraction::doInputQuery(const QString& caption, const QString& prompt, QString& value)
{
    const std::optional<Step> step = take({PromptKind::InputQuery, caption, prompt});
    if (!step || !step->accepted)
        return false;
    value = step->value;
    return true;
}

QString ScriptedInteraction::fileDialog(PromptKind kind, const ui::FileDialogRequest& request)
{
    Prompt prompt{kind, request.title, request.fileName};
    prompt.filter = request.filter;
    prompt.defaultExt = request.defaultExt;
    const std::optional<Step> step = take(prompt);
    return step ? step->value : QString();
}

QString ScriptedInteraction::doOpenFile(const ui::FileDialogRequest& request)
{
    return fileDialog(PromptKind::OpenFile, request);
}

QString ScriptedInteraction::doSaveFile(const ui::FileDialogRequest& request)
{
    return fileDialog(PromptKind::SaveFile, request);
}

QString ScriptedInteraction::doSelectFolder(const QString& title, const QString& initialDir)
{
    const std::optional<Step> step = take({PromptKind::SelectFolder, title, initialDir});
    return step ? step->value : QString();
}

bool ScriptedInteraction::doPrintDialog(ui::PrintSetup& setup)
{
    const std::optional<Step> step = take({PromptKind::Print, {}, setup.printer});
    if (!step || !step->accepted)
        return false;
    setup.printer = step->print.printer;
    setup.copies = step->print.copies;
    setup.outputFile = step->print.outputFile;
    return true;
}

int ScriptedInteraction::doShowModal(ui::TForm& form)
{
    const std::optional<Step> step = take({PromptKind::Modal, form.Caption(), form.objectName()});
    if (!step)
        return ui::mrCancel;
    // The form gives the focus back to the window that was active once it is gone.
    form.startModal();
    FormDriver driver(form);
    try {
        if (step->drive)
            step->drive(driver);
    } catch (...) {
        form.abandonModal();
        throw;
    }
    if (form.IsModal() && !form.endModalIfRequested()) {
        ADD_FAILURE() << "the script left the modal form " << form.objectName().toStdString() << " open";
        form.abandonModal();
        return ui::mrCancel;
    }
    return form.ModalResult();
}

bool ScriptedInteraction::doShellOpen(const QString& path)
{
    opened_.append(path);
    return shellResult_;
}

bool ScriptedInteraction::doShellPrint(const QString& path)
{
    printed_.append(path);
    return shellResult_;
}

void ScriptedInteraction::setNow(const QDateTime& now)
{
    start_ = now.addMSecs(-clock_);
}

QDateTime ScriptedInteraction::now()
{
    return start_.addMSecs(clock_);
}

void ScriptedInteraction::sleep(int milliseconds)
{
    slept_ += milliseconds;
    clock_ += milliseconds;
}

void ScriptedInteraction::fireDue(qint64 until)
{
    for (;;) {
        auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.id < b.id;
        });
        if (due == timers_.end() || due->due > until)
            return;
        clock_ = std::max(clock_, due->due);
        const std::function<void()> fire = std::move(due->fire);
        timers_.erase(due);
        fire();
    }
}

void ScriptedInteraction::advance(int milliseconds)
{
    const qint64 target = clock_ + milliseconds;
    fireDue(target);
    clock_ = target;
}

void ScriptedInteraction::processEvents()
{
    ++processed_;
    fireDue(clock_);
    QCoreApplication::processEvents();
}

int ScriptedInteraction::startTimer(int milliseconds, std::function<void()> fire)
{
    timers_.push_back({++lastTimer_, clock_ + milliseconds, std::move(fire)});
    return lastTimer_;
}

void ScriptedInteraction::stopTimer(int id)
{
    std::erase_if(timers_, [id](const Timer& timer) { return timer.id == id; });
}

} // namespace zorva::test
