/*
 * Spells an amount by rounding it to whole cents and writing the whole part and the cents
 * separately. wholeNumber() cuts the whole part into groups of three digits, has group() spell
 * each one and adds the scale word. amountInWords() then attaches the currency words, choosing
 * singular or plural, and joins the two halves with "e". A half that is zero is left out.
 */
#include "AmountInWords.h"

#include <QStringList>
#include <cmath>

namespace zorva::text {

namespace {

const char* const kUnits[] = {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove",
                                 "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete",
                                 "dezoito", "dezenove"};
// The first two places are blank because numbers below 20 come from kUnits.
const char* const kTens[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kHundreds[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                                 "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
QString group(int n)
{
    // Exactly 100 is "cem"; "cento" is used only with something after it, as in 101, "cento e um".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList parts;
    if (n >= 100)
        parts << QString::fromUtf8(kHundreds[n / 100]);
    const int rest = n % 100;
    if (rest >= 20) {
        parts << QString::fromUtf8(kTens[rest / 10]);
        if (rest % 10)
            parts << QString::fromUtf8(kUnits[rest % 10]);
    } else if (rest > 0) {
        parts << QString::fromUtf8(kUnits[rest]);
    }
    return parts.join(QStringLiteral(" e "));
}

// A whole number of up to 15 digits; exactMillion tells an exact million or more, which takes "de"
// before its currency word.
QString wholeNumber(qint64 n, bool& exactMillion)
{
    // Indexed by group position, singular then plural. The five rows cover five groups, which is
    // why n must not exceed 15 digits.
    static const std::pair<const char*, const char*> scales[] = {
        {"", ""}, {"mil", "mil"}, {"milhão", "milhões"}, {"bilhão", "bilhões"}, {"trilhão", "trilhões"}};
    QList<int> groups;
    // Groups are stored lowest first: 12345 gives 345, then 12. The loop below walks them
    // backwards to spell the highest first.
    for (qint64 v = n; v > 0; v /= 1000)
        groups << int(v % 1000);
    QStringList parts;
    QList<int> values;
    for (int i = int(groups.size()) - 1; i >= 0; --i) {
        const int g = groups[i];
        if (g == 0)
            continue;
        QString groupWords;
        // One thousand is plain "mil", not "um mil".
        if (i == 1 && g == 1)
            groupWords = QStringLiteral("mil");
        else if (i == 0)
            groupWords = group(g);
        else
            groupWords = group(g) + QLatin1Char(' ') + QString::fromUtf8(g == 1 ? scales[i].first : scales[i].second);
        parts << groupWords;
        values << g;
    }
    exactMillion = n >= 1000000 && n % 1000000 == 0;
    QString r;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const int g = values[i];
            // "e" goes before the last spoken group only when it is below 100 or a round hundred:
            // 2025 is "dois mil e vinte e cinco" and 1200 is "mil e duzentos", but 1345 is "mil
            // trezentos e quarenta e cinco".
            r += (i == parts.size() - 1 && (g < 100 || g % 100 == 0)) ? QStringLiteral(" e ") : QStringLiteral(" ");
        }
        r += parts[i];
    }
    return r;
}

} // namespace

const CurrencyWords& reais()
{
    static const CurrencyWords brazilian{QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                                         QStringLiteral("centavos")};
    return brazilian;
}

QString amountInWords(double value, const CurrencyWords& words)
{
    // Rounding before the split lets cents carry over: 1.999 becomes 200 cents, so 2 whole and no
    // cents.
    const qint64 totalCents = qint64(std::llround(std::fabs(value) * 100.0));
    const qint64 whole = totalCents / 100;
    const int cents = int(totalCents % 100);
    const auto withCurrency = [](const QString& number, const QString& currency) {
        return currency.trimmed().isEmpty() ? number : number + QLatin1Char(' ') + currency.trimmed();
    };
    QStringList parts;
    if (whole > 0) {
        bool exact = false;
        const QString spelled = wholeNumber(whole, exact);
        const QString currency = whole == 1 ? words.unit : words.units;
        // With blank currency words "de" would have nothing to join, so it is dropped.
        parts << withCurrency(spelled + (exact && !currency.trimmed().isEmpty() ? QStringLiteral(" de") : QString()), currency);
    }
    if (cents > 0)
        parts << withCurrency(group(cents), cents == 1 ? words.cent : words.cents);
    // Also reached by amounts that round to zero, such as 0.004.
    if (parts.isEmpty())
        return withCurrency(QStringLiteral("zero"), words.units);
    return parts.join(QStringLiteral(" e "));
}

} // namespace zorva::text
