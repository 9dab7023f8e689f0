/*
 * Checks the conversion of doubles to text, by mask with FormatFloat and FormatCurr and without
 * one in FloatToStr. The mask tables go through expectFormats, which uses the current settings:
 * decimal comma and thousand point by default. The tests pin the order of the work, since rounding
 * comes before the choice of the positive, negative or zero section.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>
#include <limits>

using namespace zorva::text;

namespace {

struct FloatCase {
    const char* mask;
    double value;
    const char* expected;
};

// Taking the array by reference lets N be deduced, so new rows in a table are run without a count
// to keep up.
template <size_t N>
void expectFormats(const FloatCase (&cases)[N])
{
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.mask, c.value), QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
}

TEST(FormatFloat, MasksUsedByFieldsAndScreens)
{
    // A comma anywhere in a section turns grouping on, even after the decimals: "0.00, " gives
    // 1.234,50 plus a space, while its negative section has no comma and gives -1234,50. Integer
    // digits beyond the placeholders are kept, so "00000" shows 123456 in full. With # alone, zero
    // leaves an empty text.
    const FloatCase cases[] = {
        {",0.00", 1234.5, "1.234,50"},
        {",0.00", 0, "0,00"},
        {",0.00", -1234567.891, "-1.234.567,89"},
        {",0.00", 1e15, "1.000.000.000.000.000,00"},
        {"0.00, ;-0.00", 1234.5, "1.234,50 "},
        {"0.00, ;-0.00", -1234.5, "-1234,50"},
        {"0.00, ;-0.00", 0, "0,00 "},
        {"#,##0.00", 999.999, "1.000,00"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", 100, "100,00"},
        {"##,###,##0.00", 1234567.8, "1.234.567,80"},
        {"##,###,##0.00", 12345678901.2, "12.345.678.901,20"},
        {",0.0000", 3.14159265, "3,1416"},
        {",0.0000", 1234, "1.234,0000"},
        {"00000", 42, "00042"},
        {"00000", 41.5, "00042"},
        {"00000", 123456, "123456"},
        {"00000", -7, "-00007"},
        {"0.##", 5, "5"},
        {"0.##", 5.1, "5,1"},
        {"0.##", 5.125, "5,13"},
        {"0.##", 0.001, "0"},
        {"#.##", 0, ""},
        {"#.##", 0.5, ",5"},
        {".00", 12.5, "12,50"},
    };
    expectFormats(cases);
}

// Rounding can carry into a new integer digit: 9.96 with one decimal becomes 10,0. Halves move
// away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3.
TEST(FormatFloat, RoundsHalfAwayFromZeroOnTheDecimalForm)
{
    // 1.005 and 2.675 are stored just below the half; shown with 15 digits they are exact halves.
    const FloatCase cases[] = {
        {"0.00", 1.005, "1,01"},   {"0.00", 2.675, "2,68"},  {"0.00", 0.125, "0,13"},
        {"0.00", -0.125, "-0,13"}, {"0", 2.5, "3"},          {"0", -2.5, "-3"},
        {"0", 0.5, "1"},           {"0.00", 0.995, "1,00"},  {"0", 0.49, "0"},
        {"0.0", 9.96, "10,0"},     {"#", 0.4, ""},           {"0.000", 1.0005, "1,001"},
    };
    expectFormats(cases);
}

TEST(FormatFloat, SectionsSignsAndLiterals)
{
    const char* accounting = "#,##0.00;(#,##0.00);\"zero\"";
    // With no negative section the minus goes before the whole result, literals included: "-R$
    // 5,00". Quoted semicolons, # and points are plain text and do not split the mask. The percent
    // sign is a literal as well and does not multiply by 100.
    const FloatCase cases[] = {
        {accounting, 1234.5, "1.234,50"},
        {accounting, -1234.5, "(1.234,50)"},
        {accounting, 0, "zero"},
        // rounds to zero: the zero section, never "(0,00)" nor "-0,00"
        {accounting, -0.001, "zero"},
        {"0.00", -0.001, "0,00"},
        {"0.00;(0.00)", -0.001, "0,00"},
        // an empty negative section falls back to the first one, with the sign in front
        {"0.00;;\"nada\"", -2, "-2,00"},
        {"0.00;;\"nada\"", 0, "nada"},
        {"\"R$ \"#,##0.00", -5, "-R$ 5,00"},
        {"'Total: '0.0' kg'", 2.25, "Total: 2,3 kg"},
        {"\"0;#.\"0", 3, "0;#.3"},
        {"0.00 %", 12.345, "12,35 %"},
    };
    expectFormats(cases);
}

TEST(FormatFloat, ScientificAndSpecialValues)
{
    // "E+" shows the exponent's sign in both directions, "E-" just when it is negative. The
    // integer placeholders set how many digits precede the comma: "00.0E+0" turns 1234.5 into
    // 12,3E+2. If rounding overflows the mantissa, the exponent moves up, so 9.96 becomes 1,0E+1
    // and not 10,0E+0. At 1e20 even the plain mask "0" gives way to the exponent form.
    const FloatCase cases[] = {
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E-00", 1234.5, "1,23E03"},
        {"0.00E-00", 0.00012345, "1,23E-04"},
        {"0.00E+00", 0, "0,00E+00"},
        {"00.0E+0", 1234.5, "12,3E+2"},
        {"0.0E+0", 9.96, "1,0E+1"},
        {"0.0E+00#0", 1234.5, "1,2E+03"},
        // placeholders after the exponent have no digit left to show; the literals still do
        {"0E+0#", 1234.5, "1E+3"},
        {"0.0E+00##0 kg", 1234.5, "1,2E+03 kg"},
        {"", 1.5, "1,5"},
        {"0", 1e20, "1E20"},
    };
    expectFormats(cases);
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatFloat, FollowsTheSettingsGivenNotTheMachineLocale)
{
    FormatSettings us;
    us.decimalSeparator = u'.';
    us.thousandSeparator = u',';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5, us), "1,234,567.50");
    {
        // Replaces the default settings until the end of this block; the check after it shows that
        // they are restored.
        ScopedFormatSettings scoped(us);
        EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
    }
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
}

TEST(FloatToStr, ShortestFormUpToFifteenDigits)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and shows as
    // 0,3. The exponent form starts at 1e15 and, for small values, below 0.00001.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1.5, "1,5"},
        {-1234.5, "-1234,5"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {123456789012345678.0, "1,23456789012346E17"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {-1.5e-7, "-1,5E-7"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(FloatToStr(value), expected) << value;
}

TEST(FormatCurr, TakesTheValueToFourDecimalsFirst)
{
    EXPECT_EQ(FormatCurr("0.0000", 1.23456), "1,2346");
    // The value is cut to 1.2346 before the mask applies, so the last two decimals are zeros and
    // not the digits of the original.
    EXPECT_EQ(FormatCurr("0.000000", 1.23456789), "1,234600");
    EXPECT_EQ(FormatCurr("#,##0.00", -1234.565), "-1.234,57");
    EXPECT_EQ(FormatCurr("0.00", 0.00004), "0,00");
}

} // namespace
