// The Qt Interaction's file dialogs on the folder of the open database. On POSIX, closing any
// descriptor of a file drops every lock the process holds on it: a dialog that opened the
// database file to choose its icon or type would silently take SQLite's lock away, and another
// process could then remove the live WAL files under the module.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/QtInteraction.h"
#include "main/CaseName.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>

namespace zorva::ui {
namespace {

// True while this process holds a POSIX lock on the file (the kernel's table of locks).
bool processLocks(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QString pid = QString::number(::getpid());
    const QString inode = QString::number(info.st_ino);
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 08:01:56789 1073741826 1073742335"
        const QStringList fields = QString::fromLatin1(line).simplified().split(u' ');
        if (fields.size() >= 6 && fields[1] == QLatin1String("POSIX") && fields[4] == pid
            && fields[5].section(u':', 2) == inode)
            return true;
    }
    return false;
}

// Cancels the file dialog once it has listed the folder and looked at its files.
class CancelWhenListed {
public:
    CancelWhenListed()
    {
        poll_.setInterval(20);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll_.stop();
            // Long enough for the dialog's background gatherer to fetch each file's details.
            QTimer::singleShot(1500, dialog, &QFileDialog::reject);
        });
        poll_.start();
    }

private:
    QTimer poll_;
};

struct DialogCase {
    const char* name;
    std::function<void(QtInteraction&, const QString& folder)> open;
};

void PrintTo(const DialogCase& dialog, std::ostream* os)
{
    *os << dialog.name;
}

class QtFileDialogs : public ::testing::TestWithParam<DialogCase> {};

TEST_P(QtFileDialogs, LeaveTheDatabaseLockHeld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    auto connection = db::Connection::open(path);
    connection->execute(QStringLiteral("CREATE TABLE T (A NUMBER)"));
    db::Query::run(*connection, QStringLiteral("INSERT INTO T VALUES (1)"));
    const QString files[] = {path, path + QStringLiteral("-shm")};
    for (const QString& file : files)
        ASSERT_TRUE(processLocks(file)) << "SQLite holds its locks in WAL mode: " << file.toStdString();

    QtInteraction qt;
    CancelWhenListed cancel;
    GetParam().open(qt, dir.path());
    for (const QString& file : files)
        EXPECT_TRUE(processLocks(file)) << "the dialog opened and closed " << file.toStdString();
}

const DialogCase kDialogs[] = {
    {"Open", [](QtInteraction& qt, const QString& folder) {
         FileDialogRequest request;
         request.initialDir = folder;
         qt.openFile(request);
     }},
    {"Save", [](QtInteraction& qt, const QString& folder) {
         FileDialogRequest request;
         request.title = QStringLiteral("Exportar");
         request.filter = QStringLiteral("Planilha|*.xlsx|Todos|*.*");
         request.initialDir = folder;
         request.fileName = QStringLiteral("lista.xlsx");
         qt.saveFile(request);
     }},
    {"Folder", [](QtInteraction& qt, const QString& folder) { qt.selectFolder(QStringLiteral("Pasta"), folder); }},
};

INSTANTIATE_TEST_SUITE_P(EachDialog, QtFileDialogs, ::testing::ValuesIn(kDialogs),
                         zorva::test::CaseName());

} // namespace
} // namespace zorva::ui
