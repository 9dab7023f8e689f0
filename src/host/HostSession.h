#pragma once
// What the host does around the module: the session rows it leaves for DBSync, and loading the
// module library and calling its exports.
#include "platform/db/Connection.h"

#include <QString>
#include <functional>

namespace zorva::host {

struct SessionOptions {
    int language = 1;
    int company = 1;
    QString user;
    QString server;
    QString password;
};

// Writes the "*BDE*" rows that DBSync reads, in the order of their n_value.
void writeSessionRows(db::DatabaseHandle* db, const SessionOptions& options);

// The module library, loaded with dlopen and unloaded on destruction.
class ModuleLibrary {
public:
    explicit ModuleLibrary(const QString& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    void DBSync(db::DatabaseHandle* db);
    void Ex_F_Cte(bool modal);
    void LibExit();

private:
    void* symbol(const char* name);
    void* handle_ = nullptr;
    QString path_;
};

} // namespace zorva::host
