// Number side of the Oracle conversions: decimal rounding, TO_CHAR and TO_NUMBER models.
#include "DbError.h"
#include "OracleFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace zorva::db::oracle {

namespace {

const QChar kDecimal = u',';
const QChar kGroup = u'.';
const QString kCurrency = QStringLiteral("R$");
const int kCurrencyWidth = 10;

[[noreturn]] void invalidNumber()
{
    throw DbError(QStringLiteral("ORA-01722: invalid number"));
}

[[noreturn]] void invalidModel(const QString& model)
{
    throw DbError(QStringLiteral("ORA-01481: invalid number format model (%1)").arg(model));
}

// Digits of |value| in plain decimal notation, as short as still reads back to the same double.
QString shortestFixed(double value)
{
    return QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
}

struct Fixed {
    QString integer;  // no leading zeros; empty for zero
    QString fraction; // exactly the requested places (0 or more)
};

// Rounds (or truncates) the decimal text "123.4567" to `places` after the point; negative
// places round into the integer part.
Fixed roundFixed(const QString& text, int places, bool truncate)
{
    const qsizetype point = text.indexOf(u'.');
    QString digits = point < 0 ? text : text.left(point) + text.mid(point + 1);
    qsizetype intLength = point < 0 ? text.size() : point;
    const qsizetype keep = intLength + places;
    if (keep < 0)
        return {};
    bool roundUp = false;
    if (keep < digits.size()) {
        roundUp = !truncate && digits[keep] >= u'5';
        digits.truncate(keep);
    }
    digits = digits.leftJustified(keep, u'0');
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i >= 0) {
            digits[i] = QChar(digits[i].unicode() + 1);
        } else {
            digits.prepend(u'1');
            ++intLength;
        }
    }
    if (places < 0)
        digits += QString(-places, u'0');
    Fixed out;
    out.integer = digits.left(intLength);
    out.fraction = places > 0 ? digits.mid(intLength) : QString();
    while (out.integer.startsWith(u'0'))
        out.integer.remove(0, 1);
    return out;
}

double toDouble(const Fixed& f, bool negative)
{
    QString text = (f.integer.isEmpty() ? QStringLiteral("0") : f.integer);
    if (!f.fraction.isEmpty())
        text += u'.' + f.fraction;
    const double v = text.toDouble();
    return negative ? -v : v;
}

// The rounding of the value's shortest decimal text, done on the double itself where it is sure to
// come out the same: the value times 10^places lies clear of the boundary that decides (half a
// unit for rounding, a whole unit for cutting). The shortest text and the double differ by less
// than one unit in the last place of the double, the product is within half of one: a margin of
// a thousand of them leaves no doubt, and anything nearer goes through the text. The whole number
// reached, divided by the same power of ten, is the double nearest its decimal value: what the
// text path reads back.
std::optional<double> roundOnTheValue(double value, int places, bool truncate)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (places < 0 || places >= int(std::size(kPowers)))
        return std::nullopt;
    const double scaled = std::fabs(value) * kPowers[places];
    if (!(scaled < 1e12))
        return std::nullopt;
    const double whole = std::floor(scaled);
    const double part = scaled - whole;
    const double margin = 1000 * std::numeric_limits<double>::epsilon() * std::max(scaled, 1.0);
    double digits = whole;
    if (truncate) {
        if (part < margin || part > 1 - margin)
            return std::nullopt;
    } else {
        if (std::fabs(part - 0.5) < margin)
            return std::nullopt;
        digits += part > 0.5 ? 1 : 0;
    }
    const double rounded = digits / kPowers[places];
    return value < 0 ? -rounded : rounded;
}

double roundOrTruncate(double value, int places, bool truncate)
{
    if (!std::isfinite(value))
        return value;
    if (const std::optional<double> quick = roundOnTheValue(value, places, truncate))
        return *quick;
    const Fixed f = roundFixed(shortestFixed(value), places, truncate);
    return toDouble(f, value < 0);
}

// A parsed TO_CHAR number model.
struct NumberModel {
    bool fill = false;       // FM
    bool leadingSign = false;  // S at the start
    bool trailingSign = false; // S at the end
    bool trailingMinus = false; // MI
    QString currency;        // L or $ before the digits
    QString integer;         // 9 0 G , in order
    QChar decimal;           // null when the model has none
    QString fraction;        // 9 0
    int width = 0;           // characters of the model without FM, for the overflow text
};

NumberModel parseModel(const QString& raw)
{
    NumberModel m;
    QString s = raw.toUpper();
    if (s.startsWith(QLatin1String("FM"))) {
        m.fill = true;
        s.remove(0, 2);
    }
    m.width = int(s.size());
    if (s.startsWith(u'S')) {
        m.leadingSign = true;
        s.remove(0, 1);
    } else if (s.endsWith(QLatin1String("MI"))) {
        m.trailingMinus = true;
        s.chop(2);
    } else if (s.endsWith(u'S')) {
        m.trailingSign = true;
        s.chop(1);
    }
    if (s.startsWith(u'L')) {
        m.currency = kCurrency;
        s.remove(0, 1);
    } else if (s.startsWith(u'$')) {
        m.currency = QStringLiteral("$");
        s.remove(0, 1);
    }
    bool inFraction = false;
    for (const QChar c : s) {
        if (!inFraction && (c == u'D' || c == u'.')) {
            m.decimal = c == u'D' ? kDecimal : QChar(u'.');
            inFraction = true;
        } else if (c == u'9' || c == u'0') {
            (inFraction ? m.fraction : m.integer) += c;
        } else if (!inFraction && (c == u'G' || c == u',')) {
            m.integer += c;
        } else {
            invalidModel(raw);
        }
    }
    return m;
}

