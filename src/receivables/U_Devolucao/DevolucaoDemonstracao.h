#pragma once
// Stand-ins of the host's screens for the demo: the goods-return screen over the demo's invoiced
// order given back by its client, so that the host's menu can run the goods-return wizard, and
// the payables approval screen over one receivable title, which opens its return details.
#include <QtGlobal>

namespace zorva {

// Runs the wizard for the operation (0 to 8 as the host's radio group numbers them; 10 to 18 the
// same operations over the whole order, extent "Integral") over the demo's returned order; true
// when it was concluded.
bool ExecutaDevolucaoDemonstracao(int operacao);

// "Detalhes da Devolução" of the receivable title, as the payables approval screen opens it.
void MostraDetalhesDevolucaoDemonstracao(qint64 titulo);

} // namespace zorva
