/*
 * Formats doubles through numeric masks, or in the shortest form when there is no mask.
 * FormatFloat cuts the mask into sections, picks one by the sign of the value, scans it into a
 * Layout, rounds the Decimal to what that layout can show, and lets a SectionWriter fill the
 * placeholders. Scanning and writing both go through walkSection, so they agree on what is quoted.
 * A SectionWriter serves one section: a prepare method must run before write, and its counters are
 * never reset.
 */
#include "Decimal.h"
#include "Format.h"

#include <cmath>

namespace zorva::text {

namespace {

// Past this many integer digits a mask cannot place the value; it is shown as FloatToStr does.
constexpr int kMaxFixedDigits = 18;
// Limits only the zero padding asked for by the mask; an exponent with more digits is still
// written whole.
constexpr int kMaxExponentDigits = 4;

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// An E without a sign after it is ordinary text.
bool isExponentAt(const QString& s, qsizetype i)
{
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size()
           && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

// Quotes stay in the sections because walkSection needs them later, and a semicolon between them
// does not split. There is at least one section, even for an empty mask, so index 0 can be used
// without a check.
QStringList splitSections(const QString& mask)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : mask) {
        if (quote.isNull() && c == u';') {
            sections.append(QString());
            continue;
        }
        if (quote.isNull() && isQuote(c))
            quote = c;
        else if (c == quote)
            quote = QChar();
        sections.back().append(c);
    }
    return sections;
}

// What a section asks of the number: placeholders before and after the point, how many of them
// must always show a digit, thousands separators, scientific form.
struct Layout {
    int intDigits = 0;
    int fracDigits = 0;
    // Counted from the first 0 to the point, so a # after a 0 also always shows a digit: #,##0 has
    // four placeholders and a minimum of 1, while 0### has a minimum of 4.
    int minIntDigits = 0;
    // Counted from the point to the last 0, so 0.0#0# has a minimum of 3 out of four.
    int minFracDigits = 0;
    bool thousands = false;
    bool scientific = false;
};

// Hands each character inside quotes to `literal` and each other position to `plain`, which
// returns the last position it used (the end of the section to stop).
template <typename Literal, typename Plain>
void walkSection(const QString& section, Literal literal, Plain plain)
{
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal(c);
        } else if (isQuote(c)) {
            quote = c;
        } else {
            // The loop adds 1 to the position returned, which is why plain gives back the last
            // position it used and not the next one.
            i = plain(i);
        }
    }
}

Layout scanSection(const QString& section)
{
    Layout layout;
    bool afterPoint = false;
    int firstZero = -1;
    walkSection(section, [](QChar) {}, [&](qsizetype i) {
        const QChar c = section[i];
        if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++layout.fracDigits;
                if (c == u'0')
                    layout.minFracDigits = layout.fracDigits;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = layout.intDigits;
                ++layout.intDigits;
            }
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            layout.thousands = true;
        } else if (isExponentAt(section, i)) {
            layout.scientific = true;
            // Stops here so that the zeros of the exponent are not counted as digit placeholders.
            return section.size();
        }
        return i;
    });
    layout.minIntDigits = firstZero < 0 ? 0 : layout.intDigits - firstZero;
    return layout;
}

// Walks a section and writes the prepared digits into its placeholders.
class SectionWriter {
public:
    SectionWriter(const Layout& layout, const FormatSettings& settings)
        : layout_(layout), settings_(settings) {}

    // Expects d already rounded to the layout's decimals, since fraction digits without a
    // placeholder are not written. With 0.00, the value 0.5 has no integer digits and is padded to
    // 0 and 50.
    void prepareFixed(const Decimal& d)
    {
        intStr_ = d.integerDigits().rightJustified(layout_.minIntDigits, u'0');
        fracStr_ = d.fractionDigits().leftJustified(layout_.minFracDigits, u'0');
    }

