// Forms: focus and exit handlers, Tab and the Enter rules, key preview, show and close.
#include "interaction/ScriptedInteraction.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtInteraction.h"
#include "platform/ui/StdCtrls.h"
#include "main/CaseName.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

// A shown form with three edits, a memo and a grid, in that tab order.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(form);
        for (TEdit* edit : {first, second, third})
            column->addWidget(edit);
        column->addWidget(memo);
        column->addWidget(grid);
        grid->setDataSource(&source);
        dataset.AddField("A", db::FieldType::String, 10);
        dataset.AddField("B", db::FieldType::String, 10);
        dataset.AddField("C", db::FieldType::String, 10);
        dataset.CreateDataSet();
        dataset.AppendRecord({"a", "b", "c"});
        source.SetDataSet(&dataset);
        form->Show();
        first->setFocus();
    }

    void TearDown() override { delete form; }

    QWidget* focused() const { return controlWidgetOf(QApplication::focusWidget()); }

    test::ScriptedInteraction script;
    TForm* form = new TForm(nullptr, "F_Teste");
    TEdit* first = new TEdit(form, "Edit1");
    TEdit* second = new TEdit(form, "Edit2");
    TEdit* third = new TEdit(form, "Edit3");
    TMemo* memo = new TMemo(form, "Memo1");
    TDBGrid* grid = new TDBGrid(form, "DBGrid1");
    db::MemDataset dataset;
    db::DataSource source;
};

TEST_F(FormTest, TabRunsTheExitHandlerAndAnAbortKeepsTheFocus)
{
    int exits = 0;
    bool refuse = true;
    first->OnExit = [&](QObject* sender) {
        EXPECT_EQ(sender, first);
        ++exits;
        if (refuse)
            throw Abort();
    };
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(focused(), first);

    refuse = false;
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(focused(), second);
}

TEST_F(FormTest, FocusTakenByTheMouseGoesBackWhenTheExitRefuses)
{
    first->OnExit = [](QObject*) { throw Abort(); };
    third->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(focused(), first);
}

TEST_F(FormTest, AnErrorInAnExitHandlerIsReportedAndKeepsTheFocus)
{
    first->OnExit = [](QObject*) { throw std::runtime_error("Valor inválido"); };
    script.answer(mrOk, "Valor inválido");
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(focused(), first);
    ASSERT_EQ(script.prompts().size(), 1u);
    EXPECT_EQ(script.prompts()[0].type, mtError);
}

TEST_F(FormTest, MovingTheFocusInCodeHandsTheExitErrorToTheCaller)
{
    first->OnExit = [](QObject*) { throw Abort(); };
    EXPECT_THROW(form->setActiveControl(third), Abort);
    EXPECT_EQ(form->ActiveControl(), first);
    EXPECT_THROW(form->setActiveControl(nullptr), Abort);
    EXPECT_EQ(form->ActiveControl(), first);
}

TEST_F(FormTest, RunningTheExitNowLeavesTheFocusWhereItIs)
{
    int exits = 0;
    first->OnExit = [&](QObject*) { ++exits; };
    form->ExitActiveControl();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(form->ActiveControl(), first);
}

TEST_F(FormTest, TabSkipsControlsOutOfTheTabOrderAndDisabledOnes)
{
    second->setTabStop(false);
    third->setEnabled(false);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(focused(), memo);
    QTest::keyClick(memo, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), first);
}

TEST_F(FormTest, EnterEntersTheNextControlEnterHandlerAfterTheExit)
{
    QStringList order;
    first->OnExit = [&](QObject*) { order << "exit Edit1"; };
    second->OnEnter = [&](QObject*) { order << "enter Edit2"; };
    form->setActiveControl(second);
    EXPECT_EQ(order, QStringList({"exit Edit1", "enter Edit2"}));
}

struct EnterCase {
    EnterRule rule;
    const char* from;
    const char* focusAfter;
    bool keyUsed;
};

void PrintTo(const EnterCase& c, std::ostream* os)
{
    static const char* const rules[] = {"NextSkipGridsAndMemos", "NextSkipGrids", "NextWhenFocusedSkipGrids",
                                        "NextAlways"};
    *os << rules[int(c.rule)] << ' ' << c.from;
}

