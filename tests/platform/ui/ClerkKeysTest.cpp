// What a clerk meets on a laptop: every window whole on its 1366x768 screen, the Alt keys of
// underlined buttons, Enter in a search box, dates typed as their digits.
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace zorva::ui {
namespace {

// The available area leaves out what the desktop reserves, such as a task bar, so it can be
// smaller than the screen itself.
QRect freeScreen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

bool scrolls(const TForm& form)
{
    // A form whose content does not fit puts it in a scroll area with this object name, so finding
    // one tells that the form scrolls.
    return form.findChild<QScrollArea*>(QStringLiteral("ScrollAreaJanela")) != nullptr;
}

TEST(ScreenFit, TheTestsScreenIsTheLaptops)
{
    // The sizes and positions in the cases below are chosen against this screen and would prove
    // nothing on a larger one.
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
}

struct FitCase {
    const char* name;
    QSize content;   // the least size of the form's content
    QSize size;      // the size the form asks for
    QPoint position; // where the form puts itself (none: left to the platform)
    bool scroll;     // the content no longer fits and scrolls
};

class ScreenFitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitCases, TheWindowOpensWholeOnTheScreen)
{
    const FitCase& c = GetParam();
    test::ScriptedInteraction script;
    auto form = std::make_unique<TForm>(nullptr, "F_Grande");
    auto* column = new QVBoxLayout(form.get());
    auto* content = new TPanel(form.get(), "PanelConteudo");
    // The minimum size is what the layout cannot go below; it decides between shrinking the window
    // and scrolling its content.
    content->setMinimumSize(c.content);
    auto* last = new TEdit(form.get(), "EditUltimo");
    column->addWidget(content);
    column->addWidget(last);
    // A window the form owns, with a control of the same name: the form's own is found first.
    auto* owned = new TForm(form.get(), "F_Possuida");
    new TEdit(owned, "EditUltimo");
    form->resize(c.size);
    // isNull is true for (0, 0), so a case cannot ask for the top left corner; it would count as
    // no position. Size and position are both set before Show, which does the fitting.
    if (!c.position.isNull())
        form->move(c.position);
    form->Show();
    // The last control lies under the content and may be outside the visible part, yet it has to
    // accept the focus.
    last->setFocus();

    // frameGeometry includes the title bar and borders, so the window must fit with its frame and
    // not just its client area.
    EXPECT_TRUE(freeScreen().contains(form->frameGeometry())) << form->frameGeometry().x() << ","
                                                              << form->frameGeometry().y() << " "
                                                              << form->frameGeometry().width() << "x"
                                                              << form->frameGeometry().height();
    EXPECT_EQ(scrolls(*form), c.scroll);
    // The controls stay the form's, whole, and take the focus.
    EXPECT_EQ(FindComponent(form.get(), "EditUltimo"), last);
    // expandedTo takes the larger value of each dimension, so equality means the panel is at least
    // as large as its minimum both ways: it was scrolled, not squeezed.
    EXPECT_EQ(content->size().expandedTo(c.content), content->size());
    EXPECT_EQ(QApplication::focusWidget(), last);
    // Even inside a scroll area the control's window is still the form, which code looking for its
    // owner relies on.
    EXPECT_EQ(last->window(), form.get());
    EXPECT_TRUE(last->isVisibleTo(form.get()));
}

// The first two rows need more than the screen in one direction, 960 of 768 in height and 1500 of
// 1366 in width, so they scroll. The third asks for a height of 971 but its content needs about
// 400, so the window shrinks without scrolling. The next two fit but start at y = 815 and x =
// -400, and have to be moved in. The last already fits.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenFitCases,
    ::testing::Values(FitCase{"TallerThanTheScreen", {900, 960}, {958, 986}, {}, true},
                      FitCase{"WiderThanTheScreen", {1500, 300}, {1500, 320}, {}, true},
                      FitCase{"AskingMoreThanItsContentNeeds", {600, 400}, {1066, 971}, {}, false},
                      FitCase{"PlacedBelowTheScreensEdge", {500, 300}, {600, 400}, {300, 815}, false},
                      FitCase{"PlacedLeftOfTheScreen", {500, 300}, {600, 400}, {-400, 100}, false},
                      FitCase{"FitsWhereItIs", {300, 200}, {400, 300}, {20, 20}, false}),
    test::CaseName());

