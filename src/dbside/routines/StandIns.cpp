#include "StandIns.h"

namespace zorva::dbside {

void registerRoutines(db::RoutineRegistry& registry)
{
    registerBaseSchemaRoutines(registry);
    registerPkgZorva(registry);
    registerPkgErro(registry);
    registerPkgInconsistenciaContabil(registry);
}

} // namespace zorva::dbside
