#pragma once
// What the console's e-Doc button uses of the electronic-document manager screen (TF_eDoc,
// "Gerenciador e-Doc"): it transmits, follows, prints and cancels the released CT-es the
// console hands it through the key list.
#include "ServicoTela.h"

namespace zorva {

// Key of ZORVA.CLAUSULA_IN under which the console hands the marked CT-es to the manager.
inline constexpr int kChaveCtesEDoc = 15;

class TelaEDoc {
public:
    virtual ~TelaEDoc() = default;

    // Shows the manager on CT-es only: it lists the CT-es under key kChaveCtesEDoc whose
    // FECHADO is 1 and shows itself modally, returning when it closes; with none of them it
    // warns "Nenhum documento eletrônico (Próprio) a ser gerenciado" and returns. Errors of its
    // queries reach the caller.
    virtual void gerenciarCTe() = 0;

    static std::unique_ptr<TelaEDoc> Indisponivel(QWidget* dono);
};

} // namespace zorva
