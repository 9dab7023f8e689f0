#include "HostSession.h"

#include "platform/db/Query.h"

#include <dlfcn.h>
#include <cstdint>
#include <stdexcept>

namespace zorva::host {

namespace {

using DBSyncFn = void (*)(std::uintptr_t, std::uintptr_t, std::uintptr_t);
using ExFCteFn = void (*)(std::uintptr_t, std::uintptr_t);
using LibExitFn = void (*)();

} // namespace

void writeSessionRows(db::DatabaseHandle* db, const SessionOptions& options)
{
    auto connection = db::Connection::adopt(db, "zorva-host session");
    const std::pair<QString, QString> rows[] = {
        {"LANGUAGE", QString::number(options.language)},
        {"DEFAULT COMPANY", QString::number(options.company)},
        {"USER NAME", options.user},
        {"SERVER NAME", options.server},
        {"PASSWORD", options.password},
    };
    int order = 0;
    for (const auto& [name, value] : rows)
        db::Query::run(*connection,
                       "insert into zorva.zorva_session (name, c_value, n_value) "
                       "values (:name, :c_value, :n_value)",
                       {{"name", "*BDE*" + name}, {"c_value", value}, {"n_value", ++order}});
}

ModuleLibrary::ModuleLibrary(const QString& path) : path_(path)
{
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error("cannot load the module " + path.toStdString() + ": " + dlerror());
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* ModuleLibrary::symbol(const char* name)
{
    void* fn = dlsym(handle_, name);
    if (!fn)
        throw std::runtime_error(path_.toStdString() + " does not export " + name);
    return fn;
}

void ModuleLibrary::DBSync(db::DatabaseHandle* db)
{
    reinterpret_cast<DBSyncFn>(symbol("DBSync"))(0, reinterpret_cast<std::uintptr_t>(db), 0);
}

void ModuleLibrary::Ex_F_Cte(bool modal)
{
    reinterpret_cast<ExFCteFn>(symbol("Ex_F_Cte"))(0, modal ? 1 : 0);
}

void ModuleLibrary::LibExit()
{
    reinterpret_cast<LibExitFn>(symbol("LibExit"))();
}

} // namespace zorva::host
