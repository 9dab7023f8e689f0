#include "ServicosBanco.h"

namespace zorva {

namespace {

class BancosIndisponivel : public CadastroBancos {
public:
    void Mostra() override { TelaNaoDisponivel(QStringLiteral("Banco")); }
};

} // namespace

std::unique_ptr<CadastroBancos> CadastroBancos::Indisponivel(QWidget*)
{
    return std::make_unique<BancosIndisponivel>();
}

} // namespace zorva
