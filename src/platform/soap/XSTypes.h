#pragma once
// Value objects of the XML Schema types that have no exact C++ counterpart: decimal (an exact
// number, never rounded through a double on its way to the wire) and dateTime (date, time of day to
// the millisecond and, when the text carries one, its offset from UTC).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace zorva::soap {

class TXSDecimal {
public:
    TXSDecimal();

    // Throws SoapError for text that is not an xsd:decimal ("1e5", "1,5", "").
    static TXSDecimal fromXS(const QString& text);
    // The shortest decimal text that reads back as value; throws SoapError for NaN and infinities.
    static TXSDecimal fromDouble(double value);

    // Normal form: no "+", no leading zeros, no trailing zeros after the point, no bare point
    // ("+007.50" is "7.5", "-0.0" is "0").
    const QString& xsValue() const { return text_; }
    double toDouble() const;

    bool operator==(const TXSDecimal& other) const = default;

private:
    explicit TXSDecimal(const QString& normalText);
    QString text_;
};

class TXSDateTime {
public:
    // 1899-12-30T00:00:00, without offset: the zero date-time of the system.
    TXSDateTime();
    TXSDateTime(const QDate& date, const QTime& time, std::optional<int> offsetSeconds = std::nullopt);

    // Throws SoapError for text that is not an xsd:dateTime. Fractions beyond the millisecond are
    // dropped.
    static TXSDateTime fromXS(const QString& text);
    // A UTC or offset QDateTime keeps its offset; a local one is taken without offset.
    static TXSDateTime fromDateTime(const QDateTime& value);

    // "yyyy-MM-ddTHH:mm:ss.zzz" followed by "Z" or "+hh:mm" when there is an offset.
    QString xsValue() const;
    // With its offset when it has one, otherwise in local time.
    QDateTime asDateTime() const;

    QDate date() const { return date_; }
    QTime time() const { return time_; }
    std::optional<int> offsetSeconds() const { return offset_; }

    bool operator==(const TXSDateTime& other) const = default;

private:
    QDate date_;
    QTime time_;
    std::optional<int> offset_;
};

} // namespace zorva::soap
