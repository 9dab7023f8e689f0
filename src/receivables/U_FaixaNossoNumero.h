#pragma once
// The check the boleto generation runs before it numbers a boleto: whether the collection
// account's range of nosso-número values has run out. When it has, or is about to (and the
// account asks to be warned), the user is told which number is next and where the range ends.
#include <QVariant>

namespace zorva {

// True when the next nosso número (the bank's or the account's counter plus 1) lies beyond the
// account's range; false when it does not, when the account is not of that bank or has no range
// end. A database error is reported and counts as a range used up, so that no boleto is numbered
// on a range that could not be checked.
bool VerificaFaixaNossoNumero(const QVariant& codigoBanco, const QVariant& seqNumeroConta);

} // namespace zorva
