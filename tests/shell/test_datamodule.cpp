// The data module: the session hand-over of DBSync, the connection hook of the module's own
// connections and the clock check of Ex_F_Cte.
#include "shell/U_Datamodule_Library.h"

#include "database/TestDatabase.h"
#include "dbside/SchemaLoader.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Language.h"
#include "platform/ui/Localizer.h"
#include "shell/U_Erro.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva {
namespace {

class DataModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaF_Erro();
        // DBSync and Ex_F_Cte are free functions that receive no module, so they reach the one
        // under test through this global.
        DataModule_Library = &module;
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the global is cleared while
        // the module still exists and never points to a dead one.
        DataModule_Library = nullptr;
        LiberaF_Erro();
        // The dispatcher is shared by the whole process; without the reset, a language set here
        // would leak into later tests.
        ui::LanguageDispatcher::instance().setActiveLanguage(1);
    }

    void sessionRow(const QString& name, const QString& value, int order)
    {
        db.exec("insert into zorva.zorva_session (name, c_value, n_value) values (:n, :c, :o)",
                {{"n", name}, {"c", value}, {"o", order}});
    }

    test::TestDatabase db;
    test::ScriptedInteraction ui;
    TDataModule_Library module;
};

TEST_F(DataModule, SessionRowsBecomeParameterLinesInTheirOrderAndAreDeleted)
{
    // The rows are written out of order, and n_value decides the order of the lines. The marker is
    // removed wherever it occurs, not just at the start: *BDE*SERVER*BDE*NAME becomes SERVERNAME.
    sessionRow("*BDE*USER NAME", "ANA", 3);
    sessionRow("*BDE*LANGUAGE", "3", 1);
    sessionRow("*BDE*SERVER*BDE*NAME", "ERP", 2);
    sessionRow("OTHER", "kept", 0);

    DBSync(db.connection().sessionHandle());

    EXPECT_EQ(module.Database1().params(), (QStringList{"LANGUAGE=3", "SERVERNAME=ERP", "USER NAME=ANA"}));
    EXPECT_EQ(db.count("zorva.zorva_session", "name like '*BDE*%'"), 0);
    EXPECT_EQ(db.count("zorva.zorva_session"), 1) << "rows meant for others stay";
    EXPECT_EQ(module.Database1().name(), QString("Data_Base"));
    EXPECT_TRUE(module.carriesConnection());
}

TEST_F(DataModule, LanguageFollowsTheSessionParameter)
{
    const struct {
        QString value;
        bool present;
        int language;
    } cases[] = {
        {"", false, 1}, {"", true, 1}, {"abc", true, 1}, {"3", true, 3}, {"2", true, 2}, {" 3 ", true, 3},
    };
    for (const auto& c : cases) {
        // Starting from language 2 shows that a missing, empty or non-numeric value actively sets
        // 1 instead of leaving the language alone. No cleanup is needed between cases because
        // DBSync deletes the rows it reads.
        ui::LanguageDispatcher::instance().setActiveLanguage(2);
        if (c.present)
            sessionRow("*BDE*LANGUAGE", c.value, 1);
        DBSync(db.connection().sessionHandle());
        EXPECT_EQ(ui::ActiveLanguage(), c.language) << qPrintable(c.value);
    }
}

TEST_F(DataModule, ASecondDBSyncWithoutRowsEmptiesTheParameters)
{
    sessionRow("*BDE*LANGUAGE", "3", 1);
    DBSync(db.connection().sessionHandle());
    // The first call consumed the row, so the second finds none; it must not keep the old lines or
    // language 3.
    DBSync(db.connection().sessionHandle());
    EXPECT_TRUE(module.Database1().params().isEmpty());
    EXPECT_EQ(ui::ActiveLanguage(), 1);
}

TEST_F(DataModule, DBSyncClosesTheDatasetsOpenOnTheModulesConnection)
{
    DBSync(db.connection().sessionHandle());
    db::Dataset onModule;
    // The connection is named Data_Base, so this also shows that the lookup by name ignores case.
    onModule.SetDatabaseName("DATA_BASE");
    onModule.SQL.SetText("select 1 X from dual");
    onModule.Open();
    auto other = db::Connection::open(":memory:");
    db::Dataset elsewhere;
    elsewhere.SetConnection(other.get());
    elsewhere.SQL.SetText("select 1 X from dual");
    elsewhere.Open();

    DBSync(db.connection().sessionHandle());

    EXPECT_FALSE(onModule.Active());
    EXPECT_TRUE(elsewhere.Active());
}