TEST(ScreenFit, AWindowPlacedByNobodyIsCentredOnItsOwner)
{
    test::ScriptedInteraction script;
    TForm owner(nullptr, "F_Dono");
    owner.resize(900, 500);
    owner.move(300, 150);
    // The owner is shown first so that its frame is settled. It covers x 300 to 1200 and y 150 to
    // 650, so its centre is near (750, 400) and the 300x200 dialog should open near (600, 300).
    owner.Show();
    auto* dialog = new TForm(&owner, "F_Dialogo");
    dialog->resize(300, 200);
    dialog->Show();
    // A difference of up to 2 pixels in total allows for halves lost when sizes are divided.
    EXPECT_LE((dialog->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
    // Shown again, it stays where the user left it.
    dialog->hide();
    dialog->move(40, 40);
    dialog->Show();
    // Centring belongs to the first showing; repeating it would undo the user's move.
    EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(40, 40));
}

TEST(ScreenFit, AFormWithoutLayoutScrollsToChildrenBeyondTheScreen)
{
    test::ScriptedInteraction script;
    TForm form(nullptr, "F_SemLayout");
    auto* low = new TButton(&form, "BotaoBaixo", "&Gravar");
    // No layout reports a minimum size here, so the need to scroll has to come from the child's
    // own position: its bottom edge is at 925, below the 768 of the screen.
    low->setGeometry(20, 900, 100, 25);
    form.resize(400, 940);
    form.Show();
    EXPECT_TRUE(freeScreen().contains(form.frameGeometry()));
    EXPECT_TRUE(scrolls(form));
    // The position is kept in the coordinates of the scrolled content, so it reads the same as
    // before the form was shown.
    EXPECT_EQ(low->geometry().topLeft(), QPoint(20, 900));
    EXPECT_TRUE(low->isVisibleTo(&form));
}

// ---- Keys ----

class ButtonKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(form);
        column->addWidget(search);
        column->addWidget(next);
        for (TSpeedButton* b : {find, finish, cancel})
            column->addWidget(b);
        // The handlers note their button's name, so the tests can check which buttons were
        // clicked, how often and in what order.
        find->OnClick = [this](QObject*) { clicks << "Pesquisa"; };
        finish->OnClick = [this](QObject*) { clicks << "Concluir"; };
        cancel->OnClick = [this](QObject*) { clicks << "Cancelar"; };
        find->setShortcut(Qt::Key_F9);
        // Lets the form see keys before the focused control does, which its Enter rule needs.
        form->KeyPreview = true;
        // The form's own Enter rule: the next control.
        form->OnKeyPress = [this](QObject*, QChar& key) { form->applyEnterRule(key, EnterRule::NextSkipGrids); };
        // Set on this edit alone. It has to win over the form's Enter rule, which would otherwise
        // move the focus to the next control.
        searchOnEnter(*search, [this] { find->Click(); });
        form->Show();
        form->setActiveControl(search);
    }
    // Deleting the form also deletes the controls created with it as parent.
    void TearDown() override { delete form; }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to whatever has the focus, as from a real keyboard. SetUp makes the search box
        // active, so there is a widget to receive the first one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    test::ScriptedInteraction script;
    // Members are initialised in the order of declaration, so the form has to stay ahead of the
    // controls that take it as parent.
    TForm* form = new TForm(nullptr, "F_Teclas");
    TEdit* search = new TEdit(form, "Word_Search");
    TEdit* next = new TEdit(form, "EditSeguinte");
    // The ampersand marks the underlined letter that works with Alt. Concluir and Cancelar below
    // share the C on purpose.
    TSpeedButton* find = new TSpeedButton(form, "B_Pesquisa", "&Pesquisa");
    TSpeedButton* finish = new TSpeedButton(form, "SpeedButton3", "&Concluir");
    TSpeedButton* cancel = new TSpeedButton(form, "SpeedButton26", "&Cancelar");
    QStringList clicks;
};

