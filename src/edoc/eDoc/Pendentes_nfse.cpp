// Stand-ins for what other parts of the screen provide.
#include "edoc/U_eDoc.h"

namespace zorva {

void TF_eDoc::verificarViagemRomaneio(double) {}

void TF_eDoc::verificarMDFeViagem(double) {}

} // namespace zorva