TEST_F(DataModule, OwnConnectionsEnableTheRoleAndTakeTheSessionCompany)
{
    // The database is a file because the seed, the host and the module's own connection must all
    // see the same data, while each has its own session. The seed connection closes at the end of
    // its block, before the host opens.
    QTemporaryDir dir;
    const QString file = dir.filePath("erp.db");
    {
        auto seed = db::Connection::open(file);
        dbside::loadSchema(*seed);
    }
    auto host = db::Connection::open(file, "host");
    const struct {
        QString line;
        qint64 company;
    } cases[] = {{{}, 1}, {"DEFAULT COMPANY=7", 7}, {"DEFAULT COMPANY=x", 1}};
    for (const auto& c : cases) {
        module.adoptHostConnection(host->sessionHandle());
        module.Database1().setParams(c.line.isEmpty() ? QStringList() : QStringList{c.line});
        auto own = module.AbreConexaoPropria();
        EXPECT_EQ(db::Query::scalar(*own, "select ZORVA.PKG_ZORVA.Get_Empresa from dual").toLongLong(), c.company)
            << qPrintable(c.line);
        EXPECT_EQ(own->enabledRoles(), QStringList{"ZORVA_USER"});
        EXPECT_EQ(own->params(), module.Database1().params());
    }
    // The host connection is local and ends with this test, but the module belongs to the fixture
    // and lives longer, so it must let go of the session first.
    module.Database1().release();
}

TEST_F(DataModule, TheControlsTranslationFileIsLoadedWhenPresent)
{
    ui::Localizer::instance().Clear();
    QTemporaryDir dir;
    module.CarregaTraducao(dir.path());
    EXPECT_FALSE(ui::Localizer::instance().Active()) << "without the file the built-in texts stay";

    // With all three sections Portuguese is chosen, and a file with only the English one falls
    // back to it. Truncating on each write keeps the first content out of the second case.
    const struct {
        QString content;
        QString language;
    } cases[] = {
        {"[English]\nA=Yes\n[Portuguese]\nA=Sim\n[Spanish]\nA=Si\n", "Portuguese"},
        {"[English]\nA=Yes\n", "English"},
    };
    for (const auto& c : cases) {
        QFile file(dir.filePath("traducaodevexpress.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content.toUtf8());
        file.close();
        module.CarregaTraducao(dir.path());
        EXPECT_EQ(ui::Localizer::instance().Language(), c.language);
    }
    // The texts now come from the second file: A is found there, while B is missing and returns
    // the built-in text passed in.
    EXPECT_EQ(ui::Localizer::instance().Text("A", "built-in"), QString("Yes"));
    EXPECT_EQ(ui::Localizer::instance().Text("B", "built-in"), QString("built-in"));
    ui::Localizer::instance().Clear();
}

TEST(ClockCheck, MoreThanThreeHoursEitherWayIsRefused)
{
    const QDateTime local(QDate(2024, 3, 5), QTime(10, 0));
    // The limit itself is accepted: 10800 seconds either way pass, while 10801 are refused, so the
    // difference is not rounded to minutes or hours.
    const struct {
        qint64 serverAheadSeconds;
        bool refused;
    } cases[] = {
        {0, false}, {3 * 3600, false}, {-3 * 3600, false}, {3 * 3600 + 60, true}, {-(3 * 3600 + 60), true},
        {3 * 3600 + 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelogioServidorDivergente(local.addSecs(c.serverAheadSeconds), local), c.refused)
            << c.serverAheadSeconds;
}

TEST_F(DataModule, ModalConsoleIsRefusedWhenTheServerClockIsFarAway)
{
    DBSync(db.connection().sessionHandle());
    ui.setNow(QDateTime::currentDateTime());
    db.connection().setClockOffset(3 * 3600 + 60);
    // The answer is queued before the call because the message is modal: it opens and closes
    // inside Ex_F_Cte.
    ui.acknowledge("Data/hora do servidor é muito diferente do computador local.");

    Ex_F_Cte(true);

    EXPECT_EQ(F_Cte, nullptr);
    EXPECT_EQ(ui.prompts().size(), 1u) << "the console itself never shows";
}

TEST_F(DataModule, ModalConsoleShowsAndIsFreedWhenItCloses)
{
    DBSync(db.connection().sessionHandle());
    ui.setNow(QDateTime::currentDateTime());
    bool shown = false;
    ui.onModal("F_Cte", [&](test::FormDriver& form) {
        shown = true;
        form.close();
    });

    Ex_F_Cte(true);

    EXPECT_TRUE(shown);
    EXPECT_EQ(F_Cte, nullptr);
}

TEST_F(DataModule, NonModalConsoleSkipsTheClockCheckAndStaysOpen)
{
    DBSync(db.connection().sessionHandle());
    // Ten hours would be refused in the modal case; here the console must open without a prompt.
    db.connection().setClockOffset(10 * 3600);

    Ex_F_Cte(false);

    ASSERT_NE(F_Cte, nullptr);
    EXPECT_TRUE(F_Cte->isVisible());
    EXPECT_TRUE(ui.prompts().empty());
    F_Cte->Close();
    // The closed console is freed by a deferred delete, which Qt carries out only when events are
    // delivered. No event loop runs in the test, so the delivery is forced before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(F_Cte, nullptr) << "its own closing releases the console";
}

} // namespace
} // namespace zorva
