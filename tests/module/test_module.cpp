// The library as the host sees it: loaded with dlopen, driven only through its three exports.
#include "dbside/Database.h"
#include "host/HostSession.h"
#include "host/Menu.h"
#include "platform/db/Query.h"
#include "main/TestLocations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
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
    const QByteArray library = QFileInfo(zorva::test::location("ZORVA_MODULE_PATH")).canonicalFilePath().toLocal8Bit();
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
    // Each modal window by its name and the tabs it showed ("F_eDoc[MDF-e]").
    const QStringList& windows() const { return windows_; }
    const QList<std::pair<QString, QRect>>& frames() const { return frames_; }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (qEnvironmentVariableIsSet("DEBUG_ANSWERER") && dbg_.elapsed() > 1000) {
            dbg_.restart();
            fprintf(stderr, "modal=%s popup=%s active=%s\n", modal ? qPrintable(modal->objectName()) : "-",
                    QApplication::activePopupWidget() ? qPrintable(QApplication::activePopupWidget()->objectName()) : "-",
                    QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "-");
        }
        if (!modal)
            return;
        // A window that refused to close (or closed late) is asked again, without being counted twice.
        if (modal == last_) {
            if (lastAt_.elapsed() > 500) {
                lastAt_.restart();
                QTimer::singleShot(0, modal, &QWidget::close);
            }
            return;
        }
        last_ = modal;
        lastAt_.restart();
        QStringList text;
        for (const QLabel* label : modal->findChildren<QLabel*>())
            text << label->text();
        for (const QTextEdit* memo : modal->findChildren<QTextEdit*>())
            text << memo->toPlainText();
        for (const QPlainTextEdit* memo : modal->findChildren<QPlainTextEdit*>())
            text << memo->toPlainText();
        text.removeAll(QString());
        texts_ << text.join(u' ');
        QStringList tabs;
        for (const QTabBar* bar : modal->findChildren<QTabBar*>())
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    tabs << bar->tabText(i);
        windows_ << modal->objectName() + (tabs.isEmpty() ? QString() : "[" + tabs.join(',') + "]");
        // The frame of every window but the message boxes, which Qt places itself.
        if (modal->inherits("zorva::ui::TForm"))
            frames_ << std::pair{modal->objectName(), modal->frameGeometry()};
        // The error dialog closes with its button; a message box with its escape button.
        if (auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1")))
            QTimer::singleShot(0, ok, &QAbstractButton::click);
        else if (auto* sair = modal->findChild<QAbstractButton*>(QStringLiteral("B_Sair")); sair && sair->isEnabled())
            QTimer::singleShot(0, sair, &QAbstractButton::click);
        else
            QTimer::singleShot(0, modal, &QWidget::close);
    }

    QTimer timer_;
    QList<std::pair<QString, QRect>> frames_;
    QPointer<QWidget> last_;
    QElapsedTimer lastAt_;
    QElapsedTimer dbg_ = [] { QElapsedTimer t; t.start(); return t; }();
    QStringList texts_;
    QStringList windows_;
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
    nm.start("nm", {"-D", "--defined-only", zorva::test::location("ZORVA_MODULE_PATH")});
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
        host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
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
            host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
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
    host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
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
        host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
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
        host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
        module.Ex_F_Cte(true); // before DBSync: no database yet
        EXPECT_EQ(topLevel("F_Cte"), nullptr);
        module.DBSync(nullptr);
        module.LibExit();
    }
    ASSERT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains("Data_Base")) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[1].contains(QStringLiteral("não entregou a conexão com o banco de dados")))
        << dialogs.texts()[1].toStdString();

    // and the module still works once it gets its connection
    {
        host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
        module.DBSync(connection->sessionHandle());
        module.Ex_F_Cte(false);
        EXPECT_NE(topLevel("F_Cte"), nullptr);
        module.LibExit();
    }
    EXPECT_EQ(dialogs.texts().size(), 2);
}

