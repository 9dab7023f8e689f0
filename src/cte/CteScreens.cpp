/*
 * Installs a factory that builds a new TF_Cte on each call, then runs the two other screens'
 * registrations.
 */
#include "CteScreens.h"

#include "U_Cte.h"
#include "U_CteCopiar.h"
#include "CteDetalhe/U_CteDetalhe.h"

#include "shell/U_Datamodule_Library.h"

namespace zorva {

void registerCteScreens()
{
    setConsoleFactory([] { return new TF_Cte(); });
    RegistraCteCopiar();
    registraCteDetalhe();
}

} // namespace zorva
