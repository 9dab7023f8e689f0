#pragma once
// The shared data module: the connection "Data_Base" that carries the host's database handle for
// every query of the module, the session parameters the host left for it, and the load, DBSync,
// Ex_F_Cte and LibExit sequences behind the library's exports.
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zorva {

namespace ui {
class TForm;
}

class TDataModule_Library {
public:
    TDataModule_Library();
    ~TDataModule_Library();

    // The module's database component: named "Data_Base", carrying the host's handle after DBSync.
    db::Connection& Database1();
    bool carriesConnection() const;

    // Adopts the host's handle, reads and deletes the session rows, loads them as parameters.
    void adoptHostConnection(db::DatabaseHandle* handle);

    // A connection of the module's own on the same database, with the session's parameters;
    // runs Database1AfterConnect on it.
    std::unique_ptr<db::Connection> AbreConexaoPropria(const QString& name = {});

    // Runs on a connection the module opens itself (never on the adopted host handle): enables
    // the role, sets the national-language parameters and the session's company.
    void Database1AfterConnect(db::Connection& connection);
    // Sets the company of the database session.
    void SetEmpresa(int empresa);

    // "traducaodevexpress.ini" beside the host executable, when present.
    void DataModuleCreate();
    // Loads "traducaodevexpress.ini" of the folder into the controls' localizer, when present.
    void CarregaTraducao(const QString& folder);
    const QString& localizerFile() const { return localizerFile_; }

private:
    std::unique_ptr<db::Connection> database1_;
    QString localizerFile_;
};

// The instance created at load and freed by LibExit.
extern TDataModule_Library* DataModule_Library;

// The console that Ex_F_Cte opens: the CT-e screens register its factory when they are part of
// the build; until then a placeholder window stands in. F_Cte holds the open console.
using ConsoleFactory = std::function<ui::TForm*()>;
void setConsoleFactory(ConsoleFactory factory);
extern ui::TForm* F_Cte;

// True when the server's clock is more than three hours away from the workstation's.
bool RelogioServidorDivergente(const QDateTime& servidor, const QDateTime& local);

// Reads the session rows of the host's connection ("*BDE*" removed from each name, ordered by
// n_value) as parameter lines NAME=value, and deletes them.
QStringList LeParametrosSessao(db::Connection& connection);

// An integer parameter of the list, or the fallback when absent or not an integer.
int ParametroInteiro(const db::Connection& connection, const QString& name, int fallback);

void LoadModule();
void DBSync(db::DatabaseHandle* handle);
void Ex_F_Cte(bool modal);
void LibExit();

} // namespace zorva
