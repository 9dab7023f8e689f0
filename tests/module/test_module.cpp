// The library as the host sees it: loaded with dlopen, driven only through its three exports.
#include "dbside/Database.h"
#include "host/HostSession.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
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

TEST(Module, HostHandsOverItsSessionShowsTheConsoleAndReleasesTheModule)
{
    QTemporaryDir dir;
    auto connection = dbside::createDatabase(dir.filePath("erp.db"), "host");
    host::SessionOptions session;
    session.language = 3;
    session.user = "DEMO";
    host::writeSessionRows(connection->sessionHandle(), session);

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

} // namespace
} // namespace zorva
