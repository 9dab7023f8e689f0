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

bool ServicoBoletoTitulo::GerarBoletoPefin(double, double, const QDate&)
{
    TelaNaoDisponivel(QStringLiteral("Impressão Boleto"));
}

bool ServicoBoletoTitulo::ImprimeBoletoRegistrado(double)
{
    TelaNaoDisponivel(QStringLiteral("Impressão Boleto"));
}

std::unique_ptr<ServicoBoletoTitulo> ServicoBoletoTitulo::Indisponivel(QWidget*)
{
    return std::make_unique<BoletoTituloIndisponivel>();
}

} // namespace zorva