class EnterRuleTest : public FormTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterRuleTest, EnterFollowsTheRule)
{
    const EnterCase& c = GetParam();
    QWidget* start = FindControl<QWidget>(form, c.from);
    form->setActiveControl(start);
    QChar key = u'\r';
    EXPECT_EQ(form->applyEnterRule(key, c.rule), c.keyUsed);
    EXPECT_EQ(key.isNull(), c.keyUsed);
    EXPECT_EQ(focused()->objectName(), c.focusAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, EnterRuleTest,
    ::testing::Values(EnterCase{EnterRule::NextSkipGridsAndMemos, "Edit1", "Edit2", true},
                      EnterCase{EnterRule::NextSkipGridsAndMemos, "Memo1", "Memo1", false},
                      EnterCase{EnterRule::NextSkipGridsAndMemos, "DBGrid1", "DBGrid1", true},
                      EnterCase{EnterRule::NextSkipGrids, "Memo1", "DBGrid1", true},
                      EnterCase{EnterRule::NextSkipGrids, "DBGrid1", "DBGrid1", true},
                      EnterCase{EnterRule::NextWhenFocusedSkipGrids, "Edit3", "Memo1", true},
                      EnterCase{EnterRule::NextAlways, "DBGrid1", "Edit1", true}),
    zorva::test::CaseName());

TEST_F(FormTest, EnterInAGridMovesToTheNextColumnAndWrapsAfterTheLast)
{
    form->setActiveControl(grid);
    grid->setSelectedIndex(1);
    QChar key = u'\r';
    form->applyEnterRule(key, EnterRule::NextSkipGridsAndMemos);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    key = u'\r';
    form->applyEnterRule(key, EnterRule::NextSkipGridsAndMemos);
    EXPECT_EQ(grid->SelectedIndex(), 0);
}

TEST_F(FormTest, AFailureWhileMovingIsIgnoredOnlyWhenTheRuleSaysSo)
{
    first->OnExit = [](QObject*) { throw std::runtime_error("falhou"); };
    QChar key = u'\r';
    EXPECT_NO_THROW(form->applyEnterRule(key, EnterRule::NextWhenFocusedSkipGrids));
    key = u'\r';
    EXPECT_THROW(form->applyEnterRule(key, EnterRule::NextSkipGrids), std::runtime_error);
}

TEST_F(FormTest, KeyPreviewSeesKeysFirstAndMaySwallowOrReplaceThem)
{
    form->KeyPreview = true;
    form->OnKeyPress = [](QObject*, QChar& key) {
        if (key == u'x')
            key = QChar();
        else if (key == u'a')
            key = u'b';
    };
    QTest::keyClicks(first, "axc");
    EXPECT_EQ(first->text(), "bc");
}

TEST_F(FormTest, WithoutKeyPreviewTheFormHandlerIsNotAsked)
{
    form->OnKeyPress = [](QObject*, QChar& key) { key = QChar(); };
    QTest::keyClicks(first, "ab");
    EXPECT_EQ(first->text(), "ab");
}

TEST_F(FormTest, AControlKeyHandlerSwallowsKeys)
{
    int f3 = 0;
    first->OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) {
            ++f3;
            key = 0;
        }
    };
    QTest::keyClick(first, Qt::Key_F3);
    EXPECT_EQ(f3, 1);
}

// A modal form that a script drives.
class ModalTest : public ::testing::Test {
protected:
    test::ScriptedInteraction script;
    TForm form{nullptr, "F_Dialogo"};
    TButton* ok = new TButton(&form, "B_OK", "OK");
};

