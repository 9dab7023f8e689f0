// The numeric edit: its key filter, how it reads its text, and the box on a form (entering,
// typing, painting without the focus, refusing to be left out of range).
#include "shell/NumEdit.h"

#include "interaction/ScriptedInteraction.h"
#include "platform/text/FormatSettings.h"
#include "main/CaseName.h"

#include <QTest>
#include <gtest/gtest.h>

namespace zorva {
namespace {

// ---- key filter ----

struct KeyCase {
    const char* name;
    // Text, cursor position and selection length, in that order.
    NumEditText before;
    QChar key;
    int decimals;
    NumEditText after; // the box before the key goes in
    QChar passes;      // null: dropped
    bool beep;
};

// Found by googletest through the argument's namespace; it prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class NumEditKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumEditKeys, LeavesTheBoxAndTheKeyAsTheRulesSay)
{
    const KeyCase& c = GetParam();
    // The filter works on values, with no widget involved. It returns the box as it must stand
    // before the key arrives and the key to let through; a null key means that the filter has
    // already done all the work or refused it.
    const NumEditKey result = FiltraTeclaNumEdit(c.before, c.key, c.decimals, u',');
    EXPECT_EQ(result.box.text, c.after.text);
    EXPECT_EQ(result.box.selStart, c.after.selStart);
    EXPECT_EQ(result.box.selLength, c.after.selLength);
    EXPECT_EQ(result.key, c.passes);
    EXPECT_EQ(result.beep, c.beep);
}

// A default QChar is the null character, which stands for a dropped key.
const QChar none;

// "1,23" with the cursor at 2 and key 4: the last decimal is dropped, giving "1,2", and the 4 then
// goes in to make "1,42". "12345" with the cursor at 2 and a comma: digits beyond two decimals are
// cut, giving "1234", and the comma makes "12,34". A sign change is done on the box itself, so the
// key is dropped without a beep and the cursor moves along with the text, from 2 to 3 when the
// minus is added.
INSTANTIATE_TEST_SUITE_P(
    Filter, NumEditKeys,
    ::testing::Values(
        KeyCase{"DigitGoesIn", {"1,2", 3, 0}, u'3', 2, {"1,2", 3, 0}, u'3', false},
        KeyCase{"PointBecomesTheComma", {"1", 1, 0}, u'.', 2, {"1", 1, 0}, u',', false},
        KeyCase{"DigitAfterFullDecimalsIsRefused", {"1,23", 4, 0}, u'4', 2, {"1,23", 4, 0}, none, true},
        KeyCase{"DigitInsideFullDecimalsOverwrites", {"1,23", 2, 0}, u'4', 2, {"1,2", 2, 0}, u'4', false},
        KeyCase{"PasteInsideFullDecimalsOverwrites", {"1,23", 3, 0}, kTeclaColar, 2, {"1,2", 3, 0}, kTeclaColar, false},
        KeyCase{"BackspaceAfterFullDecimalsWorks", {"1,23", 4, 0}, kTeclaRetrocesso, 2, {"1,23", 4, 0}, kTeclaRetrocesso, false},
        KeyCase{"BackspaceInsideFullDecimalsLosesNothingElse", {"1,23", 3, 0}, kTeclaRetrocesso, 2, {"1,23", 3, 0}, kTeclaRetrocesso, false},
        KeyCase{"CopyInsideFullDecimalsKeepsTheText", {"1,23", 3, 0}, kTeclaCopiar, 2, {"1,23", 3, 0}, kTeclaCopiar, false},
        KeyCase{"DigitReplacingASelectionInTheDecimals", {"1,23", 2, 2}, u'9', 2, {"1,23", 2, 2}, u'9', false},
        KeyCase{"LetterIsRefused", {"12", 2, 0}, u'a', 2, {"12", 2, 0}, none, true},
        KeyCase{"EnterIsRefused", {"12", 2, 0}, u'\r', 2, {"12", 2, 0}, none, true},
        KeyCase{"DigitInFrontOfTheMinusIsRefused", {"-12,50", 0, 0}, u'5', 2, {"-12,50", 0, 0}, none, true},
        KeyCase{"DigitOverASelectedMinusGoesIn", {"-12,50", 0, 1}, u'5', 2, {"-12,50", 0, 1}, u'5', false},
        KeyCase{"MinusMakesThePositiveNegative", {"12,50", 2, 0}, u'-', 2, {"-12,50", 3, 0}, none, false},
        KeyCase{"MinusMakesTheNegativePositive", {"-12,50", 3, 0}, u'-', 2, {"12,50", 2, 0}, none, false},
        KeyCase{"MinusInFrontOfTheNegative", {"-12", 0, 0}, u'-', 2, {"12", 0, 0}, none, false},
        KeyCase{"MinusLeavesZeroAlone", {"0,00", 1, 0}, u'-', 2, {"0,00", 1, 0}, none, false},
        KeyCase{"MinusReplacesTheWholeSelection", {"12,50", 0, 5}, u'-', 2, {"12,50", 0, 5}, u'-', false},
        KeyCase{"MinusIntoAnEmptyBox", {"", 0, 0}, u'-', 2, {"", 0, 0}, u'-', false},
        KeyCase{"SecondCommaJumpsBehindTheFirst", {"12,50", 1, 0}, u',', 2, {"12,50", 3, 0}, none, false},
        KeyCase{"CommaCutsTheDigitsBeyondTheDecimals", {"12345", 2, 0}, u',', 2, {"1234", 2, 0}, u',', false},
        KeyCase{"CommaWithFewDigitsAfterIt", {"12345", 3, 0}, u',', 2, {"12345", 3, 0}, u',', false},
        KeyCase{"CommaReplacesTheWholeSelection", {"12,50", 0, 5}, u',', 2, {"12,50", 0, 5}, u',', false},
        KeyCase{"CommaWithoutDecimalsIsRefused", {"12", 2, 0}, u',', 0, {"12", 2, 0}, none, true}),
    zorva::test::CaseName());

TEST(NumEdit, ReadsDigitsAndTheFirstSeparatorOnly)
{
    // With a comma as separator, points are skipped, so "1.234,5" is 1234.5. A second comma is
    // ignored while its digits count, so "1,2,3" is 1.23. A minus counts ahead of the digits, even
    // doubled, but not after them.
    const std::pair<const char*, double> cases[] = {
        {"abc", 0},        {"", 0},          {"-", 0},         {"12,50", 12.5}, {"-12,50", -12.5},
        {"1.234,5", 1234.5}, {"1,2,3", 1.23}, {"--5", -5},      {"5-", 5},       {"R$ 7,0", 7},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(ValorTextoNumEdit(QString::fromUtf8(text), u','), value) << text;
}

// ---- the box on a form ----

class NumEditBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = new TNumEdit(&form, QStringLiteral("NumEdit1"));
        other = new ui::TEdit(&form, QStringLiteral("Edit1"));
        edit->setGeometry(0, 0, 150, 24);
        other->setGeometry(0, 30, 150, 24);
        // Keyboard focus goes to a widget in the active window, so the form has to be shown and
        // activated before the tests move the focus.
        form.show();
        ui::activateWindow(&form);
    }

