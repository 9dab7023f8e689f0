#pragma once
// The statements of the payables list: the list with its switchable criteria and the writes of
// its cached updates.
#include <QString>
#include <QStringList>

namespace zorva::titulo_pagar {

// The list of ZORVA_FIN.TITULO_PAGAR with its computed columns, restricted to the user's
// companies, and the twenty criteria between their markers, all on.
const QStringList& SqlLista();
// The criteria in the order the search switches them.
const QStringList& Criterios();
// The search fields of the list (ComboBox1), and the parameter each one fills.
const QStringList& CamposPesquisa();
const QStringList& ParametrosPesquisa();

QString SqlInsere();
QString SqlAltera();
QString SqlExclui();

} // namespace zorva::titulo_pagar
