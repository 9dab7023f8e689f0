#pragma once
// Registration of a satellite screen of the payable-title editor: the screen is built on the
// editor that asks for it; asked by anything else, the stand-in answers.
#include "ServicosTituloPagar.h"
#include "U_Titulo_Pagar_Detalhe/U_Titulo_Pagar_Detalhe.h"

namespace zorva {

template <class Servico, class Tela>
void RegistraSateliteTitulo()
{
    ServicoTela<Servico>::Registra([](QWidget* dono) -> std::unique_ptr<Servico> {
        if (auto* editor = qobject_cast<TF_Titulo_Pagar_Detalhe*>(dono))
            return std::make_unique<Tela>(*editor);
        return Servico::Indisponivel(dono);
    });
}

} // namespace zorva
