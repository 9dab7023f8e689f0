/*
 * Turns a double into at most 15 decimal digits and a point position, rounds those digits as text,
 * and hands out the parts a formatter prints or a double again. Decimal::of builds the value,
 * roundTo may shorten it, and the other methods only read it. Both keep the digits free of outer
 * zeros, so zero has one form: no digits and point 0.
 */
#include "Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zorva::text {

namespace {

void stripTrailingZeros(Decimal& d)
{
    while (!d.digits.isEmpty() && d.digits.back() == u'0')
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.point = 0;
}

} // namespace

Decimal Decimal::of(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    // Scientific form with kPrecision significant digits: "d.dddddddddddddde+XX".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, kPrecision - 1);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    d.digits = QString::fromLatin1(text.substr(0, 1) + text.substr(2, e - 2));
    // The exponent counts from the first digit but point counts the digits before the separator,
    // hence the + 1: 1234.5 has exponent 3 and becomes digits 12345 with point 4.
    d.point = std::atoi(text.c_str() + e + 1) + 1;
    while (d.digits.startsWith(u'0'))
        d.digits.remove(0, 1);
    stripTrailingZeros(d);
    return d;
}

void Decimal::roundTo(int significant)
{
    if (significant >= digits.size())
        return;
    if (significant < 0) {
        digits.clear();
        point = 0;
        return;
    }
    // Keeping 0 digits still rounds: 0.006 to two decimals is digit 6 with point -2, which becomes
    // 1 with point -1, that is 0.01.
    const bool up = digits[significant] >= u'5';
    digits.truncate(significant);
    if (up) {
        while (!digits.isEmpty() && digits.back() == u'9')
            digits.chop(1);
        // Every kept digit was a 9 and the carry left the number: 9.995 to two decimals keeps 999
        // and becomes 1 with point 2, that is 10.
        if (digits.isEmpty()) {
            digits = QStringLiteral("1");
            ++point;
        } else {
            digits.back() = QChar(digits.back().unicode() + 1);
        }
    }
    stripTrailingZeros(*this);
}

QString Decimal::integerDigits() const
{
    if (point <= 0)
        return {};
    QString result = digits.left(point);
    return result.leftJustified(point, u'0');
}

QString Decimal::fractionDigits() const
{
    if (point >= digits.size())
        return {};
    if (point >= 0)
        return digits.mid(point);
    // 0.05 is digit 5 with point -1, so one zero goes in front: 05.
    return QString(-point, u'0') + digits;
}

double Decimal::toDouble() const
{
    if (isZero())
        return negative ? -0.0 : 0.0;
    const std::string text = digits.toStdString() + "e" + std::to_string(point - digits.size());
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return negative ? -value : value;
}

} // namespace zorva::text
