/*
 * Checks how date and time masks are turned into text, with Portuguese day and month names. Most
 * cases format one fixed moment, 5 March 2024 at 14:07:09.045, so a wrong specifier shows up as a
 * wrong number; the others cover noon, midnight, other separators and values without a time or a
 * date.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

using namespace zorva::text;

namespace {

// A Tuesday afternoon.
const QDateTime kMoment(QDate(2024, 3, 5), QTime(14, 7, 9, 45));

TEST(FormatDateTime, Specifiers)
{
    // The same "mm" means minutes right after an hour and month elsewhere: "dd/mm hh:mm" gives
    // 05/03 14:07, but in "hh dd mm" the day comes between and it is the month again. An am/pm
    // marker anywhere in the mask changes the hour to the 12-hour clock.
    const std::pair<const char*, const char*> cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"yyyymmdd", "20240305"},
        {"hh:nn:ss", "14:07:09"},
        {"h:n:s", "14:7:9"},
        {"hh:mm", "14:07"},
        {"dd/mm hh:mm", "05/03 14:07"},
        {"hh dd mm", "14 05 03"},
        {"ss.zzz", "09.045"},
        {"s.z", "9.45"},
        {"ddd, dddd", "ter, terça-feira"},
        {"mmm mmmm", "mar março"},
        {"hh:nn am/pm", "02:07 pm"},
        {"h AM/PM", "2 PM"},
        {"h a/p", "2 p"},
        {"\"dia\" dd 'de' mmmm", "dia 05 de março"},
        {"ddddd", "05/03/2024"},
        {"dd-mm-yyyy", "05-03-2024"},
    };
    for (const auto& [mask, expected] : cases)
        EXPECT_EQ(FormatDateTime(mask, kMoment), QString::fromUtf8(expected)) << mask;
}

TEST(FormatDateTime, TwelveHourClockAndNames)
{
    const QDateTime midnight(QDate(2024, 3, 3), QTime(0, 5));
    EXPECT_EQ(FormatDateTime("h:nn am/pm", midnight), "12:05 am");
    EXPECT_EQ(FormatDateTime("h:nn", midnight), "0:05");
    EXPECT_EQ(FormatDateTime("h:nn a/p", QDateTime(QDate(2024, 3, 3), QTime(12, 0))), "12:00 p");
    EXPECT_EQ(FormatDateTime("ddd dddd", midnight), "dom domingo");
    EXPECT_EQ(FormatDateTime("ddd dddd", QDate(2024, 3, 9)), QString::fromUtf8("sáb sábado"));
    EXPECT_EQ(FormatDateTime("mmmm", QDate(2024, 12, 1)), "dezembro");
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings)
{
    FormatSettings settings;
    settings.dateSeparator = u'-';
    settings.timeSeparator = u'.';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", kMoment, settings), "05-03-2024 14.07");
    // Quoted text is copied as it stands, so this slash is not replaced by the hyphen.
    EXPECT_EQ(FormatDateTime("dd\"/\"mm", kMoment, settings), "05/03");
}

TEST(FormatDateTime, DateOnlyAndInvalidValues)
{
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", QDate(2000, 1, 31)), "31/01/2000 00:00");
    // An invalid date-time gives an empty text.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", QDateTime()), "");
}

} // namespace
