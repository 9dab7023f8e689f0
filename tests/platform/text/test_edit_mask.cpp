/*
 * Checks edit masks written as a pattern, a flag for saving literals and a blank character,
 * separated by semicolons. apply lays raw input over the pattern to give the text an edit shows;
 * text, stripLiterals and isComplete then work from that shown text, not from the raw input. The
 * same table row therefore follows one value from typing to storage.
 */
#include "platform/text/EditMask.h"

#include <gtest/gtest.h>

using namespace zorva::text;

namespace {

struct MaskCase {
    const char* mask;
    const char* raw;
    const char* shown;     // apply(raw)
    const char* stored;    // text(shown)
    const char* stripped;  // stripLiterals(shown)
    bool complete;
};

TEST(EditMask, ApplyStoreAndValidate)
{
    // A character that does not fit leaves its position blank and the rest stays aligned:
    // "12a45678" shows "12_45-678". A literal already present in the input is matched, not taken
    // as data. Blanks come back as spaces when stored. In "<>CCC" the space in "x y" counts as an
    // empty position, which a required C rejects and an optional c allows. An underscore in the
    // pattern is a literal space, dropped by stripLiterals.
    const MaskCase cases[] = {
        // postal code: literals saved, so stored values carry the hyphen
        {"99999\\-999;1;_", "12345678", "12345-678", "12345-678", "12345678", true},
        {"99999\\-999;1;_", "12345-678", "12345-678", "12345-678", "12345678", true},
        {"99999\\-999;1;_", "123", "123__-___", "123  -   ", "123     ", true},
        {"99999\\-999;0;_", "12345-678", "12345-678", "12345678", "12345678", true},
        {"99999\\-999;1;_", "12a45678", "12_45-678", "12 45-678", "12 45678", true},
        // date: "9" may stay empty, "0" may not
        {"99/99/0000", "05032024", "05/03/2024", "05/03/2024", "05032024", true},
        {"99/99/0000", "05/03/2024", "05/03/2024", "05/03/2024", "05032024", true},
        {"99/99/0000", "0503", "05/03/____", "05/03/    ", "0503    ", false},
        {"99/99/0000", "    2024", "__/__/2024", "  /  /2024", "    2024", true},
        // letters, case conversion, a custom blank
        {">LL-0000;0; ", "ab1234", "AB-1234", "AB1234", "AB1234", true},
        {">LL-0000;0; ", "a11234", "A -1234", "A 1234", "A 1234", false},
        {"<>CCC;1;*", "x y", "x*y", "x y", "x y", false},
        {"<>ccc;1;*", "x y", "x*y", "x y", "x y", true},
        {"<AAA;1;_", "Ab!", "ab_", "ab ", "ab ", false},
        {"aaa;1;_", "Ab!", "Ab_", "Ab ", "Ab ", true},
        {"###;1;_", "-12", "-12", "-12", "-12", true},
        {"\\(00\\) 0000;0;_", "1198", "(11) 98__", "1198  ", "1198  ", false},
        {"_00;1;_", "12", " 12", " 12", "12", true},
    };
    for (const auto& c : cases) {
        const EditMask mask(c.mask);
        const QString shown = mask.apply(c.raw);
        EXPECT_EQ(shown, c.shown) << c.mask << " / " << c.raw;
        EXPECT_EQ(mask.text(shown), c.stored) << c.mask << " / " << c.raw;
        EXPECT_EQ(mask.stripLiterals(shown), c.stripped) << c.mask << " / " << c.raw;
        EXPECT_EQ(mask.isComplete(shown), c.complete) << c.mask << " / " << c.raw;
    }
}

TEST(EditMask, ParsesTheFields)
{
    const EditMask cep("99999\\-999;1;_");
    // The backslash takes no position: eight digits and a hyphen make 9.
    EXPECT_EQ(cep.length(), 9);
    EXPECT_TRUE(cep.saveLiterals());
    EXPECT_EQ(cep.blank(), u'_');

    // With the last two fields left out, literals are saved and the blank is an underscore.
    const EditMask date("99/99/0000");
    EXPECT_TRUE(date.saveLiterals());
    EXPECT_EQ(date.blank(), u'_');

    // The escaped semicolon belongs to the pattern and does not end it, so the length is 5: four
    // digits and the semicolon.
    const EditMask semicolon("00\\;00;0;#");
    EXPECT_EQ(semicolon.length(), 5);
    EXPECT_FALSE(semicolon.saveLiterals());
    EXPECT_EQ(semicolon.blank(), u'#');
    EXPECT_EQ(semicolon.apply("1234"), "12;34");

    EXPECT_TRUE(EditMask().isEmpty());
    EXPECT_TRUE(EditMask("").isEmpty());
}

TEST(EditMask, SeparatorsFollowTheSettings)
{
    FormatSettings settings;
    settings.dateSeparator = u'.';
    const EditMask mask("99/99/0000", settings);
    // The slash in the pattern stands for the date separator of the settings, not for a fixed
    // character.
    EXPECT_EQ(mask.apply("05032024"), "05.03.2024");
    EXPECT_EQ(EditMask("00:00").apply("1230"), "12:30");
}

TEST(EditMask, ValidationOfEditedTexts)
{
    const EditMask date("99/99/0000");
    EXPECT_FALSE(date.isComplete("05-03-2024"));   // literal out of place
    EXPECT_FALSE(date.isComplete("05/03/20x4"));   // non-digit in a digit position
    EXPECT_FALSE(date.isComplete("05/03/20245"));  // longer than the mask
    EXPECT_FALSE(date.isComplete("05/03/20"));     // missing required positions
    // Literals do not count as content, so an untouched mask is as blank as an empty text.
    EXPECT_TRUE(date.isBlank("__/__/____"));
    EXPECT_TRUE(date.isBlank(""));
    EXPECT_FALSE(date.isBlank("__/__/___1"));
}

} // namespace
