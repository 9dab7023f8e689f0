#pragma once
// Amounts and whole numbers written out in Brazilian Portuguese, as cheques, receipts and
// promissory notes print them: 1345.5 with the currency words "real", "reais", "centavo",
// "centavos" gives "mil trezentos e quarenta e cinco reais e cinquenta centavos". Blank currency
// words give the plain number ("dois mil e vinte e cinco").
#include <QString>

namespace zorva::text {

struct CurrencyWords {
    QString unit;   // "real"
    QString units;  // "reais"
    QString cent;   // "centavo"
    QString cents;  // "centavos"
};

// The Brazilian currency's words.
const CurrencyWords& reais();

// Rounded to cents; a negative amount is written as its absolute value; up to 15 whole digits.
// "de" joins an exact million or more to its currency word ("um milhão de reais").
QString amountInWords(double value, const CurrencyWords& words = reais());

} // namespace zorva::text
