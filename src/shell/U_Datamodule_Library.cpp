#include "U_Datamodule_Library.h"

#include "C_PesquisaGlobal.h"
#include "IQVDCep.h"
#include "U_Erro.h"
#include "U_FuncoesBD.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Language.h"
#include "platform/ui/Localizer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zorva {

TDataModule_Library* DataModule_Library = nullptr;
ui::TForm* F_Cte = nullptr;

namespace {

const QString kDatabaseName = QStringLiteral("Data_Base");
const QString kSessionPrefix = QStringLiteral("*BDE*");
// More than three hours between the server's clock and the workstation's refuses the console.
constexpr double kClockTolerance = 0.125;

ConsoleFactory& consoleFactory()
{
    static ConsoleFactory factory;
    return factory;
}

// Until the console screen is part of the build, Ex_F_Cte shows this instead.
ui::TForm* placeholderConsole()
{
    auto* form = new ui::TForm(nullptr, QStringLiteral("F_Cte"));
    form->setCaption(QStringLiteral("Conhecimento de Transporte Eletrônico - CTe"));
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("O console de CT-e não está disponível nesta versão."), form));
    form->resize(480, 160);
    form->OnClose = [](QObject*, ui::TCloseAction& action) { action = ui::caFree; };
    return form;
}

// Every console Ex_F_Cte opened that is still alive: the host may open several without
// blocking, and LibExit frees them all.
QList<QPointer<ui::TForm>>& consoles()
{
    static QList<QPointer<ui::TForm>> list;
    list.removeAll(nullptr);
    return list;
}

double toDays(const QDateTime& dt)
{
    return db::toJulianDay(dt);
}

} // namespace

void setConsoleFactory(ConsoleFactory factory)
{
    consoleFactory() = std::move(factory);
}

TDataModule_Library::TDataModule_Library()
{
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() = default;

db::Connection& TDataModule_Library::Database1()
{
    if (!database1_)
        throw db::DbError(QStringLiteral("O banco de dados \"%1\" não está conectado.").arg(kDatabaseName));
    return *database1_;
}

bool TDataModule_Library::carriesConnection() const
{
    return database1_ && database1_->isConnected();
}

void TDataModule_Library::DataModuleCreate()
{
    // The translation file of the controls sits beside the host's executable, not the library.
    CarregaTraducao(QCoreApplication::applicationDirPath());
}

void TDataModule_Library::CarregaTraducao(const QString& folder)
{
    const QString file = QDir(folder).filePath("traducaodevexpress.ini");
    if (!QFileInfo::exists(file))
        return;
    // The second language section of the file is the one the screens use.
    if (ui::Localizer::instance().LoadFromFile(file, 1))
        localizerFile_ = file;
}

QStringList LeParametrosSessao(db::Connection& connection)
{
    QStringList lines;
    db::Query query(connection, "select * from zorva.zorva_session where name like '*BDE*%' order by n_value");
    query.exec();
    while (query.next()) {
        QString name = query.value("NAME").toString();
        name.remove(kSessionPrefix);
        lines << name + "=" + query.value("C_VALUE").toString();
    }
    db::Query::run(connection, "delete zorva.zorva_session where name like '*BDE*%'");
    return lines;
}

int ParametroInteiro(const db::Connection& connection, const QString& name, int fallback)
{
    bool ok = false;
    const int value = connection.param(name).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void TDataModule_Library::adoptHostConnection(db::DatabaseHandle* handle)
{
    if (database1_) {
        db::Dataset::CloseDatasetsOn(*database1_);
        database1_->release();
    }
    database1_ = db::Connection::adopt(handle, kDatabaseName);
    const QStringList lines = LeParametrosSessao(*database1_);
    database1_->release();
    database1_->setParams(lines);
    database1_->attachHandle(handle);
}

std::unique_ptr<db::Connection> TDataModule_Library::AbreConexaoPropria(const QString& name)
{
    auto connection = Database1().openSession(name);
    connection->setParams(Database1().params());
    Database1AfterConnect(*connection);
    return connection;
}

void TDataModule_Library::Database1AfterConnect(db::Connection& connection)
{
    // The role's password is a setting of the installation; there is no built-in value.
    const QString rolePassword = qEnvironmentVariable("ZORVA_ROLE_PASSWORD");
    connection.execute("SET ROLE ZORVA_USER IDENTIFIED BY \"" + QString(rolePassword).remove('"') + "\"");
    connection.execute("BEGIN ZORVA.SET_NLS_PARAMETERS; END;");
    db::Query::run(connection, "BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;",
                   {{"empresa", qint64(ParametroInteiro(connection, "DEFAULT COMPANY", 1))}});
}

void TDataModule_Library::SetEmpresa(int empresa)
{
    db::Query::run(Database1(), "BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;",
                   {{"empresa", qint64(empresa)}});
}

void LoadModule()
{
    ui::ensureApplication();
    RegistraIQVDCep();
    CriaPesquisasGlobais();
    CriaF_Erro();
    DataModule_Library = new TDataModule_Library;
    text::processFormatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void DBSync(db::DatabaseHandle* handle)
{
    InstalaTratadorErros();
    DataModule_Library->adoptHostConnection(handle);
    const int language = ParametroInteiro(DataModule_Library->Database1(), "LANGUAGE", 1);
    ui::LanguageDispatcher::instance().setActiveLanguage(language);
}

bool RelogioServidorDivergente(const QDateTime& servidor, const QDateTime& local)
{
    const double server = toDays(servidor);
    const double workstation = toDays(local);
    return server - kClockTolerance > workstation || server + kClockTolerance < workstation;
}

void Ex_F_Cte(bool modal)
{
    ui::TForm* console = consoleFactory() ? consoleFactory()() : placeholderConsole();
    F_Cte = console;
    consoles() << console;
    QObject::connect(console, &QObject::destroyed, [console] {
        if (F_Cte == console)
            F_Cte = nullptr;
    });
    try {
        const QDateTime servidor = DataHoraServidor();
        const QDateTime local = ui::Now();
        if (!modal) {
            console->Show();
            return;
        }
        if (RelogioServidorDivergente(servidor, local))
            ui::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                           ui::mtWarning, ui::mbOK);
        else
            console->ShowModal();
    } catch (...) {
        // A console that failed to open is not left behind, on screen or in F_Cte.
        console->Free();
        throw;
    }
    console->Free();
}

namespace {

// The forms of the module still alive once every console is gone: their owner never freed them
// or their release is still queued. Each is freed on its own, so that one whose release fails
// does not keep the others alive; whatever fails is shown and then deleted.
void LiberaJanelasRestantes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<ui::TForm>> formularios;
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (auto* formulario = qobject_cast<ui::TForm*>(janela))
            formularios << formulario;
    for (const QPointer<ui::TForm>& formulario : formularios) {
        if (formulario)
            ui::guarded([&] { formulario->Free(); });
        delete formulario.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void LibExit()
{
    // The host unloads the library next: no window of ours may outlive it, neither a console
    // left open nor one whose release is still queued.
    // Every console, not only the last one opened: each frees the windows it owns.
    F_Cte = nullptr;
    for (const QPointer<ui::TForm>& console : std::exchange(consoles(), {}))
        if (console)
            ui::guarded([&] { console->Free(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LiberaPesquisasGlobais();
    LiberaF_Erro();
    LiberaJanelasRestantes();
    delete std::exchange(DataModule_Library, nullptr);
    ui::releaseApplication();
}

} // namespace zorva