    // Declared before the form, so it is still alive while the form and its controls are
    // destroyed.
    test::ScriptedInteraction script;
    ui::TForm form{nullptr, QStringLiteral("F_Teste")};
    test::FormDriver driver{form};
    TNumEdit* edit;
    ui::TEdit* other;
};

TEST_F(NumEditBox, TypingKeepsAWellFormedNumber)
{
    driver.type(QStringLiteral("NumEdit1"), QStringLiteral("1,234"));
    EXPECT_EQ(edit->text(), "1,23");
    EXPECT_EQ(script.beeps(), 1) << "the third decimal is refused with a beep";

    // Puts a known value back, so that the second typing does not depend on the first.
    edit->setValue(0);
    driver.type(QStringLiteral("NumEdit1"), QStringLiteral("7.5"));
    EXPECT_EQ(edit->text(), "7,5") << "the point types the comma";
    EXPECT_DOUBLE_EQ(edit->Value(), 7.5);
}

TEST_F(NumEditBox, EnteringShowsThePlainNumberAllSelectedAndMinusReplacesIt)
{
    edit->setValue(1234.5);
    ASSERT_TRUE(driver.focus(QStringLiteral("NumEdit1")));
    EXPECT_EQ(edit->text(), "1234,50");
    EXPECT_EQ(edit->selectedText(), "1234,50");

    // Entering selected the whole text, so the minus replaces it all instead of changing the sign.
    QTest::keyClick(edit, Qt::Key_Minus);
    EXPECT_EQ(edit->text(), "-");

    edit->setValue(12.5);
    // Placing the cursor clears the selection. Now the same key switches the sign, and pressing it
    // twice returns to the starting text.
    edit->setCursorPosition(2);
    QTest::keyClick(edit, Qt::Key_Minus);
    EXPECT_EQ(edit->text(), "-12,50");
    QTest::keyClick(edit, Qt::Key_Minus);
    EXPECT_EQ(edit->text(), "12,50");
}

TEST_F(NumEditBox, WithoutTheFocusShowsTheFormattedValue)
{
    edit->setValue(1234567.5);
    // The text stays plain for editing; the thousands separators appear in DisplayText alone.
    EXPECT_EQ(edit->text(), "1234567,50");
    EXPECT_EQ(edit->DisplayText(), "1.234.567,50");
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->DisplayText(), "1234567,50");

