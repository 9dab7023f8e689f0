#include "ServicoBoletoTitulo.h"

#include <QString>

namespace zorva {

namespace {

class BoletoTituloIndisponivel : public ServicoBoletoTitulo {
public:
    bool AbreImpressaoBoleto(double, bool) override { TelaNaoDisponivel(QStringLiteral("Impressão Boleto")); }
    bool ImprimeBoletoGerado(double, bool) override { TelaNaoDisponivel(QStringLiteral("Impressão Boleto")); }
};

} // namespace

std::unique_ptr<ServicoBoletoTitulo> ServicoBoletoTitulo::Indisponivel(QWidget*)
{
    return std::make_unique<BoletoTituloIndisponivel>();
}

} // namespace zorva
