/*
 * Converts typed text to floating-point numbers, integers, dates and date-times. The Try routines
 * do the parsing and write their result only on success; the throwing forms run them through
 * convertOrThrow(), and the Def forms replace a failure with a fallback. Dates and times share a
 * Scanner, whose position passes from scanDate() to scanTime(), and the caller must then check
 * atEnd() to refuse trailing text. Floating-point text is first rewritten by plainNumber() for
 * std::from_chars. Overloads without settings use processFormatSettings().
 */
#include "Format.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace zorva::text {

namespace {

// The value of a successful Try routine; otherwise a ConvertError whose message names the text.
template <typename T, typename Try>
T convertOrThrow(const QString& text, const char* message, Try tryConvert)
{
    T value{};
    if (!tryConvert(value))
        throw ConvertError(QString::fromUtf8(message).arg(u'\'' + text + u'\''));
    return value;
}

// Reads the classic number and date texts position by position; blanks are skipped before each
// piece.
class Scanner {
public:
    explicit Scanner(const QString& text) : s_(text) {}

    bool atEnd() const { return i_ >= s_.size(); }
    qsizetype position() const { return i_; }

    void skipBlanks()
    {
        while (i_ < s_.size() && s_[i_] == u' ')
            ++i_;
    }

    bool scanChar(QChar c)
    {
        // The blanks stay consumed even when the character does not match, which is harmless
        // because every scan skips them first.
        skipBlanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    bool scanWord(const QString& word)
    {
        skipBlanks();
        // Near the end of the text mid() returns fewer characters, so the comparison fails without
        // a separate length check.
        if (s_.mid(i_, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        i_ += word.size();
        return true;
    }

    // Up to four digits; `length` tells how many were read.
    bool scanNumber(int& value, int& length)
    {
        skipBlanks();
        value = 0;
        length = 0;
        // Stopping once value reaches 1000 keeps it at 9999 or less, so it cannot overflow.
        // Leading zeros count in length, which lets scanDate() tell "05" from "0005". Digits
        // outside ASCII are refused.
        while (i_ < s_.size() && s_[i_].isDigit() && s_[i_].unicode() < 128 && value < 1000) {
            value = value * 10 + s_[i_].digitValue();
            ++i_;
            ++length;
        }
        return length > 0;
    }

private:
    // Only a reference is held, so the text must outlive the scanner.
    const QString& s_;
    qsizetype i_ = 0;
};

int expandTwoDigitYear(int year)
{
    // The century window: 50 years back from this year, 49 ahead.
    constexpr int kWindow = 50;
    const int pivot = QDate::currentDate().year() - kWindow;
    // The year is first put in the pivot's century, then moved on by 100 if it falls before the
    // pivot. In 2025 the pivot is 1975: 80 becomes 1980, while 30 becomes 1930 and then 2030.
    year += pivot / 100 * 100;
    return year < pivot ? year + 100 : year;
}

enum class DateOrder { DMY, MDY, YMD };

DateOrder dateOrder(const QString& shortDateFormat)
{
    // The first day, month or year letter in the format decides the order; a format with none of
    // them counts as day first.
    for (const QChar c : shortDateFormat) {
        switch (c.toUpper().unicode()) {
        case u'D': return DateOrder::DMY;
        case u'M': return DateOrder::MDY;
        case u'Y': return DateOrder::YMD;
        default: break;
        }
    }
    return DateOrder::DMY;
}

bool scanDate(Scanner& in, QDate& value, const FormatSettings& settings)
{
    int n1, n2, n3, l1, l2, l3;
    if (!in.scanNumber(n1, l1) || !in.scanChar(settings.dateSeparator) || !in.scanNumber(n2, l2))
        return false;
    const DateOrder order = dateOrder(settings.shortDateFormat);
    int y = 0, m = 0, d = 0;
    if (in.scanChar(settings.dateSeparator)) {
        if (!in.scanNumber(n3, l3))
            return false;
        int yearLength = l3;
        switch (order) {
        case DateOrder::DMY: y = n3; m = n2; d = n1; break;
        case DateOrder::MDY: y = n3; m = n1; d = n2; break;
        case DateOrder::YMD: y = n1; m = n2; d = n3; yearLength = l1; break;
        }
        // The typed length decides, not the value: "24" is expanded, but "0024" stays the year 24.
        if (yearLength <= 2)
            y = expandTwoDigitYear(y);
    } else {
        // With only two numbers the year is the current one. Year-first formats then read month
        // before day, as month-first ones do.
        y = QDate::currentDate().year();
        m = order == DateOrder::DMY ? n2 : n1;
        d = order == DateOrder::DMY ? n1 : n2;
    }
    // One more separator after a full date is accepted, as in "05/03/2024/".
    in.scanChar(settings.dateSeparator);
    in.skipBlanks();
    // value is set even when the result is false, so the callers pass a local date and copy it
    // only on success.
    value = QDate(y, m, d);
    return y >= 1 && value.isValid();
}

bool scanTime(Scanner& in, QTime& value, const FormatSettings& settings)
{
    const auto meridian = [&in]() {
        return in.scanWord(QStringLiteral("AM")) ? 0 : in.scanWord(QStringLiteral("PM")) ? 12 : -1;
    };
    // The AM or PM mark may stand before the hour or after the time; the second place is tried
    // only when the first had none.
    int base = meridian();
    int hour, minute = 0, second = 0, msec = 0, length;
    if (!in.scanNumber(hour, length))
        return false;
    // Minutes and seconds are optional, so "14" alone is 14:00, but a separator must be followed
    // by a number.
    if (in.scanChar(settings.timeSeparator)) {
        if (!in.scanNumber(minute, length))
            return false;
        if (in.scanChar(settings.timeSeparator)) {
            if (!in.scanNumber(second, length))
                return false;
            if (in.scanChar(settings.decimalSeparator) && !in.scanNumber(msec, length))
                return false;
        }
    }
    if (base < 0)
        base = meridian();
    if (base >= 0) {
        if (hour == 0 || hour > 12)
            return false;
        // 12 counts as 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 3 PM is 15.
        hour = hour % 12 + base;
    }
    in.skipBlanks();
    value = QTime(hour, minute, second, msec);
    return value.isValid();
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The number text in the form std::from_chars reads, or empty when it is not a number.
std::string plainNumber(const QString& text, QChar decimalSeparator)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;
    std::string out;
    bool mantissaDigits = false, point = false, exponent = false, exponentDigits = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        // A sign may open the number or follow the exponent letter directly; anywhere else it
        // makes the text invalid.
        const bool signPlace = out.empty() || out.back() == 'e';
        if (digitValue(c) >= 0 && digitValue(c) <= 9) {
            out += char(c.unicode());
            (exponent ? exponentDigits : mantissaDigits) = true;
        } else if ((c == u'+' || c == u'-') && signPlace) {
            out += char(c.unicode());
        } else if (c == decimalSeparator && !point && !exponent) {
            // A second decimal separator, or one in the exponent, falls through to the refusal
            // below. So does a thousands separator. With a comma as decimal separator, " 1,5E+3 "
            // becomes "1.5e+3".
            point = true;
            out += '.';
        } else if ((c == u'e' || c == u'E') && mantissaDigits && !exponent) {
            exponent = true;
            out += 'e';
        } else {
            return {};
        }
    }
    // The mantissa needs a digit, and an exponent letter needs digits after it, so "1e" and ","
    // are refused.
    return mantissaDigits && exponent == exponentDigits ? out : std::string();
}

} // namespace

bool TryStrToFloat(const QString& text, double& value)
{
    return TryStrToFloat(text, value, processFormatSettings());
}

bool TryStrToFloat(const QString& text, double& value, const FormatSettings& settings)
{
    const std::string plain = plainNumber(text, settings.decimalSeparator);
    if (plain.empty())
        return false;
    const char* first = plain.data();
    // std::from_chars takes a leading minus but not a plus.
    if (*first == '+')
        ++first;
    double result = 0;
    const auto [ptr, ec] = std::from_chars(first, plain.data() + plain.size(), result);
    // A number beyond the range of double, such as "1e999", is reported as a failure and leaves
    // value untouched.
    if (ec != std::errc() || ptr != plain.data() + plain.size())
        return false;
    value = result;
    return true;
}

double StrToFloat(const QString& text)
{
    return StrToFloat(text, processFormatSettings());
}

double StrToFloat(const QString& text, const FormatSettings& settings)
{
    return convertOrThrow<double>(text, "%1 não é um valor de ponto flutuante válido",
                                  [&](double& v) { return TryStrToFloat(text, v, settings); });
}

double StrToFloatDef(const QString& text, double fallback)
{
    double value = 0;
    return TryStrToFloat(text, value) ? value : fallback;
}

bool TryStrToInt(const QString& text, int& value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (text.mid(i, 1) == u"$") {
        base = 16;
        i += 1;
    } else if (text.mid(i, 2).compare(u"0x", Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    // Hexadecimal covers the 32 bits, so "$FFFFFFFF" is -1; decimal stays within the signed range.
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : qint64(std::numeric_limits<int>::max()) + negative;
    // Refuses text with no digits left after the blanks, sign and prefix, such as "", "-" and "$".
    if (i >= text.size())
        return false;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i]);
        // Blanks are skipped only in front, so "12 " fails here.
        if (digit < 0 || digit >= base)
            return false;
        magnitude = magnitude * base + digit;
        // Checking after each digit keeps the 64-bit magnitude from overflowing however long the
        // text is. For decimals the limit is one higher with a minus sign, so -2147483648 passes
        // and 2147483648 does not.
        if (magnitude > limit)
            return false;
    }
    const qint64 signedValue = negative ? -magnitude : magnitude;
    // Going through quint32 keeps the low 32 bits, which turns 4294967295 into -1.
    value = int(qint32(quint32(signedValue)));
    return true;
}

int StrToInt(const QString& text)
{
    return convertOrThrow<int>(text, "%1 não é um valor inteiro válido",
                               [&](int& v) { return TryStrToInt(text, v); });
}

int StrToIntDef(const QString& text, int fallback)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

bool TryStrToDate(const QString& text, QDate& value, const FormatSettings& settings)
{
    Scanner in(text);
    QDate date;
    // Text left over after a valid date makes the whole conversion fail.
    if (!scanDate(in, date, settings) || !in.atEnd())
        return false;
    value = date;
    return true;
}

QString DateFromDigits(const QString& text, const FormatSettings& settings)
{
    const QString typed = text.trimmed();
    // Text that is not exactly six or eight ASCII digits comes back as it was given, untrimmed.
    // The digits are not checked as a date, which is left to the conversion that follows.
    if ((typed.size() != 6 && typed.size() != 8)
        || !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return text;
    const QChar sep = settings.dateSeparator;
    if (dateOrder(settings.shortDateFormat) == DateOrder::YMD) {
        // Month and day take four digits, so the year gets the other two or four: "20240305"
        // becomes 2024, 03 and 05, joined by the separator.
        const int year = typed.size() - 4;
        return typed.left(year) + sep + typed.mid(year, 2) + sep + typed.right(2);
    }
    // The order of the first two pairs does not matter here: "05032024" becomes "05/03/2024" with
    // a slash, for day-first and month-first formats alike.
    return typed.left(2) + sep + typed.mid(2, 2) + sep + typed.mid(4);
}

QString DateFromDigits(const QString& text)
{
    return DateFromDigits(text, processFormatSettings());
}

QDate StrToDate(const QString& text)
{
    return StrToDate(text, processFormatSettings());
}

QDate StrToDate(const QString& text, const FormatSettings& settings)
{
    return convertOrThrow<QDate>(text, "%1 não é uma data válida",
                                 [&](QDate& v) { return TryStrToDate(text, v, settings); });
}

bool TryStrToDateTime(const QString& text, QDateTime& value, const FormatSettings& settings)
{
    Scanner in(text);
    QDate date;
    // Midnight stands when the text holds only a date.
    QTime time(0, 0);
    if (scanDate(in, date, settings) && (in.atEnd() || (scanTime(in, time, settings) && in.atEnd()))) {
        value = QDateTime(date, time);
        return true;
    }
    // A new scanner starts again from the beginning, because the failed date attempt has already
    // moved the first one. Text such as "05/03/2024 25:00" fails here too: 05 reads as an hour,
    // but the rest is left over.
    Scanner timeOnly(text);
    if (!scanTime(timeOnly, time, settings) || !timeOnly.atEnd())
        return false;
    // A time alone is placed on zeroDate().
    value = QDateTime(zeroDate(), time);
    return true;
}

QDateTime StrToDateTime(const QString& text)
{
    return StrToDateTime(text, processFormatSettings());
}

QDateTime StrToDateTime(const QString& text, const FormatSettings& settings)
{
    return convertOrThrow<QDateTime>(
        text, "%1 não é uma data e hora válida",
        [&](QDateTime& v) { return TryStrToDateTime(text, v, settings); });
}

} // namespace zorva::text
