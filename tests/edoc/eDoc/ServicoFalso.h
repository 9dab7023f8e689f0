#pragma once
// A service of another subsystem replaced by a test fake for the fixture's lifetime.
#include "cte/ServicoTela.h"

#include <memory>

namespace zorva::edoc_test {

template <class Servico, class Fake>
class ServicoFalso {
public:
    ServicoFalso()
    {
        ServicoTela<Servico>::Registra([](QWidget*) { return std::make_unique<Fake>(); });
    }
    ~ServicoFalso() { ServicoTela<Servico>::Registra({}); }
    ServicoFalso(const ServicoFalso&) = delete;
    ServicoFalso& operator=(const ServicoFalso&) = delete;
};

} // namespace zorva::edoc_test