// The session's language sets the default locale while the module is loaded (Qt's folder dialog
// and calendars follow it); LibExit gives the host its own locale back.
TEST_F(Host, TheSessionsLanguageSetsTheLocaleUntilLibExit)
{
    struct Caso {
        int idioma;
        const char* locale;
    };
    const QLocale doHost(QLocale::German, QLocale::Germany);
    QLocale::setDefault(doHost);
    for (const Caso& caso : {Caso{1, "pt_BR"}, Caso{2, "es_PY"}, Caso{3, "en_US"}}) {
        // The fixture's database, its session rows written again for each language.
        db::Query::run(*connection, QStringLiteral("DELETE FROM ZORVA.ZORVA_SESSION"));
        host::SessionOptions session;
        session.language = caso.idioma;
        session.user = "DEMO";
        host::writeSessionRows(connection->sessionHandle(), session);
        host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
        module.DBSync(connection->sessionHandle());
        EXPECT_EQ(QLocale().name(), QString::fromLatin1(caso.locale)) << caso.idioma;
        module.LibExit();
        EXPECT_EQ(QLocale(), doHost) << caso.idioma;
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(Host, DatabaseErrorWhileTheConsoleIsBuiltIsShown)
{
    // The console lists the CT-es when it opens: without their table that fails.
    connection->execute("DROP VIEW IF EXISTS ZORVA_FIS.V_CTE");
    connection->execute("DROP TABLE ZORVA_FIS.CTE");
    DialogAnswerer dialogs;
    {
        host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
        module.DBSync(connection->sessionHandle());
        module.Ex_F_Cte(false);
        module.LibExit();
    }
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains("CTE", Qt::CaseInsensitive)) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(topLevel("F_Cte"), nullptr);
}

// The host's menu lists what the module offered when it loaded and opens each screen through its
// entry point, with the id the user gave.
TEST_F(Host, TheMenuOpensTheScreensTheErpsOtherScreensReach)
{
    struct Case {
        const char* entry;
        QString window; // the window shown with its tabs, or the text of the message shown
    };
    const Case cases[] = {
        {"gerenciarMDFe", "F_eDoc[MDFe]"},
        {"gerenciarRomaneio", "F_eDoc[Romaneio]"},
        {"gerenciarOrdemCompra", "F_eDoc[Ordem de Compra]"},
        {"gerenciarViagem", "F_eDoc[Viagem]"},
        {"gerenciarNFe", "F_eDoc[NFe]"},
        {"TF_Titulo_Receber_Novo", "F_Titulo_Receber_Novo["},
        {"TF_CteImportarArquivoXML", "F_CteImportarArquivoXML"},
        {"TF_Recebimento_Titulo", "F_Recebimento_Titulo"},
        {"TF_Instrucao_Titulo", "F_Instrucao_Titulo"},
        {"TF_MotivoDevolucao", "F_MotivoDevolucao"},
        {"TF_DevolucaoMercadoriaAssistente", "F_DevolucaoMercadoriaAssistente"},
    };
    DialogAnswerer dialogs;
    {
        host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
        module.DBSync(connection->sessionHandle());
        QStringList offered;
        for (const host::MenuEntry& e : host::menuEntries())
            offered << e.name;
        for (const char* page : {"gerenciarNFe", "gerenciarRomaneio", "gerenciarOrdemCompra", "gerenciarViagem", "gerenciarMDFe"})
            EXPECT_TRUE(offered.contains(page)) << page;

        bool giveUp = false;
        QList<std::int64_t> asked;
        host::MenuWindow menu([] {}, [&](const host::MenuEntry& entry, std::int64_t& id) {
            id = entry.defaultId;
            asked << id;
            return !giveUp;
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.entry);
            auto* button = menu.findChild<QPushButton*>(c.entry);
            ASSERT_NE(button, nullptr);
            const qsizetype before = dialogs.windows().size();
            button->click();
            const QStringList shown = dialogs.windows().mid(before);
            const QStringList texts = dialogs.texts().mid(before);
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&c](const QString& w) { return w.startsWith(c.window); })
                        || texts.contains(c.window))
                << shown.join(" | ").toStdString() << " / " << dialogs.texts().mid(before).join(" | ").toStdString();
        }
        // Every window the entry points opened lies whole on the laptop's screen the tests run on.
        const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(tela.size(), QSize(1366, 768));
        EXPECT_GE(dialogs.frames().size(), 8);
        for (const auto& [nome, moldura] : dialogs.frames())
            EXPECT_TRUE(tela.contains(moldura)) << nome.toStdString() << " " << moldura.x() << "," << moldura.y() << " "
                                                << moldura.width() << "x" << moldura.height();
        EXPECT_EQ(asked, (QList<std::int64_t>{1, 1, 33500, 33500, 1008, 0}))
            << "only the manager's pages and the goods return's operation take an id";

        giveUp = true;
        const qsizetype before = dialogs.windows().size();
        menu.findChild<QPushButton*>("gerenciarMDFe")->click();
        EXPECT_EQ(dialogs.windows().size(), before) << "a user who gives up on the id opens nothing";
        module.LibExit();
    }
    // The module loaded again offers its entries again, each once.
    {
        host::ModuleLibrary module(zorva::test::location("ZORVA_MODULE_PATH"));
        EXPECT_EQ(std::count_if(host::menuEntries().begin(), host::menuEntries().end(),
                                [](const host::MenuEntry& e) { return e.name == "gerenciarMDFe"; }),
                  1);
        module.LibExit();
    }
    host::menuEntries().clear();
}

} // namespace
} // namespace zorva

namespace zorva {
namespace {

TEST(HostIdPrompt, IsWideEnoughForItsWholeCaption)
{
    for (const char* caption : {"Gerenciador e-Doc: NF-e", "Gerenciador e-Doc: Ordem de Compra", "Devolução"}) {
        SCOPED_TRACE(caption);
        const host::MenuEntry entry{"entrada", QString::fromUtf8(caption), "Id da nota fiscal", 1008, nullptr};
        QInputDialog dialog;
        host::prepareIdDialog(dialog, entry);
        dialog.show();
        QFont bold = dialog.font();
        bold.setBold(true);
        // The caption, in the bold a title bar uses, beside the close button.
        EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(entry.caption) + 100);
        EXPECT_EQ(dialog.windowTitle(), entry.caption);
        EXPECT_EQ(dialog.labelText(), "Id da nota fiscal");
        EXPECT_EQ(dialog.intValue(), 1008);
    }
}

} // namespace
} // namespace zorva
