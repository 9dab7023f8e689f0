#pragma once
// "Banco": the bank register, shown modally by the "Cadastrar Bancos" buttons of the payment
// modalities. Its unit registers it through ServicoTela; until then the buttons tell the user
// that the screen is not available.
#include "cte/ServicoTela.h"

#include <memory>

class QWidget;

namespace zorva {

class CadastroBancos {
public:
    virtual ~CadastroBancos() = default;
    // Shows the register modally; it is released when it closes.
    virtual void Mostra() = 0;

    static std::unique_ptr<CadastroBancos> Indisponivel(QWidget* dono);
};

} // namespace zorva