TEST_F(ModalTest, ShowAndActivateHandlersRunWhenTheFormIsShownModally)
{
    QStringList events;
    form.OnShow = [&](QObject*) { events << "show"; };
    form.OnActivate = [&](QObject*) { events << "activate"; };
    script.onModal("F_Dialogo", [&](test::FormDriver& f) {
        EXPECT_TRUE(form.isVisible());
        f.close();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(events, QStringList({"show", "activate"}));
}

TEST_F(ModalTest, AResultSetByAHandlerClosesTheFormAfterTheHandler)
{
    bool stillShownInHandler = false;
    ok->OnClick = [&](QObject*) {
        form.setModalResult(mrOk);
        stillShownInHandler = form.isVisible();
    };
    script.onModal("F_Dialogo", [](test::FormDriver& f) { f.click("B_OK"); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(stillShownInHandler);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ModalTest, AButtonWithAModalResultEndsTheFormWithIt)
{
    auto* cancel = new TButton(&form, "B_Cancela", "Cancela");
    cancel->ModalResult = mrCancel;
    ok->ModalResult = mrOk;
    script.onModal("F_Dialogo", [](test::FormDriver& f) { f.click("B_Cancela"); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    script.onModal("F_Dialogo", [](test::FormDriver& f) { f.click("B_OK"); });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST_F(ModalTest, CloseQueryAndCloseActionCanKeepTheFormOpen)
{
    int queries = 0;
    form.OnCloseQuery = [&](QObject*, bool& canClose) { canClose = ++queries > 1; };
    int closes = 0;
    form.OnClose = [&](QObject*, TCloseAction& action) {
        if (++closes == 1)
            action = caNone;
    };
    script.onModal("F_Dialogo", [&](test::FormDriver& f) {
        f.close();
        EXPECT_TRUE(f.isOpen()) << "refused by the close query";
        f.close();
        EXPECT_TRUE(f.isOpen()) << "refused by the close action";
        f.close();
        EXPECT_FALSE(f.isOpen());
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(closes, 2);
}

TEST_F(ModalTest, ShowHandlerRunsFirstAndItsFailureStopsTheShow)
{
    form.OnShow = [](QObject*) { throw Abort(); };
    script.onModal("F_Dialogo", [](test::FormDriver&) { ADD_FAILURE() << "driven although not shown"; });
    EXPECT_THROW(form.ShowModal(), Abort);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.IsModal());
}

TEST_F(ModalTest, ClosingANonModalFormRunsItsHandlersOnce)
{
    int closes = 0;
    form.OnClose = [&](QObject*, TCloseAction&) { ++closes; };
    form.Show();
    form.Close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.isVisible());
}

// The desktop's modal loop: once a modal form is gone, the window that opened it is the active
// one again and its accelerators answer the keyboard, the second time as the first (no window
// manager is there to give the focus back).
TEST(QtModal, TheWindowThatOpenedAModalFormTakesItsAcceleratorsBack)
{
    QtInteraction desktop;
    Interaction* before = Interaction::install(&desktop);
    const auto reinstall = qScopeGuard([before] { Interaction::install(before); });
    TForm screen(nullptr, "F_Tela");
    auto* row = new QHBoxLayout(&screen);
    auto* edit = new TEdit(&screen, "Edit1");
    auto* voiding = new TSpeedButton(&screen, "btnInutiliza", "I&nutiliza");
    row->addWidget(edit);
    row->addWidget(voiding);
    TForm dialog(&screen, "F_Dialogo");
    int opened = 0;
    QWidget* activeInDialog = nullptr;
    voiding->OnClick = [&](QObject*) {
        ++opened;
        // The user leaves the dialog as soon as it shows.
        QTimer::singleShot(0, &dialog, [&] {
            activeInDialog = QApplication::activeWindow();
            dialog.Close();
        });
        dialog.ShowModal();
    };
    screen.Show();
    edit->setFocus();

    for (int times = 1; times <= 2; ++times) {
        SCOPED_TRACE(times);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened == times; }, 2000)) << "Alt+N clicks the button";
        EXPECT_EQ(activeInDialog, &dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &screen);
    }
    EXPECT_EQ(QApplication::focusWidget(), edit) << "the focus is where the user left it";
}

TEST(FormLifetime, FreeRunsTheDestroyHandlerBeforeTheFormGoes)
{
    bool destroyed = false;
    auto* form = new TForm(nullptr, "F_Temp");
    auto* edit = new TEdit(form, "Edit1");
    form->OnDestroy = [&](QObject*) { destroyed = edit->objectName() == "Edit1"; };
    form->Free();
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace zorva::ui