// The integer part laid out on the model's slotCount, blanks where Oracle leaves them.
QString layoutInteger(const NumberModel& m, const QString& digits, bool showZero)
{
    qsizetype slotCount = 0;
    qsizetype firstZero = -1;
    for (const QChar c : m.integer) {
        if (c == u'9' || c == u'0') {
            if (c == u'0' && firstZero < 0)
                firstZero = slotCount;
            ++slotCount;
        }
    }
    const qsizetype offset = slotCount - digits.size();
    QString out;
    qsizetype slot = 0;
    bool printed = false;
    for (const QChar c : m.integer) {
        if (c == u'G' || c == u',') {
            out += printed ? (c == u'G' ? kGroup : QChar(u',')) : QChar(u' ');
            continue;
        }
        QChar d = u' ';
        if (slot >= offset)
            d = digits[slot - offset];
        else if (firstZero >= 0 && slot >= firstZero)
            d = u'0';
        else if (showZero && slot == slotCount - 1)
            d = u'0';
        printed = printed || d != u' ';
        out += d;
        ++slot;
    }
    return out;
}

QString layoutFraction(const NumberModel& m, const QString& digits)
{
    QString out = digits;
    if (m.fill) {
        qsizetype keep = out.size();
        while (keep > 0 && m.fraction[keep - 1] == u'9' && out[keep - 1] == u'0')
            --keep;
        out.truncate(keep);
    }
    return out;
}

QString signed_(const NumberModel& m, QString body, bool negative)
{
    qsizetype first = 0;
    while (first < body.size() && body[first] == u' ')
        ++first;
    if (m.leadingSign)
        body.insert(first, negative ? u'-' : u'+');
    else if (m.trailingSign)
        body += negative ? u'-' : u'+';
    else if (m.trailingMinus)
        body += negative ? u'-' : u' ';
    else
        body.insert(first, negative ? u'-' : u' ');
    return body;
}

} // namespace

double roundNumber(double value, int places)
{
    return roundOrTruncate(value, places, false);
}

double truncateNumber(double value, int places)
{
    // To a whole number the decimal text cuts where the value's own digits do (the shortest text
    // of a value that is not whole is never whole): the same as cutting the value, without the
    // text. TRUNC of a day number, many times a row in the lists, is this.
    if (places == 0 && std::isfinite(value))
        return std::trunc(value);
    return roundOrTruncate(value, places, true);
}

QString formatNumber(double value, const QString& model)
{
    const NumberModel m = parseModel(model);
    if (!std::isfinite(value))
        return QString(m.width + 1, u'#');
    const Fixed f = roundFixed(shortestFixed(value), int(m.fraction.size()), false);
    const qsizetype slotCount = m.integer.count(u'9') + m.integer.count(u'0');
    if (f.integer.size() > slotCount)
        return QString(m.width + 1, u'#');
    const bool negative = value < 0 && (!f.integer.isEmpty() || f.fraction.count(u'0') != f.fraction.size());
    QString body = layoutInteger(m, f.integer, m.fraction.isEmpty() || m.decimal.isNull());
    if (!m.currency.isEmpty()) {
        const qsizetype blanks = body.size() - QString(body).trimmed().size();
        body = QString(blanks + kCurrencyWidth - m.currency.size(), u' ') + m.currency + body.mid(blanks);
    }
    if (!m.decimal.isNull())
        body += m.decimal + layoutFraction(m, f.fraction);
    body = signed_(m, body, negative);
    return m.fill ? body.trimmed() : body;
}

QString numberToText(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = shortestFixed(value);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    text.replace(u'.', kDecimal);
    return value < 0 ? u'-' + text : text;
}

namespace {

// Plain "[-+]digits[.digits][e[-+]digits]" to double; the decimal separator is already '.'.
double plainNumber(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!pattern.match(text).hasMatch())
        invalidNumber();
    return text.toDouble();
}

} // namespace

double parseNumber(const QString& raw)
{
    QString text = raw.trimmed();
    const bool comma = text.contains(u',');
    if (comma && text.contains(u'.'))
        invalidNumber();
    if (comma)
        text.replace(u',', u'.');
    return plainNumber(text);
}

bool looksNumeric(const QString& text)
{
    try {
        parseNumber(text);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

double parseNumber(const QString& raw, const QString& model)
{
    const NumberModel m = parseModel(model);
    QString text = raw.trimmed();
    if (!m.currency.isEmpty())
        text.remove(m.currency);
    bool negative = false;
    if (text.endsWith(u'-') || text.endsWith(u'+')) {
        negative = text.endsWith(u'-');
        text.chop(1);
    }
    const QChar group = m.integer.contains(u'G') ? kGroup : QChar(u',');
    if (m.integer.contains(u'G') || m.integer.contains(u','))
        text.remove(group);
    if (!m.decimal.isNull())
        text.replace(m.decimal, u'.');
    const double v = plainNumber(text.trimmed());
    return negative ? -v : v;
}

} // namespace zorva::db::oracle
