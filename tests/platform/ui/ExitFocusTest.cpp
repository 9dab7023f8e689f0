// An exit handler that refuses the leave, shows its message and sends the focus to another
// field: the move it asked for does not run it again, and a later leave does.
#include "interaction/ScriptedInteraction.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ExitFocus.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

class ExitFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(form);
        for (TEdit* edit : {line, next, kind})
            column->addWidget(edit);
        // The shape of the refusals: a message, the focus sent to the field it names, an abort.
        line->OnExit = [this](QObject*) {
            ++exits;
            if (++depth > 1)
                reentered = true;
            struct Depth {
                int& d;
                ~Depth() { --d; }
            } leave{depth};
            if (kind->text().isEmpty()) {
                MessageBox(QStringLiteral("Informe o tipo"), QStringLiteral(".:: Advertência ::."), mbOK, mtWarning);
                focusLater(kind);
                throw Abort();
            }
        };
        form->Show();
        form->setActiveControl(line);
    }
    void TearDown() override { delete form; }

    // Leaves the line edit towards `to`, then lets the queued focus move run.
    void leave(TEdit* to)
    {
        guarded([&] { form->setActiveControl(to); });
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    test::ScriptedInteraction script;
    TForm* form = new TForm(nullptr, "F_Teste");
    TEdit* line = new TEdit(form, "edtLinha");
    TEdit* next = new TEdit(form, "edtProximo");
    TEdit* kind = new TEdit(form, "edtTipo");
    int exits = 0;
    int depth = 0;
    bool reentered = false;
};

TEST_F(ExitFocusTest, TheMoveAskedByARefusedExitDoesNotExitAgain)
{
    script.acknowledge(QStringLiteral("Informe o tipo"));
    leave(next);
    EXPECT_EQ(exits, 1) << "the focus move the handler asked for left the edit again";
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_EQ(form->ActiveControl(), kind);
    EXPECT_FALSE(reentered);
    EXPECT_TRUE(script.scriptDone());
}

// A second leave, after the user came back to the edit, is judged again: one message more.
TEST_F(ExitFocusTest, ASecondLeaveRunsTheHandlerAgain)
{
    script.acknowledge(QStringLiteral("Informe o tipo"));
    leave(next);
    form->setActiveControl(line);
    script.acknowledge(QStringLiteral("Informe o tipo"));
    leave(next);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(script.messages().size(), 2);
    EXPECT_EQ(form->ActiveControl(), kind);
    EXPECT_FALSE(reentered);
    // With the type given, the leave passes and goes where the user went.
    kind->setText(QStringLiteral("1"));
    form->setActiveControl(line);
    leave(next);
    EXPECT_EQ(exits, 3);
    EXPECT_EQ(form->ActiveControl(), next);
}

// A move asked outside an exit handler leaves the active control as any focus move does.
TEST_F(ExitFocusTest, AMoveAskedElsewhereExitsTheActiveControl)
{
    kind->setText(QStringLiteral("1"));
    focusLater(next);
    QCoreApplication::processEvents();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(form->ActiveControl(), next);
}

} // namespace
} // namespace zorva::ui
