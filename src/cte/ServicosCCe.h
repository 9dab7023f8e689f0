#pragma once
// What the console's correction-letter button uses of the list of the correction letters of one
// CT-e (TF_CartaCorrecaoEletronicaCTe, "Carta de Correção Eletrônica CTe").
#include "ServicoTela.h"

#include <QtGlobal>

namespace zorva {

class TelaCartaCorrecaoCTe {
public:
    virtual ~TelaCartaCorrecaoCTe() = default;

    // Shows the correction letters of the CT-e modally and leaves their count in qtdeCCe. It
    // refuses, each with its own message and a silent abort, a CT-e that is not authorised, a
    // user without the correction-letter permission and a company without a condition of use.
    virtual void gerenciarCCE(int id_cte, qint16& qtdeCCe) = 0;

    static std::unique_ptr<TelaCartaCorrecaoCTe> Indisponivel(QWidget* dono);
};

} // namespace zorva
