/*
 * Parses and prints decimal and dateTime values. A decimal is held as its normalized text, which
 * makes the defaulted comparison a comparison of numbers: "7.50" and "7.5" are equal. Both ways of
 * making one from input end in fromXS(), so that normal form is set in one place. A date-time
 * keeps date, time and optional offset apart, and no conversion between zones takes place.
 */
#include "XSTypes.h"

#include "SoapError.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace zorva::soap {

namespace {

QString withoutLeadingZeros(const QString& digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

QString withoutTrailingZeros(const QString& digits)
{
    qsizetype end = digits.size();
    while (end > 0 && digits[end - 1] == u'0')
        --end;
    return digits.left(end);
}

// Returns seconds east of UTC: "-03:30" gives -(3 * 3600 + 30 * 60) = -12600. The caller's pattern
// has already fixed the shape, so the positions can be read directly. Empty text and an hour or
// minute out of range both give nullopt.
std::optional<int> parseOffset(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (text == u'Z')
        return 0;
    const int hours = text.mid(1, 2).toInt();
    const int minutes = text.mid(4, 2).toInt();
    if (hours > 14 || minutes > 59)
        return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return text.startsWith(u'-') ? -seconds : seconds;
}

QString offsetText(int seconds)
{
    if (seconds == 0)
        return QStringLiteral("Z");
    // The sign is taken off before dividing, so -12600 becomes 210 minutes and prints as "-03:30".
    const int magnitude = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TXSDecimal::TXSDecimal() : text_(QStringLiteral("0"))
{
}

TXSDecimal::TXSDecimal(const QString& normalText) : text_(normalText)
{
}

TXSDecimal TXSDecimal::fromXS(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^([+-]?)(\d*)(?:\.(\d*))?$)"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = pattern.match(trimmed);
    // Both digit groups are optional in the pattern, so "", "+" and "." match it and have to be
    // refused here; ".5" and "5." pass.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        throw SoapError(QStringLiteral("'%1' is not a decimal value").arg(text));
    QString whole = withoutLeadingZeros(m.captured(2));
    const QString fraction = withoutTrailingZeros(m.captured(3));
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString normal = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    // The sign is added after normalizing so that "-0.00" ends as "0" and compares equal to it.
    if (m.captured(1) == u'-' && normal != u'0')
        normal.prepend(u'-');
    return TXSDecimal(normal);
}

TXSDecimal TXSDecimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw SoapError(QStringLiteral("%1 has no decimal value").arg(value));
    // Fixed notation writes out all the zeros of very large and very small values, which takes up
    // to about 330 characters.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return fromXS(QString::fromLatin1(buffer, result.ptr - buffer));
}

double TXSDecimal::toDouble() const
{
    return text_.toDouble();
}

TXSDateTime::TXSDateTime() : date_(1899, 12, 30), time_(0, 0)
{
}

TXSDateTime::TXSDateTime(const QDate& date, const QTime& time, std::optional<int> offsetSeconds)
    : date_(date), time_(time), offset_(offsetSeconds)
{
}

TXSDateTime TXSDateTime::fromXS(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(Z|[+-]\d{2}:\d{2})?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    const auto invalid = [&] { return SoapError(QStringLiteral("'%1' is not a dateTime value").arg(text)); };
    if (!m.hasMatch())
        throw invalid();
    QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int hour = m.captured(4).toInt();
    // Padding makes the digits a fraction of a second: "5" becomes "500", "1239" is cut to "123",
    // and a missing fraction gives 0.
    const int ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    // "24:00:00" is the end of the day, that is midnight of the next one.
    if (hour == 24 && m.captured(5).toInt() == 0 && m.captured(6).toInt() == 0 && ms == 0) {
        hour = 0;
        date = date.addDays(1);
    }
    const QTime time(hour, m.captured(5).toInt(), m.captured(6).toInt(), ms);
    const std::optional<int> offset = parseOffset(m.captured(8));
    // parseOffset() gives nullopt for a missing offset as well as a bad one, so the captured text
    // decides which it was.
    if (!date.isValid() || !time.isValid() || (!m.captured(8).isEmpty() && !offset))
        throw invalid();
    return TXSDateTime(date, time, offset);
}

TXSDateTime TXSDateTime::fromDateTime(const QDateTime& value)
{
    // Any other time spec, a named zone included, is stored with the offset that applies at that
    // moment.
    if (value.timeSpec() == Qt::LocalTime)
        return TXSDateTime(value.date(), value.time());
    return TXSDateTime(value.date(), value.time(), value.offsetFromUtc());
}

QString TXSDateTime::xsValue() const
{
    const QString local = date_.toString(QStringLiteral("yyyy-MM-dd")) + u'T' + time_.toString(QStringLiteral("HH:mm:ss.zzz"));
    return offset_ ? local + offsetText(*offset_) : local;
}

QDateTime TXSDateTime::asDateTime() const
{
    if (offset_)
        return QDateTime(date_, time_, Qt::OffsetFromUTC, *offset_);
    return QDateTime(date_, time_);
}

} // namespace zorva::soap