TEST_F(ButtonKeys, TheUnderlinedLetterAndTheButtonsOwnKeyBothClickIt)
{
    // The focus is in the search box throughout, so both keys must reach a button that does not
    // have it.
    press(Qt::Key_P, Qt::AltModifier);
    press(Qt::Key_F9);
    EXPECT_EQ(clicks, QStringList({"Pesquisa", "Pesquisa"}));
    // A disabled button ignores its letter and its own key alike, so the count stays at 2.
    find->setEnabled(false);
    press(Qt::Key_P, Qt::AltModifier);
    press(Qt::Key_F9);
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(ButtonKeys, EnterInTheSearchBoxSearchesAndLeavesTheFocusThere)
{
    QTest::keyClicks(search, "ABC");
    press(Qt::Key_Return);
    EXPECT_EQ(clicks, QStringList({"Pesquisa"}));
    // The form's Enter rule did not run as well, or the focus would now be in the next edit.
    EXPECT_EQ(form->ActiveControl(), search);
    // Elsewhere Enter keeps moving on.
    form->setActiveControl(next);
    press(Qt::Key_Return);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_NE(form->ActiveControl(), next);
}

TEST_F(ButtonKeys, ALetterTwoButtonsShareClicksTheFirstThatCanBeClicked)
{
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(clicks, QStringList({"Concluir"}));
    // Pressing again clicks the same button; the second press does not move on to Cancelar, as
    // cycling through an ambiguous shortcut would.
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(clicks, QStringList({"Concluir", "Concluir"}));
    // With the first button disabled, the letter passes to the next one that shares it.
    finish->setEnabled(false);
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(clicks, QStringList({"Concluir", "Concluir", "Cancelar"}));
    EXPECT_EQ(form->ActiveControl(), search);
}

// ---- Dates typed into an edit of a date field ----

struct DateCase {
    const char* name;
    const char* typed;
    const char* stored; // dd/MM/yyyy HH:mm; empty: refused
    // Text expected in the refusal message; empty when the date is accepted. The test chooses its
    // branch by the first character.
    const char* refusal;
};

class DateDigits : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateDigits, TheEditTakesTheDateAsTypedOrNamesADateInItsRefusal)
{
    const DateCase& c = GetParam();
    test::ScriptedInteraction script;
    db::MemDataset rows;
    // The field holds a time as well, although its display format shows just the date. That is why
    // "20/01/2027 10:30" is stored in full.
    rows.AddField("DATA_VENCIMENTO", db::FieldType::DateTime);
    rows.CreateDataSet();
    // The starting date differs from all the typed ones, so finding it afterwards proves that a
    // refused text stored nothing.
    rows.AppendRecord({QDateTime(QDate(2026, 12, 1), QTime(0, 0))});
    rows.FieldByName("DATA_VENCIMENTO").SetDisplayFormat("dd/mm/yyyy");
    db::DataSource source;
    source.SetDataSet(&rows);
    TForm form(nullptr, "F_Titulo");
    auto* column = new QVBoxLayout(&form);
    auto* due = new TDBEdit(&form, "dbeVencimento");
    auto* other = new TEdit(&form, "Edit1");
    column->addWidget(due);
    column->addWidget(other);
    due->setDataSource(&source);
    due->setDataField("DATA_VENCIMENTO");
    form.Show();
    form.setActiveControl(due);
    // Selects the date already shown, so that typing replaces it instead of adding to it.
    due->selectAll();
    QTest::keyClicks(due, QString::fromUtf8(c.typed));
    if (*c.refusal)
        script.answer(mrOk, QString::fromUtf8(c.refusal));
    // Leaving the edit is what converts the text, so a reply to the refusal has to be queued
    // before this key.
    QTest::keyClick(due, Qt::Key_Tab);
    // Shows that the expected refusal really appeared. It stops the test on failure because the
    // prompts are read below.
    ASSERT_TRUE(script.scriptDone());
    const QDateTime stored = rows.FieldByName("DATA_VENCIMENTO").AsDateTime();
    if (*c.refusal) {
        // After a refusal the user is still in the edit with the typed text there to correct,
        // while the field keeps its old date.
        EXPECT_EQ(form.ActiveControl(), due);
        EXPECT_EQ(due->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(stored, QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        // The field is a date-time, but the message must speak of a date and not mention an hour,
        // which the user did not type.
        EXPECT_FALSE(script.prompts().at(0).text.contains(QStringLiteral("hora")));
        return;
    }
    // The stored value is compared with its time; the edit shows ten characters, so "20/01/2027
    // 10:30" is displayed as "20/01/2027".
    EXPECT_EQ(stored.toString("dd/MM/yyyy HH:mm"), QString::fromUtf8(c.stored));
    EXPECT_EQ(form.ActiveControl(), other);
    // What the edit shows once left: the field's date.
    EXPECT_EQ(due->text(), QString::fromUtf8(c.stored).left(10));
}

// Digits without slashes are split by their count: "20012027" is 20, 01, 2027 and "200127" is 20,
// 01, 27, whose short year becomes 2027. Seven digits match neither length. "31022027" splits well
// but February has no day 31, and "20/13/2027" has no such month; both are refused with the typed
// text quoted.
INSTANTIATE_TEST_SUITE_P(
    Typed, DateDigits,
    ::testing::Values(DateCase{"EightDigits", "20012027", "20/01/2027 00:00", ""},
                      DateCase{"SixDigits", "200127", "20/01/2027 00:00", ""},
                      DateCase{"WithSlashes", "20/01/2027", "20/01/2027 00:00", ""},
                      DateCase{"WithATime", "20/01/2027 10:30", "20/01/2027 10:30", ""},
                      DateCase{"ADayTheMonthLacks", "31022027", "", "'31022027' não é uma data válida"},
                      DateCase{"SevenDigits", "2001202", "", "'2001202' não é uma data válida"},
                      DateCase{"AMonthThatIsNot", "20/13/2027", "", "'20/13/2027' não é uma data válida"}),
    test::CaseName());

} // namespace
} // namespace zorva::ui
