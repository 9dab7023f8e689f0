// The CNPJ check guarding an edit box: leaving with an invalid CNPJ keeps the focus there, a
// valid one runs the box's own exit handler, and the box gets its handler back when the check
// lets go of it.
#include "shell/CheckCGCComponent.h"

#include "interaction/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

class CheckCGCBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        cnpj = new ui::TEdit(&form, QStringLiteral("edtCNPJ"));
        other = new ui::TEdit(&form, QStringLiteral("Edit2"));
        cnpj->setGeometry(0, 0, 150, 24);
        other->setGeometry(0, 30, 150, 24);
        // The handler is in place before setFocusControl hands the box to the check, so there is
        // something to run after a valid text and to give back later.
        cnpj->OnExit = [this](QObject* sender) {
            EXPECT_EQ(sender, cnpj);
            ++ownExits;
        };
        other->OnExit = [this](QObject*) { ++otherExits; };
        check = new TCheckCGCComponent(&form, QStringLiteral("CheckCGC1"));
        check->setFocusControl(cnpj);
        form.show();
        ui::activateWindow(&form);
    }

    // Types the text into the box and tries to leave it for Edit2; true when the focus left.
    bool leaveWith(const QString& text)
    {
        // An accepted text leaves the focus on Edit2, so each attempt first brings it back to the
        // box; otherwise there would be no exit to check.
        EXPECT_TRUE(driver.focus(QStringLiteral("edtCNPJ")));
        cnpj->setText(text);
        return driver.focus(QStringLiteral("Edit2"));
    }

    test::ScriptedInteraction script;
    ui::TForm form{nullptr, QStringLiteral("F_Teste")};
    test::FormDriver driver{form};
    ui::TEdit* cnpj;
    ui::TEdit* other;
    TCheckCGCComponent* check;
    int ownExits = 0;
    int otherExits = 0;
};

TEST_F(CheckCGCBox, OnlyAValidOrEmptyCnpjLeavesTheBox)
{
    // For 11.222.333/0001 the weighted sums are 102 and 120: 102 mod 11 is 3 and gives 8, 120 mod
    // 11 is 10 and gives 1, so 81 passes and 82 fails. A mask without digits counts as empty, and
    // 1122233300018 is one digit short.
    const std::pair<const char*, bool> cases[] = {
        {"11.222.333/0001-81", true},
        {"", true},
        {"  .   .   /    -  ", true},
        {"11.222.333/0001-82", false},
        {"1122233300018", false},
        {"11.222.333/0001-8A", false},
    };
    int exits = 0;
    for (const auto& [text, leaves] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(leaveWith(text), leaves);
        // The bool adds 1 or 0, so the expected count reaches 3 after the first three cases and
        // must stay there through the refusals.
        exits += leaves;
        EXPECT_EQ(ownExits, exits) << "the box's own exit runs only for a valid text";
        if (!leaves) {
            EXPECT_EQ(form.ActiveControl(), cnpj);
            EXPECT_EQ(cnpj->selectedText(), text);
        }
    }
    EXPECT_EQ(script.beeps(), 3) << "without OnError each refusal beeps";
}

TEST_F(CheckCGCBox, OnErrorReplacesTheBeep)
{
    int errors = 0;
    check->OnError = [&](TCheckCGC* sender) {
        EXPECT_EQ(sender, check);
        ++errors;
    };
    EXPECT_FALSE(leaveWith("11.222.333/0001-82"));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(script.beeps(), 0);
}

TEST_F(CheckCGCBox, TheBoxGetsItsOwnHandlerBack)
{
    check->setFocusControl(other);
    EXPECT_EQ(check->FocusControl(), other);
    EXPECT_TRUE(leaveWith("invalid")) << "the first box is no longer guarded";
    EXPECT_EQ(ownExits, 1);

    // The focus already rests on Edit2 after the move above, so setting its text and asking for
    // the other box is enough to trigger the exit.
    other->setText("123");
    EXPECT_FALSE(driver.focus(QStringLiteral("edtCNPJ"))) << "Edit2 is guarded now";
    other->setText("11.222.333/0001-81");
    EXPECT_TRUE(driver.focus(QStringLiteral("edtCNPJ")));
    EXPECT_EQ(otherExits, 1);

    delete check;
    // Called by hand, without a focus change, so the count can only rise from 1 to 2 if the
    // original handler is back in OnExit.
    other->OnExit(other);
    EXPECT_EQ(otherExits, 2) << "freeing the check gives the box its handler back";
}

TEST_F(CheckCGCBox, ADestroyedBoxLeavesFocusControlEmpty)
{
    delete cnpj;
    EXPECT_EQ(check->FocusControl(), nullptr);
    // Taking a new box normally gives the old one its handler back; here the old box is gone and
    // must not be touched.
    check->setFocusControl(other);
    EXPECT_EQ(check->FocusControl(), other);
}

} // namespace
} // namespace zorva
