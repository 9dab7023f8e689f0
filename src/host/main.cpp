// zorva-host: stands in for the ERP executable. It opens (or creates) the database, leaves the
// session rows for the module, loads the module and drives it through its three exports.
#include "HostSession.h"
#include "Menu.h"

#include "dbside/Database.h"
#include "dbside/SchemaLoader.h"
#include "dbside/routines/StandIns.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace {

QString moduleLibraryPath()
{
    const QString fromEnvironment = qEnvironmentVariable("ZORVA_CTE_LIBRARY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../module/") + QStringLiteral(ZORVA_MODULE_FILE));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("zorva-host");

    QCommandLineParser parser;
    parser.setApplicationDescription("Opens the CT-e console of the Zorva ERP on a database.");
    parser.addHelpOption();
    QCommandLineOption dbOption("db", "Database file (created with demo data when missing).", "FILE",
                                "demo.db");
    // The host's menu stays usable while the console is open: the console shows without blocking
    // unless --modal asks for the ERP's blocking show. --non-modal is still taken.
    QCommandLineOption modalOption("modal", "Show the console blocking the menu until it closes.");
    QCommandLineOption nonModalOption("non-modal", "Show the console without blocking (the default).");
    QCommandLineOption langOption("lang", "Language: 1 Portuguese, 2 Spanish, 3 English.", "N", "1");
    QCommandLineOption companyOption("company", "Company of the session.", "N", "1");
    QCommandLineOption userOption("user", "User name of the session.", "NAME", "DEMO");
    QCommandLineOption serverOption("server", "Server name of the session.", "NAME", "ZORVA");
    parser.addOptions({dbOption, modalOption, nonModalOption, langOption, companyOption, userOption, serverOption});
    parser.process(app);

    try {
        const QString dbPath = parser.value(dbOption);
        zorva::dbside::registerRoutines();
        std::unique_ptr<zorva::db::Connection> connection;
        const bool demoCreated = !QFileInfo::exists(dbPath);
        if (demoCreated) {
            std::printf("Creating %s with the demo data.\n", qPrintable(dbPath));
            connection = zorva::dbside::createDatabase(dbPath, "zorva-host");
        } else {
            connection = zorva::db::Connection::open(dbPath, "zorva-host");
            zorva::dbside::loadSchema(*connection);
        }

        // The demo's master database (the shipped-box transfer reaches it through the link MASTER)
        // lies beside the demo database, made empty with it; the installation setting names it.
        const QString masterPath = QFileInfo(dbPath).dir().filePath(QFileInfo(dbPath).completeBaseName() + "-master.db");
        if (demoCreated && !QFileInfo::exists(masterPath)) {
            auto master = zorva::db::Connection::open(masterPath, "zorva-host-master");
            zorva::dbside::loadSchema(*master);
        }
        if (qEnvironmentVariable("ZORVA_BASE_MASTER").isEmpty() && QFileInfo::exists(masterPath))
            qputenv("ZORVA_BASE_MASTER", QFileInfo(masterPath).absoluteFilePath().toLocal8Bit());

        zorva::host::SessionOptions session;
        session.language = parser.value(langOption).toInt();
        session.company = parser.value(companyOption).toInt();
        session.user = parser.value(userOption);
        session.server = parser.value(serverOption);
        // The password never travels on the command line, where every user could read it.
        session.password = qEnvironmentVariable("ZORVA_DB_PASSWORD");
        // What the ERP's own login leaves on its session: the user and the company.
        connection->setSessionUser(session.user);
        zorva::db::Query::run(*connection, "BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;",
                              {{"empresa", qint64(session.company)}});
        zorva::host::writeSessionRows(connection->sessionHandle(), session);

        const bool modal = parser.isSet(modalOption) && !parser.isSet(nonModalOption);
        zorva::host::ModuleLibrary module(moduleLibraryPath());
        module.DBSync(connection->sessionHandle());
        // The ERP's window: its menu opens the console and the screens the ERP's other screens
        // reach through the module's entry points. The console shows first, as the ERP opens it.
        int result = 0;
        {
            zorva::host::MenuWindow menu([&module, modal] { module.Ex_F_Cte(modal); });
            menu.show();
            QTimer::singleShot(0, &menu, [&module, modal] { module.Ex_F_Cte(modal); });
            result = app.exec();
        }
        module.LibExit();
        zorva::host::menuEntries().clear();
        return result;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorva-host: %s\n", e.what());
        return 1;
    }
}