    void prepareScientific(const Decimal& d)
    {
        const QString digits = d.digits.leftJustified(layout_.intDigits, u'0');
        intStr_ = digits.left(layout_.intDigits);
        QString frac = digits.mid(layout_.intDigits);
        while (frac.endsWith(u'0'))
            frac.chop(1);
        fracStr_ = frac.leftJustified(layout_.minFracDigits, u'0');
        // All integer placeholders are filled with significant digits, so the exponent drops by
        // their number. 1234.5 with 0.00E+00 is rounded to 123 with point 4, split into 1 and 23,
        // and gets exponent 3.
        exponent_ = d.isZero() ? 0 : d.point - layout_.intDigits;
    }

    QString write(const QString& section)
    {
        walkSection(section, [this](QChar c) { out_.append(c); }, [&](qsizetype i) {
            const QChar c = section[i];
            if (c == u'0' || c == u'#') {
                // The exponent ends the number: a placeholder after it has no digit to show.
                if (!exponentWritten_)
                    placeholder();
            }
            else if (c == u'.')
                point();
            else if (layout_.scientific && isExponentAt(section, i))
                return exponent(section, i);
            else if (c != u',')
                out_.append(c);
            return i;
        });
        // For a section with neither an integer placeholder nor a point: the integer part then
        // follows the text.
        flushInteger();
        return out_;
    }

private:
    void placeholder()
    {
        if (pointSeen_) {
            flushInteger();
            // Once the digits run out, a placeholder writes nothing; the zeros a mask insists on
            // are already in fracStr_.
            if (fracSeen_ < fracStr_.size())
                out_.append(fracStr_[fracSeen_]);
            ++fracSeen_;
            return;
        }
        // Places count from the units, which are 1. With 00/00 the four placeholders stand for
        // places 4 to 1, so 1234 becomes 12/34.
        const int place = layout_.intDigits - intSeen_;
        // The first placeholder also takes the digits the mask has no room for: 1234567 with #,##0
        // writes places 7 to 5 here and place 4 below, so no leading digit is lost.
        if (intSeen_++ == 0)
            for (int p = int(intStr_.size()); p > place; --p)
                integerDigit(p);
        if (place <= intStr_.size())
            integerDigit(place);
    }

    void integerDigit(int place)
    {
        out_.append(intStr_[intStr_.size() - place]);
        // The separator follows places 4, 7, 10 and so on. It depends on the place and not on
        // where the mask has its comma, so one comma anywhere in the section groups the whole
        // number.
        if (layout_.thousands && place > 1 && (place - 1) % 3 == 0)
            out_.append(settings_.thousandSeparator);
    }

    // A mask without integer placeholders still shows the integer part, before the point.
    void flushInteger()
    {
        // With integer placeholders the digits are written by placeholder instead; the flag stops
        // a second copy when both point and the end of write call this.
        if (layout_.intDigits > 0 || integerFlushed_)
            return;
        integerFlushed_ = true;
        for (int p = int(intStr_.size()); p > 0; --p)
            integerDigit(p);
    }

    void point()
    {
        if (pointSeen_)
            return;
        flushInteger();
        pointSeen_ = true;
        // No separator without a digit after it: 2 with 0.## gives 2, while 0.00 always has digits
        // to follow.
        if (!fracStr_.isEmpty())
            out_.append(settings_.decimalSeparator);
    }

    qsizetype exponent(const QString& section, qsizetype i)
    {
        out_.append(section[i]);
        const QChar sign = section[i + 1];
        // A negative exponent shows its minus under either form; E+ and E- differ only in whether
        // a positive one shows a plus.
        if (exponent_ < 0)
            out_.append(u'-');
        else if (sign == u'+')
            out_.append(u'+');
        i += 1;
        int width = 0;
        while (i + 1 < section.size() && section[i + 1] == u'0') {
            ++i;
            ++width;
        }
        out_.append(QString::number(std::abs(exponent_))
                        .rightJustified(std::min(width, kMaxExponentDigits), u'0'));
        exponentWritten_ = true;
        // The last zero used, as walkSection expects, so that the exponent's zeros are not visited
        // as placeholders.
        return i;
    }

