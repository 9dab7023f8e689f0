#include "Extenso.h"

#include "platform/text/AmountInWords.h"

namespace zorva::dbside {

// One speller for every amount the system writes out: the platform's.
QString valorPorExtenso(double valor)
{
    return text::amountInWords(valor);
}

} // namespace zorva::dbside
