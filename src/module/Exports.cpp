// The three functions the host calls. Arguments are machine words, as the host passes them;
// nothing is returned. Everything they do lives in the shared data module of the shell.
#include "cte/CteScreens.h"
#include "dbside/routines/StandIns.h"
#include "shell/U_Datamodule_Library.h"

#include <cstdint>

#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The load-time block: runs when the host loads the library, before any export is called.
__attribute__((constructor)) void onLoad()
{
    // The stored routines of the database run in this process: their stand-ins serve every
    // connection the module uses, the host's included.
    zorva::dbside::registerRoutines();
    zorva::registerCteScreens();
    zorva::LoadModule();
}

} // namespace

ZORVA_EXPORT void DBSync(std::uintptr_t, std::uintptr_t handle, std::uintptr_t)
{
    zorva::DBSync(reinterpret_cast<zorva::db::DatabaseHandle*>(handle));
}

ZORVA_EXPORT void Ex_F_Cte(std::uintptr_t, std::uintptr_t modal)
{
    // The flag is a one-byte Boolean: only the low byte carries it.
    zorva::Ex_F_Cte((modal & 0xFF) != 0);
}

ZORVA_EXPORT void LibExit()
{
    zorva::LibExit();
}
