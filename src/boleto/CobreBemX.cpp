/*
 * Refuses every request for the boleto component by throwing, so callers never receive null.
 */
#include "CobreBemX.h"

#include <stdexcept>

namespace zorva {

std::unique_ptr<TCobreBemX> TCobreBemX::Indisponivel(QWidget*)
{
    throw std::runtime_error("O componente de boletos CobreBemX (CobreBemX.ContaCorrente) não está disponível neste sistema.");
}

} // namespace zorva
