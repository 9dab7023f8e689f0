#pragma once
// The boleto screens the receivable-title editor opens, registered by the boleto subsystem when
// its library loads; until then the stand-in says the screen is not available.
#include "cte/ServicoTela.h"

#include <QDate>
#include <QString>
#include <memory>

class QWidget;

namespace zorva {

class ServicoBoletoTitulo {
public:
    virtual ~ServicoBoletoTitulo() = default;
    // The boleto dialog of one title, shown modally; true when it generated a new boleto.
    // travaValor fixes the value at the original one (no base date).
    virtual bool AbreImpressaoBoleto(double sequencialTitulo, bool travaValor) = 0;
    // The title's newest stored boleto opened (or printed); false when it has none.
    virtual bool ImprimeBoletoGerado(double sequencialTitulo, bool visualizar) = 0;
    // The boleto of a credit-bureau (PEFIN) item, generated for the titles of key 10 of the key
    // list and offered for e-mail; nothing printed. A boleto subsystem that does not take it
    // says the screen is not available.
    virtual bool GerarBoletoPefin(double idSerasaPefinItem, double empresa, const QDate& dataBase);
    // The boleto of a title whose account registers boletos with the boleto-registration service
    // ("PM", "PA"): registered there, then printed from the service's PDF.
    virtual bool ImprimeBoletoRegistrado(double sequencialTitulo);

    static std::unique_ptr<ServicoBoletoTitulo> Indisponivel(QWidget* dono);
};

} // namespace zorva
