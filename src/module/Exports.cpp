// The three functions the host calls. Arguments are machine words, as the host passes them;
// nothing is returned. Everything they do lives in the shared data module of the shell.
//
// The host is no C++ program of ours: nothing may unwind into it. Every export runs through the
// guard, which shows an error in the error dialog (a message box before DBSync installs it) and
// returns normally.
#include "module/EntryPoints.h"
#include "module/Idioma.h"
#include "module/Registros.h"
#include "platform/ui/Guard.h"
#include "shell/U_Datamodule_Library.h"

#include <cstdint>
#include <stdexcept>

#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool loaded = false;

// The load step: what LibExit releases, made again by the next export when the host calls one
// after LibExit without unloading the library in between.
void load()
{
    zorva::module::registraServicos();
    zorva::LoadModule();
    zorva::module::seguirIdiomaNoLocale();
    loaded = true;
    // The host standing in for the ERP lists the screens its other screens would open.
    zorva::module::offerEntryPointsToHost();
}

template <class F>
void runExport(F&& body) noexcept
{
    zorva::ui::guarded([&] {
        if (!loaded)
            load();
        body();
    });
}

// The load-time block: runs when the host loads the library, before any export is called. The
// loader may run it before the library's own static data is initialised (names of SOAP
// interfaces, routines and screens held in QString constants), so it only offers the host its
// entry points, whose table is constant data; everything else is loaded by the first export.
__attribute__((constructor)) void onLoad()
{
    zorva::ui::guarded(zorva::module::offerEntryPointsToHost);
}

} // namespace

ZORVA_EXPORT void DBSync(std::uintptr_t, std::uintptr_t handle, std::uintptr_t)
{
    runExport([handle] {
        if (!handle)
            throw std::runtime_error("O sistema não entregou a conexão com o banco de dados ao módulo do CT-e.");
        zorva::DBSync(reinterpret_cast<zorva::db::DatabaseHandle*>(handle));
        zorva::transferencia::anexarBaseMaster();
    });
}

ZORVA_EXPORT void Ex_F_Cte(std::uintptr_t, std::uintptr_t modal)
{
    // The flag is a one-byte Boolean: only the low byte carries it.
    runExport([modal] { zorva::Ex_F_Cte((modal & 0xFF) != 0); });
}

ZORVA_EXPORT void LibExit()
{
    if (!loaded)
        return;
    // Released even when a step of the release failed: the host unloads the library next.
    zorva::ui::guarded([] { zorva::LibExit(); });
    zorva::module::restaurarLocale();
    loaded = false;
}
