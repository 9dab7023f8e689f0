#pragma once
#include <QString>

namespace zorva::dbside {

// An amount of money in Brazilian Portuguese words, as cheques and invoices write it:
// 1345.5 gives "mil trezentos e quarenta e cinco reais e cinquenta centavos". Rounded to cents;
// negative amounts are written as their absolute value.
QString valorPorExtenso(double valor);

} // namespace zorva::dbside
