/*
 * Checks the conversions from typed text to floats, integers, dates and date-times. Every group
 * runs a table of accepted texts and a table of refused ones or single cases through the throwing
 * functions, and in places through their Try and Def variants, which must agree with them. Where
 * no FormatSettings is passed, the expectations rest on the defaults: a decimal comma and
 * day/month/year with slashes.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zorva::text;

namespace {

TEST(StrToFloat, ReadsTheDecimalSeparatorOfTheSettings)
{
    // Spaces around the number are ignored, and the digits on one side of the comma may be
    // missing: ",5" is 0.5 and "7," is 7.
    const std::pair<const char*, double> good[] = {
        {"1234,56", 1234.56}, {" -1,5 ", -1.5}, {"+2", 2},   {"1,5E3", 1500},
        {"1e-2", 0.01},       {",5", 0.5},      {"7,", 7},   {"-0", 0},
        {"1E+2", 100},
    };
    for (const auto& [text, expected] : good) {
        double value = 0;
        EXPECT_TRUE(TryStrToFloat(text, value)) << text;
        EXPECT_DOUBLE_EQ(value, expected) << text;
        EXPECT_DOUBLE_EQ(StrToFloat(text), expected) << text;
    }
    // Thousand separators are not read, so "1.234,56" fails although it is how such a number is
    // displayed. "1e400" is well formed but exceeds the range of a double, and a trailing tab is
    // not skipped as a space is.
    const char* bad[] = {"", " ", "1.234,56", "1.5", "abc", "1,2,3", "1e", "--1",
                         "1 2", "e5", "0x10", ",", "-", "1e5,5", "1e400", "1\t"};
    for (const char* text : bad) {
        // A failed Try call must leave the caller's variable alone; 42 is there to show any write
        // to it.
        double value = 42;
        EXPECT_FALSE(TryStrToFloat(text, value)) << text;
        EXPECT_EQ(value, 42) << text;
        EXPECT_EQ(StrToFloatDef(text, 7), 7) << text;
        EXPECT_THROW(StrToFloat(text), ConvertError) << text;
    }
}

TEST(StrToFloat, ErrorNamesTheText)
{
    try {
        StrToFloat("12a");
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("'12a' não é um valor de ponto flutuante válido"));
    }
}

TEST(StrToFloat, PointSettings)
{
    FormatSettings us;
    us.decimalSeparator = u'.';
    EXPECT_DOUBLE_EQ(StrToFloat("1.5", us), 1.5);
    EXPECT_THROW(StrToFloat("1,5", us), ConvertError);
}

TEST(StrToInt, DecimalAndHexadecimal)
{
    // Hexadecimal takes $ or 0x, after the sign if there is one. Its digits fill the 32 bits
    // directly, so $FFFFFFFF is -1, while a decimal number has to lie within the int range.
    const std::pair<const char*, int> good[] = {
        {"42", 42},          {"  42", 42},       {"-42", -42},
        {"+7", 7},           {"$FF", 255},       {"0x10", 16},
        {"-$10", -16},       {"$FFFFFFFF", -1},  {"2147483647", 2147483647},
        {"-2147483648", int(-2147483648LL)},     {"007", 7},
    };
    for (const auto& [text, expected] : good) {
        EXPECT_EQ(StrToInt(text), expected) << text;
        EXPECT_EQ(StrToIntDef(text, -99), expected) << text;
    }
    // Leading blanks are accepted but trailing ones are not, unlike in StrToFloat. 2147483648 and
    // -2147483649 lie one step outside the range.
    const char* bad[] = {"42 ", "", " ", "2147483648", "-2147483649", "4.2", "abc",
                         "$",   "-", "0x", "$1FFFFFFFF", "1e3", "- 1", "+-1"};
    for (const char* text : bad) {
        EXPECT_EQ(StrToIntDef(text, -99), -99) << text;
        EXPECT_THROW(StrToInt(text), ConvertError) << text;
    }
}

TEST(StrToDate, DayMonthYear)
{
    // "5/3" has no year and takes the current one, so the expected date is worked out when the
    // test runs.
    const int year = QDate::currentDate().year();
    const std::pair<const char*, QDate> good[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {" 5/3/2024 ", QDate(2024, 3, 5)},
        {"5 / 3 / 2024", QDate(2024, 3, 5)},
        {"05/03/2024/", QDate(2024, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"5/3", QDate(year, 3, 5)},
    };
    for (const auto& [text, expected] : good)
        EXPECT_EQ(StrToDate(text), expected) << text;
    // A trailing separator is tolerated after a full date, but "05/03/" is refused because the
    // year is announced and absent.
    const char* bad[] = {"", "31/02/2024", "29/02/2023", "5-3-2024", "05/03/2024 10:00",
                         "13/13/2024", "05/03/", "05", "aa/bb/cccc", "00/01/2024", "1/1/0000"};
    for (const char* text : bad) {
        QDate value;
        EXPECT_FALSE(TryStrToDate(text, value)) << text;
        EXPECT_THROW(StrToDate(text), ConvertError) << text;
    }
}

TEST(StrToDate, TwoDigitYearsFallInTheWindowAroundThisYear)
{
    const int year = QDate::currentDate().year();
    // The window opens 50 years back. With a current year of 2024, "74" is read as 1974, while
    // "73" falls before the window and becomes 2073.
    const int oldest = year - 50;
    const auto twoDigits = [](int y) { return QString::number(y % 100).rightJustified(2, u'0'); };
    EXPECT_EQ(StrToDate("01/01/" + twoDigits(oldest)).year(), oldest);
    EXPECT_EQ(StrToDate("01/01/" + twoDigits(oldest - 1)).year(), oldest - 1 + 100);
    EXPECT_EQ(StrToDate("01/01/" + twoDigits(year)).year(), year);
}

TEST(StrToDate, OrderFollowsTheShortDateFormat)
{
    FormatSettings settings;
    settings.shortDateFormat = "mm/dd/yyyy";
    EXPECT_EQ(StrToDate("03/05/2024", settings), QDate(2024, 3, 5));
    // Format and separator are changed together: the text is split at dateSeparator, and the
    // format gives just the order of the parts.
    settings.shortDateFormat = "yyyy-mm-dd";
    settings.dateSeparator = u'-';
    EXPECT_EQ(StrToDate("2024-03-05", settings), QDate(2024, 3, 5));
}

TEST(StrToDateTime, DateWithOptionalTimeOrTimeAlone)
{
    const QDate day(2024, 3, 5);
    // With an am/pm marker, 12 am is hour 0 and 12 pm is hour 12, and the marker may stand before
    // the time. A lone "14" after the date is an hour. A time without a date is placed on
    // zeroDate().
    const std::pair<const char*, QDateTime> good[] = {
        {"05/03/2024", QDateTime(day, QTime(0, 0))},
        {"05/03/2024 14:07", QDateTime(day, QTime(14, 7))},
        {"05/03/2024 14:07:09", QDateTime(day, QTime(14, 7, 9))},
        {"05/03/2024 14:07:09,045", QDateTime(day, QTime(14, 7, 9, 45))},
        {"05/03/2024 2:07 PM", QDateTime(day, QTime(14, 7))},
        {"05/03/2024 12:00 am", QDateTime(day, QTime(0, 0))},
        {"05/03/2024 PM 12:30", QDateTime(day, QTime(12, 30))},
        {"05/03/2024 14", QDateTime(day, QTime(14, 0))},
        {"14:07", QDateTime(zeroDate(), QTime(14, 7))},
    };
    for (const auto& [text, expected] : good)
        EXPECT_EQ(StrToDateTime(text), expected) << text;
    // With a marker the hour has to be from 1 to 12, so both "13:00 PM" and "0:10 AM" are refused.
    const char* bad[] = {"", "05/03/2024 25:00", "05/03/2024 13:00 PM", "05/03/2024 0:10 AM",
                         "ab", "05/03/2024 14:07 x", "31/04/2024 10:00", "05/03/2024 14:60"};
    for (const char* text : bad)
        EXPECT_THROW(StrToDateTime(text), ConvertError) << text;
}

} // namespace
