// The library as the host sees it: loaded with dlopen, driven only through its three exports.
#include "dbside/Database.h"
#include "host/HostSession.h"
#include "platform/db/Query.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace zorva {
namespace {

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// True while some part of the library file is mapped into this process.
bool moduleMapped()
{
    const QByteArray library = QFileInfo(QStringLiteral(ZORVA_MODULE_PATH)).canonicalFilePath().toLocal8Bit();
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(library);
}

// The module shows its errors in real dialogs (its own Interaction, not the test's): this
// answers each modal window that comes up, keeping what it said.
class DialogAnswerer {
public:
    DialogAnswerer()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    const QStringList& texts() const { return texts_; }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_)
            return;
        last_ = modal;
        QStringList text;
        for (const QLabel* label : modal->findChildren<QLabel*>())
            text << label->text();
        for (const QTextEdit* memo : modal->findChildren<QTextEdit*>())
            text << memo->toPlainText();
        for (const QPlainTextEdit* memo : modal->findChildren<QPlainTextEdit*>())
            text << memo->toPlainText();
        text.removeAll(QString());
        texts_ << text.join(u' ');
        // The error dialog closes with its button; a message box with its escape button.
        if (auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1")))
            QTimer::singleShot(0, ok, &QAbstractButton::click);
        else
            QTimer::singleShot(0, modal, &QWidget::close);
    }

    QTimer timer_;
    QPointer<QWidget> last_;
    QStringList texts_;
};

class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = dbside::createDatabase(dir.filePath("erp.db"), "host");
        writeSession();
    }
    void writeSession()
    {
        host::SessionOptions session;
        session.language = 3;
        session.user = "DEMO";
        host::writeSessionRows(connection->sessionHandle(), session);
    }

    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection;
};

TEST(Module, ExportsTheThreeEntryPointsAndNothingElseOfOurs)
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", ZORVA_MODULE_PATH});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList ours;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QString symbol = line.section(' ', -1);
        if (!symbol.startsWith('_'))
            ours << symbol;
    }
    ours.sort();
    EXPECT_EQ(ours, (QStringList{"DBSync", "Ex_F_Cte", "LibExit"}));
}

TEST_F(Host, HandsOverItsSessionShowsTheConsoleAndReleasesTheModule)
{
    {
        host::ModuleLibrary module(ZORVA_MODULE_PATH);
        module.DBSync(connection->sessionHandle());
        EXPECT_EQ(db::Query::scalar(*connection, "select count(*) from zorva.zorva_session").toInt(), 0)
            << "DBSync takes the session rows away";

        module.Ex_F_Cte(false);
        QWidget* console = topLevel("F_Cte");
        ASSERT_NE(console, nullptr);
        EXPECT_TRUE(console->isVisible());
        console->grab();
        console->close();
        module.LibExit();
    }
    EXPECT_EQ(topLevel("F_Cte"), nullptr) << "nothing of the module outlives its unload";
}

TEST_F(Host, LoadsAndReleasesTheModuleTwice)
{
    ASSERT_FALSE(moduleMapped());
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        {
            host::ModuleLibrary module(ZORVA_MODULE_PATH);
            module.DBSync(connection->sessionHandle());
            module.Ex_F_Cte(false);
            QWidget* console = topLevel("F_Cte");
            ASSERT_NE(console, nullptr);
            console->grab();
            module.LibExit();
        }
        EXPECT_EQ(topLevel("F_Cte"), nullptr);
        EXPECT_FALSE(moduleMapped()) << "the host's unload takes the library out of the process";
        writeSession();
    }
}

TEST_F(Host, ExportsAfterLibExitWithoutUnloadLoadTheModuleAgain)
{
    host::ModuleLibrary module(ZORVA_MODULE_PATH);
    module.DBSync(connection->sessionHandle());
    module.LibExit();
    module.LibExit(); // nothing left to release

    writeSession();
    module.DBSync(connection->sessionHandle());
    EXPECT_EQ(db::Query::scalar(*connection, "select count(*) from zorva.zorva_session").toInt(), 0);
    module.Ex_F_Cte(false);
    ASSERT_NE(topLevel("F_Cte"), nullptr);
    module.LibExit();
    EXPECT_EQ(topLevel("F_Cte"), nullptr);
}

TEST_F(Host, LibExitFreesEveryWindowOfEveryConsole)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    {
        host::ModuleLibrary module(ZORVA_MODULE_PATH);
        module.DBSync(connection->sessionHandle());
        module.Ex_F_Cte(false);
        module.Ex_F_Cte(false);
        int consoles = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            consoles += w->objectName() == "F_Cte" && w->isVisible();
        EXPECT_EQ(consoles, 2);
        module.LibExit();
    }
    QStringList left;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            left << w->objectName() + " (" + w->metaObject()->className() + ")";
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

// An error inside an export is shown and the export returns: it never reaches the host.
TEST_F(Host, ErrorsInsideTheExportsAreShownAndNeverReachTheHost)
{
    DialogAnswerer dialogs;
    {
        host::ModuleLibrary module(ZORVA_MODULE_PATH);
        module.Ex_F_Cte(true); // before DBSync: no database yet
        EXPECT_EQ(topLevel("F_Cte"), nullptr);
        module.DBSync(nullptr);
        module.LibExit();
    }
    ASSERT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains("Data_Base")) << dialogs.texts()[0].toStdString();
    EXPECT_FALSE(dialogs.texts()[1].isEmpty());

    // and the module still works once it gets its connection
    {
        host::ModuleLibrary module(ZORVA_MODULE_PATH);
        module.DBSync(connection->sessionHandle());
        module.Ex_F_Cte(false);
        EXPECT_NE(topLevel("F_Cte"), nullptr);
        module.LibExit();
    }
    EXPECT_EQ(dialogs.texts().size(), 2);
}

TEST_F(Host, DatabaseErrorWhileTheConsoleIsBuiltIsShown)
{
    // The console lists the CT-es when it opens: without their table that fails.
    connection->execute("DROP VIEW IF EXISTS ZORVA_FIS.V_CTE");
    connection->execute("DROP TABLE ZORVA_FIS.CTE");
    DialogAnswerer dialogs;
    {
        host::ModuleLibrary module(ZORVA_MODULE_PATH);
        module.DBSync(connection->sessionHandle());
        module.Ex_F_Cte(false);
        module.LibExit();
    }
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains("CTE", Qt::CaseInsensitive)) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(topLevel("F_Cte"), nullptr);
}

} // namespace
} // namespace zorva