    // Changing the decimals rewrites the text at once, without a new value being set.
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), "1234567,500");
    edit->setDecimals(0);
    edit->setValue(-1500);
    edit->setShowSeparator(true);
    EXPECT_EQ(edit->DisplayText(), "-1.500");
}

TEST_F(NumEditBox, OutOfRangeKeepsTheFocus)
{
    edit->setMinValue(1);
    edit->setMaxValue(10);
    int exits = 0;
    edit->OnExit = [&](QObject*) { ++exits; };
    int refusals = 0;
    ASSERT_TRUE(driver.focus(QStringLiteral("NumEdit1")));

    // There is no OnOutOfRange handler yet, so the refusal beeps. The focus stays in the box and
    // its text is selected, ready to be typed over.
    EXPECT_FALSE(driver.focus(QStringLiteral("Edit1"))) << "0,00 is below the minimum";
    EXPECT_EQ(form.ActiveControl(), edit);
    EXPECT_EQ(edit->selectedText(), "0,00");
    EXPECT_EQ(script.beeps(), 1);

    edit->OnOutOfRange = [&](QObject* sender) {
        EXPECT_EQ(sender, edit);
        ++refusals;
    };
    // Just above the maximum. The count of beeps remains at the 1 from the first refusal, and
    // OnExit has not run for either refused attempt.
    edit->setValue(10.01);
    EXPECT_FALSE(driver.focus(QStringLiteral("Edit1")));
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(script.beeps(), 1) << "the handler replaces the beep";
    EXPECT_EQ(exits, 0);

    // The limit itself is allowed, and now OnExit runs once.
    edit->setValue(10);
    EXPECT_TRUE(driver.focus(QStringLiteral("Edit1")));
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEditBox, NoRangeWhenBothLimitsAreZero)
{
    // No limits were set, so both are 0. Read as a real range, 0 to 0 would refuse -50 and hold
    // the focus.
    edit->setValue(-50);
    ASSERT_TRUE(driver.focus(QStringLiteral("NumEdit1")));
    EXPECT_TRUE(driver.focus(QStringLiteral("Edit1")));
    EXPECT_EQ(script.beeps(), 0);
}

TEST_F(NumEditBox, FollowsTheProcessDecimalSeparator)
{
    text::FormatSettings pontos;
    pontos.decimalSeparator = u'.';
    pontos.thousandSeparator = u',';
    // Put in place after the box was created in SetUp, so the box must look up the separator while
    // typing and not keep the one it started with. The typed comma then becomes a point.
    text::ScopedFormatSettings scoped(pontos);
    driver.type(QStringLiteral("NumEdit1"), QStringLiteral("3,25"));
    EXPECT_EQ(edit->text(), "3.25");
    EXPECT_DOUBLE_EQ(edit->Value(), 3.25);
}

} // namespace
} // namespace zorva
