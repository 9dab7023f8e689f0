/*
 * Checks the decimal and date-time values exchanged in SOAP messages, in both directions between
 * text and C++ or Qt values. Tables of input go through fromXS, fromDouble or fromDateTime, and
 * xsValue is compared with the one normal form that should be written out. Text outside the
 * accepted form has to raise SoapError instead of giving a default value.
 */
#include "platform/soap/SoapError.h"
#include "platform/soap/XSTypes.h"

#include "fakes/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zorva::soap;

namespace {

TEST(TXSDecimalTest, TextIsKeptExactlyInNormalForm)
{
    // A plus sign, surplus zeros and the sign of zero disappear. The last row has 20 integer
    // digits and 12 decimals, more than a double holds, so the digits must be kept as text.
    const std::pair<const char*, const char*> cases[] = {
        {"+007.50", "7.5"},
        {"-0.0", "0"},
        {".5", "0.5"},
        {"5.", "5"},
        {"-000123.4500", "-123.45"},
        {"  12  ", "12"},
        {"00", "0"},
        {"-98765432109876543210.000000000123", "-98765432109876543210.000000000123"},
    };
    for (const auto& [text, normal] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TXSDecimal::fromXS(QString::fromLatin1(text)).xsValue(), QString::fromLatin1(normal));
    }
}

TEST(TXSDecimalTest, TextOutsideTheDecimalFormIsRefused)
{
    // Blanks around a number are accepted above, but "- 1" has one inside. Exponents and NaN are
    // refused too.
    for (const char* text : {"", ".", "1e5", "1,5", "+-1", "abc", "1.2.3", "- 1", "NaN"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TXSDecimal::fromXS(QString::fromLatin1(text)), SoapError);
    }
}

TEST(TXSDecimalTest, DoublesBecomeTheirShortestExactText)
{
    // 10.04 + 10.04 must give 20.08 with no binary tail, and 1e21 is written out without an
    // exponent.
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"}, {20.1, "20.1"}, {-1.5, "-1.5"}, {10.04 + 10.04, "20.08"}, {1e21, "1000000000000000000000"}, {0.0, "0"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TXSDecimal::fromDouble(value).xsValue(), QString::fromLatin1(text));
        // Exact equality is intended: the short text has to read back as the same double.
        EXPECT_EQ(TXSDecimal::fromDouble(value).toDouble(), value);
    }
    EXPECT_THROW(TXSDecimal::fromDouble(std::numeric_limits<double>::infinity()), SoapError);
}

TEST(TXSDateTimeTest, TextIsReadToTheMillisecondWithItsOffset)
{
    // Extra fraction digits are cut, not rounded: .9999 becomes .999, so 29 February does not roll
    // into March. Hour 24 becomes midnight of the next day.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-02-29T23:59:59.9999-03:00", "2024-02-29T23:59:59.999-03:00"},
        {"2024-01-02T03:04:05Z", "2024-01-02T03:04:05.000Z"},
        {"2024-01-02T03:04:05", "2024-01-02T03:04:05.000"},
        {"2023-12-31T24:00:00+00:00", "2024-01-01T00:00:00.000Z"},
        {"2024-01-02T03:04:05.5+14:00", "2024-01-02T03:04:05.500+14:00"},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00.000"},
    };
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TXSDateTime::fromXS(QString::fromLatin1(text)).xsValue(), QString::fromLatin1(written));
    }
}

TEST(TXSDateTimeTest, TextOutsideTheDateTimeFormIsRefused)
{
    // Offsets end at 14:00, so +15:00 is refused.
    for (const char* text : {"2024-02-30T00:00:00", "2024-01-02 03:04:05", "2024-01-02T25:00:00",
                             "2024-01-02T03:04:05+15:00", "24-01-02T03:04:05", "", "2024-01-02T03:04:05ZZ",
                             "2024-01-02"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TXSDateTime::fromXS(QString::fromLatin1(text)), SoapError);
    }
}

TEST(TXSDateTimeTest, OffsetIsKeptBetweenQtAndTheWire)
{
    const TXSDateTime brasilia = TXSDateTime::fromXS("2024-05-10T08:30:00-03:00");
    EXPECT_EQ(brasilia.asDateTime().toUTC(), QDateTime(QDate(2024, 5, 10), QTime(11, 30), Qt::UTC));
    EXPECT_EQ(TXSDateTime::fromDateTime(brasilia.asDateTime()), brasilia);

    const QDateTime utc(QDate(2024, 5, 10), QTime(11, 30, 0, 250), Qt::UTC);
    EXPECT_EQ(TXSDateTime::fromDateTime(utc).xsValue(), "2024-05-10T11:30:00.250Z");

    // A QDateTime built without a time spec is local time; it is written without an offset and
    // reads back as local.
    const QDateTime local(QDate(2024, 5, 10), QTime(8, 30));
    EXPECT_EQ(TXSDateTime::fromDateTime(local).xsValue(), "2024-05-10T08:30:00.000");
    EXPECT_EQ(TXSDateTime::fromDateTime(local).asDateTime(), local);
}

} // namespace
