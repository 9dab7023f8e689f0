#include "QtInteraction.h"

#include "Form.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMimeDatabase>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace zorva::ui {
namespace {

QStyle::StandardPixmap iconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
    }
    return QStyle::StandardPixmap(-1);
}

// A message box that closes only through one of its buttons; Esc and the close button count
// as Cancel when there is one, or as the only button.
class MessageDialog : public QDialog {
public:
    explicit MessageDialog(const MessageRequest& request)
    {
        const QString title = request.title.isEmpty() ? standardTitle(request.type) : request.title;
        setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
        auto* column = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        if (request.type != mtCustom) {
            auto* icon = new QLabel(this);
            icon->setPixmap(style()->standardIcon(iconOf(request.type)).pixmap(32, 32));
            row->addWidget(icon, 0, Qt::AlignTop);
        }
        row->addWidget(new QLabel(messageLines(request.text), this), 1);
        column->addLayout(row);
        if (!request.checkBoxCaption.isEmpty()) {
            check_ = new QCheckBox(request.checkBoxCaption, this);
            check_->setChecked(request.checked);
            if (request.checkBoxWidth > 0)
                check_->setFixedWidth(request.checkBoxWidth);
            column->addWidget(check_);
        }
        addButtons(request, column);
        if (request.height > 0)
            setFixedHeight(request.height);
    }

    int result = mrNone;
    bool checked() const { return check_ && check_->isChecked(); }

    void reject() override
    {
        if (rejectResult_ != mrNone)
            finish(rejectResult_);
    }

private:
    void addButtons(const MessageRequest& request, QVBoxLayout* column)
    {
        auto* row = new QHBoxLayout;
        row->addStretch();
        const std::vector<TMsgDlgBtn> buttons = buttonsOf(request.buttons);
        for (TMsgDlgBtn button : buttons) {
            auto* push = new QPushButton(buttonCaption(button), this);
            const int answer = modalResultOf(button);
            connect(push, &QPushButton::clicked, this, [this, answer] { finish(answer); });
            if (button == request.defaultButton || (!request.defaultButton && button == buttons.front()))
                push->setDefault(true);
            row->addWidget(push);
        }
        if (request.buttons & mbCancel)
            rejectResult_ = mrCancel;
        else if (buttons.size() == 1)
            rejectResult_ = modalResultOf(buttons.front());
        column->addLayout(row);
    }

    void finish(int answer)
    {
        result = answer;
        done(answer);
    }

    QCheckBox* check_ = nullptr;
    int rejectResult_ = mrNone;
};

} // namespace

QString messageLines(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QStringList qtNameFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts[i] + QStringLiteral(" (") + parts[i + 1].split(u';').join(u' ') + u')');
    return filters;
}

QtInteraction::QtInteraction()
{
    clock_.start();
}

QtInteraction::~QtInteraction()
{
    for (auto& [id, timer] : timers_)
        delete timer;
}

int QtInteraction::doMessage(MessageRequest& request)
{
    MessageDialog box(request);
    box.exec();
    request.checked = box.checked();
    return box.result;
}

bool QtInteraction::doInputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                QLineEdit::Normal, value, &ok);
    if (ok)
        value = typed;
    return ok;
}

namespace {

// Icons and type names from the file's kind and name alone. Qt's own provider reads the start
// of each listed file to guess its type; on POSIX, closing that descriptor drops every lock the
// process holds on the file, so a dialog shown on the folder of the open database (or its WAL
// files) would silently take SQLite's locks away. Nothing here ever opens a file.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return QAbstractFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QAbstractFileIconProvider::type(info);
        const QMimeType mime = mimeTypes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase mimeTypes_;
};

// Every file dialog is Qt's own (a native one would sniff the files in this process as well)
// with the provider above.
class FileDialog : public QFileDialog {
public:
    FileDialog(const QString& title, const QString& initialDir)
        : QFileDialog(QApplication::activeWindow(), title, initialDir)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setIconProvider(&icons_);
    }

private:
    NameOnlyIconProvider icons_;
};

QString runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    FileDialog dialog(request.title, request.initialDir);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.front()));
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

QString QtInteraction::doOpenFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtInteraction::doSaveFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

QString QtInteraction::doSelectFolder(const QString& title, const QString& initialDir)
{
    FileDialog dialog(title, initialDir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool QtInteraction::doPrintDialog(PrintSetup& setup)
{
    QPrinter printer;
    if (!setup.printer.isEmpty())
        printer.setPrinterName(setup.printer);
    printer.setCopyCount(setup.copies);
    printer.setCollateCopies(setup.collate);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setup.printer = printer.printerName();
    setup.copies = printer.copyCount();
    setup.collate = printer.collateCopies();
    setup.outputFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    return true;
}

int QtInteraction::doShowModal(TForm& form)
{
    QPointer<TForm> guard(&form);
    QEventLoop loop;
    // The form closes once the handler that set its result has returned, as a modal loop does;
    // a result set by the show handler itself ends the loop as soon as it starts.
    QObject::connect(&form, &TForm::modalResultChanged, &loop, [&] {
        if (guard && guard->endModalIfRequested())
            loop.quit();
    }, Qt::QueuedConnection);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.startModal();
    loop.exec();
    return guard ? guard->ModalResult() : int(mrCancel);
}

namespace {

// Runs the desktop's helper on a file and tells whether it did its job: one that ends in failure
// within `failureWindowMs` failed, one still running after the window is left to run on its own,
// beyond the module's life.
bool runDesktopHelper(const QString& program, const QString& path, int failureWindowMs)
{
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->start(program, {path});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (process->waitForFinished(failureWindowMs)) {
        const bool done = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return done;
    }
    // The list keeps every helper still at work reachable until it ends: a viewer outlives the
    // module, and the one who started it must reap it once it is closed.
    static auto* const atWork = new QList<QProcess*>;
    atWork->append(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        atWork->removeOne(process);
        process->deleteLater();
    });
    return true;
}

} // namespace

bool QtInteraction::doShellOpen(const QString& path)
{
    return runDesktopHelper(QStringLiteral("xdg-open"), path, helperFailureWindowMs_);
}

bool QtInteraction::doShellPrint(const QString& path)
{
    return runDesktopHelper(QStringLiteral("lp"), path, helperFailureWindowMs_);
}

QDateTime QtInteraction::now()
{
    return QDateTime::currentDateTime();
}

qint64 QtInteraction::tickCount()
{
    return clock_.elapsed();
}

void QtInteraction::sleep(int milliseconds)
{
    QThread::msleep(ulong(std::max(milliseconds, 0)));
}

void QtInteraction::processEvents()
{
    QCoreApplication::processEvents();
}

int QtInteraction::startTimer(int milliseconds, std::function<void()> fire)
{
    const int id = ++lastTimerId_;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, fire = std::move(fire)] {
        stopTimer(id);
        fire();
    });
    timers_[id] = timer;
    timer->start(milliseconds);
    return id;
}

void QtInteraction::stopTimer(int id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

void QtInteraction::beep()
{
    QApplication::beep();
}

void QtInteraction::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtInteraction::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void QtInteraction::setWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace zorva::ui
