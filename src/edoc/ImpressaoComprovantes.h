#pragma once
// What the delivery-paper options dialog answers: which papers to print and whether to preview
// them. False when the user left it without choosing.
class QWidget;

namespace zorva {

struct EscolhaComprovantes {
    bool comprovanteEntrega = true;
    bool relacaoCanhotos = true;
    bool visualiza = false;
};

bool escolherComprovantes(QWidget* owner, EscolhaComprovantes& escolha);

} // namespace zorva