    // A reference to the caller's layout, which must stay alive and unchanged while writing.
    const Layout& layout_;
    const FormatSettings& settings_;
    QString intStr_;
    QString fracStr_;
    int exponent_ = 0;
    bool exponentWritten_ = false;
    QString out_;
    int intSeen_ = 0;
    int fracSeen_ = 0;
    bool pointSeen_ = false;
    bool integerFlushed_ = false;
};

QString specialValue(double value)
{
    // Must be tested first: NaN compares false with 0 and would come out as -INF.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

} // namespace

QString FloatToStr(double value)
{
    return FloatToStr(value, processFormatSettings());
}

QString FloatToStr(double value, const FormatSettings& settings)
{
    if (!std::isfinite(value))
        return specialValue(value);
    const Decimal d = Decimal::of(value);
    // Returns before the sign is added, so negative zero shows as 0.
    if (d.isZero())
        return QStringLiteral("0");
    QString text;
    // 1E15 has point 16 and is the first to turn scientific; 0.00001 has point -4 and stays fixed,
    // while 0.000001 has point -5 and gives 1E-6.
    if (d.point > Decimal::kPrecision || d.point < -4) {
        text = d.digits.left(1);
        if (d.digits.size() > 1)
            text += settings.decimalSeparator + d.digits.mid(1);
        text += u'E' + QString::number(d.point - 1);
    } else {
        const QString integer = d.integerDigits();
        const QString fraction = d.fractionDigits();
        text = integer.isEmpty() ? QStringLiteral("0") : integer;
        if (!fraction.isEmpty())
            text += settings.decimalSeparator + fraction;
    }
    return d.negative ? u'-' + text : text;
}

QString FormatFloat(const QString& mask, double value)
{
    return FormatFloat(mask, value, processFormatSettings());
}

QString FormatFloat(const QString& mask, double value, const FormatSettings& settings)
{
    if (!std::isfinite(value))
        return specialValue(value);
    if (mask.isEmpty())
        return FloatToStr(value, settings);
    const QStringList sections = splitSections(mask);
    const auto pick = [&](int index) {
        // A missing or empty section falls back to the first, and the index tells the last line of
        // the function whether that happened.
        return index < sections.size() && !sections[index].isEmpty() ? index : 0;
    };
    Decimal d = Decimal::of(value);
    int index = d.isZero() ? pick(2) : d.negative ? pick(1) : 0;
    Layout layout = scanSection(sections[index]);
    if (layout.scientific) {
        // Scientific form counts significant digits, not decimals, as the exponent absorbs the
        // size of the value.
        d.roundTo(layout.intDigits + layout.fracDigits);
    } else {
        if (d.point > kMaxFixedDigits)
            return FloatToStr(value, settings);
        d.roundToDecimals(layout.fracDigits);
        // A value that rounds to zero is shown by the zero section, without a sign.
        if (d.isZero() && pick(2) != index) {
            index = pick(2);
            // The new section needs its own layout but no second rounding, because no digits are
            // left.
            layout = scanSection(sections[index]);
        }
    }
    SectionWriter writer(layout, settings);
    if (layout.scientific)
        writer.prepareScientific(d);
    else
        writer.prepareFixed(d);
    const QString text = writer.write(sections[index]);
    // A negative section of its own shows the sign its own way: -5 with 0;(0) gives (5). Only
    // under the first section is a minus added, and it goes before any text there: $0 gives -$5.
    return d.negative && !d.isZero() && index == 0 ? u'-' + text : text;
}

QString FormatCurr(const QString& mask, double value)
{
    return FormatCurr(mask, value, processFormatSettings());
}

QString FormatCurr(const QString& mask, double value, const FormatSettings& settings)
{
    if (!std::isfinite(value))
        return specialValue(value);
    constexpr int kCurrencyDecimals = 4;
    Decimal d = Decimal::of(value);
    // Rounding twice can differ from rounding once: 0.00499996 first becomes 0.005 and then 0.01
    // under 0.00, where FormatFloat alone gives zero.
    d.roundToDecimals(kCurrencyDecimals);
    return FormatFloat(mask, d.toDouble(), settings);
}

} // namespace zorva::text
