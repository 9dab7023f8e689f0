#pragma once
// What the letter editor uses of the correction item editor (TF_CartaCorrecaoEletronicaDetalheCTeItem,
// "Carta de Correcao Eletrônica CTe Item"): it is shown modally over the letter editor's item list
// and appends the items it derives to that list's cache. Until the item editor is registered,
// asking for it tells the user that it is not part of this build.
#include "cte/ServicoTela.h"

#include <QString>
#include <memory>

namespace zorva {

namespace db {
class Dataset;
}

class TelaItemCartaCorrecao {
public:
    virtual ~TelaItemCartaCorrecao() = default;

    // Shows the item editor modally; new items are appended to `itens`. With `grupoInicial`
    // (a GRUPO_CTE of ZORVA_FIS.TAG_CCE_CTE) the editor starts on that group.
    virtual void mostrar(db::Dataset& itens, const QString& grupoInicial) = 0;

    static std::unique_ptr<TelaItemCartaCorrecao> Indisponivel(QWidget* dono);
};

} // namespace zorva
