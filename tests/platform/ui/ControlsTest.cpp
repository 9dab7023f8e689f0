// The widget kit: kinds and walks, the look switches, and the behaviour each kind adds.
#include "interaction/ScriptedInteraction.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Language.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QGridLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QTabBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

// Rules such as "only a TEdit exactly" rely on every kind reporting its own class name.
TEST(Controls, EveryKindReportsItsOwnClassName)
{
    QWidget parent;
    TPageControl pages(&parent, "PageControl1");
    const std::vector<std::pair<QObject*, const char*>> kinds = {
        {new TEdit(&parent), "TEdit"},
        {new TMaskEdit(&parent), "TMaskEdit"},
        {new TDBEdit(&parent), "TDBEdit"},
        {new TMemo(&parent), "TMemo"},
        {new TDBMemo(&parent), "TDBMemo"},
        {new TcxDBMemo(&parent), "TcxDBMemo"},
        {new TcxDateEdit(&parent), "TcxDateEdit"},
        {new TDBDateEdit(&parent), "TDBDateEdit"},
        {new TcxDBDateEdit(&parent), "TcxDBDateEdit"},
        {new TcxCalcEdit(&parent), "TcxCalcEdit"},
        {new TcxDBCalcEdit(&parent), "TcxDBCalcEdit"},
        {new TDBLookupComboBox(&parent), "TDBLookupComboBox"},
        {new TDBComboBox(&parent), "TDBComboBox"},
        {new TRadioGroup(&parent), "TRadioGroup"},
        {new TcxRadioGroup(&parent), "TcxRadioGroup"},
        {new TDBRadioGroup(&parent), "TDBRadioGroup"},
        {new TcxDBRadioGroup(&parent), "TcxDBRadioGroup"},
        {new TRadioButton(&parent), "TRadioButton"},
        {new TListBox(&parent), "TListBox"},
        {new TListView(&parent), "TListView"},
        {new TDBCheckBox(&parent), "TDBCheckBox"},
        {new TSpeedButton(&parent), "TSpeedButton"},
        {new TDBGrid(&parent), "TDBGrid"},
        {new TcxGrid(&parent), "TcxGrid"},
        {new TcxSpinEdit(&parent), "TcxSpinEdit"},
        {new TTabSheet(&pages, "TabSheet1"), "TTabSheet"},
        {new TMenuItem(&parent, "Sair1", "&Sair"), "TMenuItem"},
    };
    for (const auto& [object, name] : kinds)
        EXPECT_EQ(ClassName(object), name);
}

TEST(Controls, WalksListControlsInOrderLookingThroughLayoutWidgetsAndInnerParts)
{
    QWidget form;
    auto* panel = new TPanel(&form, "Panel1");
    auto* row = new QWidget(panel); // a plain layout holder, not a control
    new QHBoxLayout(row);
    auto* edit = new TEdit(row, "Edit1");
    auto* date = new TcxDateEdit(panel, "Date1");
    auto* pages = new TPageControl(&form, "PageControl1");
    auto* sheet = new TTabSheet(pages, "TabSheet1");
    auto* inner = new TLabel(sheet, "Label1");

    EXPECT_EQ(Controls(&form), (QList<QWidget*>{panel, pages}));
    EXPECT_EQ(Controls(panel), (QList<QWidget*>{edit, date}));
    EXPECT_TRUE(Controls(date).isEmpty());
    QList<QWidget*> all;
    forEachControl(&form, [&](QWidget* w) { all.append(w); });
    EXPECT_EQ(all, (QList<QWidget*>{panel, edit, date, pages, sheet, inner}));
    EXPECT_EQ(FindControl<TEdit>(&form, "EDIT1"), edit);
    EXPECT_EQ(FindControl<TMemo>(&form, "Edit1"), nullptr);
}

TEST(Controls, ColourKeepsItsRoleAndPaintsThePaletteRole)
{
    TEdit edit(nullptr, "Edit1");
    TPanel panel(nullptr, "Panel1");
    edit.setColor(clMenu);
    panel.setColor(clInactiveBorder);
    EXPECT_EQ(edit.Color(), clMenu);
    EXPECT_NE(edit.Color(), clBtnFace);
    EXPECT_EQ(edit.palette().color(QPalette::Base), toQColor(clMenu));
    EXPECT_EQ(panel.palette().color(QPalette::Window), toQColor(clInactiveBorder));
    EXPECT_EQ(toQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), RGB(0x12, 0x34, 0x56));
}

TEST(Controls, ReadOnlyAndTabStopAreIndependentOfEnabled)
{
    TMemo memo(nullptr, "Memo1");
    memo.setReadOnly(true);
    memo.setTabStop(false);
    EXPECT_TRUE(memo.ReadOnly());
    EXPECT_TRUE(memo.isEnabled());
    EXPECT_FALSE(memo.TabStop());
    memo.setTabStop(true);
    EXPECT_TRUE(memo.TabStop());
    TSpeedButton button(nullptr, "B_Sair");
    button.setTabStop(true);
    EXPECT_FALSE(button.TabStop()) << "speed buttons never take the focus";
}

TEST(Controls, UpperCaseEditTurnsTypedAndSetTextToCapitals)
{
    TEdit edit(nullptr, "edChave");
    edit.setCharCase(ecUpperCase);
    QStringList changes;
    edit.OnChange = [&](QObject*) { changes << edit.text(); };
    edit.setText("abcd-");
    QTest::keyClicks(&edit, "xyzw");
    EXPECT_EQ(edit.text(), "ABCD-XYZW");
    EXPECT_EQ(changes.back(), "ABCD-XYZW");
    EXPECT_FALSE(changes.join("").contains(u'a')) << "no change is reported with small letters";
}

TEST(Controls, MaskEditStoresWithOrWithoutLiteralsAsTheMaskSays)
{
    struct Case {
        const char* mask;
        const char* typed;
        const char* text;
    } cases[] = {
        {"99999-999;1;_", "12345678", "12345-678"},
        {"99999-999;0;_", "12345678", "12345678"},
        {"!99/99/0000;1;_", "01022024", "01/02/2024"},
    };
    for (const Case& c : cases) {
        TMaskEdit edit(nullptr, "MaskEdit1");
        edit.setEditMask(c.mask);
        edit.setFocus();
        edit.home(false);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.Text(), c.text) << c.mask;
        edit.setText(c.text);
        EXPECT_EQ(edit.Text(), c.text) << c.mask << " set back";
    }
}

TEST(Controls, CheckBoxReportsEveryChangeAsAClick)
{
    TCheckBox box(nullptr, "CheckUtilizaImpressaoEdoc");
    int clicks = 0;
    box.OnClick = [&](QObject*) { ++clicks; };
    box.setChecked(true);
    box.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.Checked());
}

TEST(Controls, RadioGroupValuesAndItemsEnabledOneByOne)
{
    TRadioGroup group(nullptr, "RadioGroup1", "Tipo");
    group.setItems({"Normal", "Complemento", "Anulação"});
    group.setValues({"0", "1"});
    int clicks = 0;
    group.OnClick = [&](QObject*) { ++clicks; };

    group.setValue("1");
    EXPECT_EQ(group.ItemIndex(), 1);
    group.setValue("Anulação");
    EXPECT_EQ(group.ItemIndex(), 2) << "an item without a value stands for its caption";
    group.setValue("9");
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(group.Value(), "");
    EXPECT_EQ(clicks, 3);
    group.setItemIndex(-1);
    EXPECT_EQ(clicks, 3) << "no change, no click";

    group.setItemEnabled(2, false);
    EXPECT_FALSE(group.Buttons(2)->isEnabled());
    EXPECT_TRUE(group.Buttons(1)->isEnabled());

    group.setReadOnly(true);
    group.Buttons(0)->click();
    EXPECT_EQ(group.ItemIndex(), -1) << "a read-only group ignores the mouse";
}

// The keyboard as on the original's groups: Tab reaches the group once, on its chosen item (the
// first enabled one while none is), and the arrows choose the next or previous enabled item,
// wrapping around, as a click on it would.
TEST(Controls, RadioGroupArrowsChooseAndTabStopsOnce)
{
    TRadioGroup group(nullptr, "RadioGroup1", "Tipo Pessoa");
    group.setItems({"Física", "Jurídica", "Estrangeira", "Outra"});
    group.setItemEnabled(0, false);
    int clicks = 0;
    int clickedButton = -1;
    group.OnClick = [&](QObject*) { ++clicks; };
    QObject::connect(group.Buttons(2), &QRadioButton::clicked, [&] { clickedButton = 2; });
    const auto tabStops = [&group] {
        QList<int> stops;
        for (int i = 0; i < group.Items().size(); ++i)
            if (group.Buttons(i)->focusPolicy() & Qt::TabFocus)
                stops << i;
        return stops;
    };
    EXPECT_EQ(tabStops(), QList<int>{1}) << "nothing chosen: the first enabled item";

    QTest::keyClick(group.Buttons(1), Qt::Key_Down);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clickedButton, 2) << "the item is clicked, so its own click handlers run";
    EXPECT_EQ(tabStops(), QList<int>{2});
    QTest::keyClick(group.Buttons(2), Qt::Key_Right);
    QTest::keyClick(group.Buttons(3), Qt::Key_Down);
    EXPECT_EQ(group.ItemIndex(), 1) << "past the end it wraps, skipping the disabled item";
    QTest::keyClick(group.Buttons(1), Qt::Key_Up);
    EXPECT_EQ(group.ItemIndex(), 3);
    EXPECT_EQ(clicks, 4);

    group.setReadOnly(true);
    QTest::keyClick(group.Buttons(3), Qt::Key_Up);
    EXPECT_EQ(group.ItemIndex(), 3) << "a read-only group ignores the arrows";
    EXPECT_EQ(tabStops(), QList<int>{});
}

TEST(Controls, RadioGroupColumnsFillTopToBottomAndKeepTheChoice)
{
    TRadioGroup group(nullptr, "RadioGroup1", "Finalidade");
    group.setItems({"01", "02", "03", "04", "05"});
    group.setItemIndex(3);
    QRadioButton* connected = group.Buttons(3);
    group.setColumns(2);
    EXPECT_EQ(group.Buttons(3), connected) << "the same buttons move, with whatever was connected to them";
    auto* grid = qobject_cast<QGridLayout*>(group.layout());
    ASSERT_NE(grid, nullptr);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(group.Buttons(2)), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(std::pair(row, column), std::pair(2, 0)) << "three rows in the first column";
    grid->getItemPosition(grid->indexOf(group.Buttons(3)), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(std::pair(row, column), std::pair(0, 1));
    EXPECT_EQ(group.ItemIndex(), 3);
    EXPECT_TRUE(group.Buttons(3)->isChecked());
    group.setColumns(0);
    EXPECT_EQ(group.Columns(), 1);
}

TEST(Controls, ListBoxKeepsItsOrderAndHandsOverTheSelectedEntry)
{
    TListBox sorted(nullptr, "ListFieldOrder", true);
    TListBox inOrder(nullptr, "ListFieldOrderSelect");
    for (TListBox* list : {&sorted, &inOrder}) {
        list->addItem("VALOR");
        list->addItem("DATA");
        list->addItem("NOME");
    }
    EXPECT_EQ(sorted.Items(), QStringList({"DATA", "NOME", "VALOR"}));
    EXPECT_EQ(inOrder.Items(), QStringList({"VALOR", "DATA", "NOME"}));

    EXPECT_EQ(inOrder.Selected(), "");
    inOrder.removeSelected();
    EXPECT_EQ(inOrder.Items().size(), 3) << "nothing selected, nothing removed";
    inOrder.setCurrentRow(1);
    EXPECT_EQ(inOrder.Selected(), "DATA");
    inOrder.removeSelected();
    EXPECT_EQ(inOrder.Items(), QStringList({"VALOR", "NOME"}));
    inOrder.removeSelected();
    EXPECT_EQ(inOrder.Items(), QStringList({"VALOR", "NOME"})) << "a second removal takes nothing unasked";

    QObject* sender = nullptr;
    inOrder.OnDblClick = [&](QObject* s) { sender = s; };
    emit inOrder.itemDoubleClicked(inOrder.item(0));
    EXPECT_EQ(sender, &inOrder);
    inOrder.setItems({"B", "A"});
    EXPECT_EQ(inOrder.Items(), QStringList({"B", "A"}));
}

TEST(Controls, ListViewSelectsOneRowAndReadsCellsByPosition)
{
    TListView list(nullptr, "lvAnexos", {"Arquivo", "Tamanho"});
    list.AddItem({"nota.xml", "2 KB"});
    list.AddItem({"boleto.pdf", "40 KB"});
    EXPECT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.Caption(1, 1), "40 KB");
    EXPECT_EQ(list.Caption(2), "") << "a row past the end has no text";
    EXPECT_EQ(list.ItemIndex(), -1);

    list.setItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    list.setItemIndex(5);
    EXPECT_EQ(list.ItemIndex(), -1) << "selecting a missing row clears the selection";

    list.setItemIndex(1);
    list.DeleteItem(0);
    EXPECT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.Caption(0), "boleto.pdf");
    EXPECT_EQ(list.ItemIndex(), 0) << "the selected row keeps its selection when an earlier one goes";
}

TEST(Controls, ListViewColumnsWidenToShowALongName)
{
    TListView list(nullptr, "lvAnexos", {"Arquivo", "Tamanho"});
    const QString nome = QStringLiteral("Boleto_9107-1_1_de_um_cliente_com_nome_comprido.pdf");
    list.AddItem({nome, "24,42 Kb"});
    EXPECT_GE(list.columnWidth(0), list.fontMetrics().horizontalAdvance(nome));
}

TEST(Controls, MouseOnlyComboSwallowsKeysAndGreyedEntriesAreMarked)
{
    TComboBox combo(nullptr, "cmbOperacao");
    combo.setItems({"0 - Entrada", "1 - Saída"});
    combo.setItemIndex(1);
    combo.setMouseOnly(true);
    QTest::keyClick(&combo, Qt::Key_Up);
    QTest::keyClicks(&combo, "0");
    EXPECT_EQ(combo.ItemIndex(), 1);

    combo.setItemGreyed(1, true);
    EXPECT_TRUE(combo.ItemGreyed(1));
    EXPECT_FALSE(combo.ItemGreyed(0));
    EXPECT_EQ(combo.itemData(1, Qt::ForegroundRole).value<QColor>(), toQColor(clGray));
}

TEST(Controls, PageControlShowsOnlyVisibleTabsButAnyPageCanBeActive)
{
    TPageControl pages(nullptr, "PageControl1");
    auto* a = new TTabSheet(&pages, "TabSheetA", "A");
    auto* b = new TTabSheet(&pages, "TabSheetB", "B");
    auto* c = new TTabSheet(&pages, "TabSheetC", "C");
    auto* tabs = pages.findChild<QTabBar*>();
    b->setTabVisible(false);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "C");

    bool allow = false;
    int changes = 0;
    pages.OnChanging = [&](QObject*, bool& allowChange) { allowChange = allow; };
    pages.OnChange = [&](QObject*) { ++changes; };
    tabs->setCurrentIndex(1);
    EXPECT_EQ(pages.ActivePage(), a) << "the change was refused";
    EXPECT_EQ(tabs->currentIndex(), 0);
    allow = true;
    tabs->setCurrentIndex(1);
    EXPECT_EQ(pages.ActivePage(), c);
    EXPECT_EQ(changes, 1);

    pages.setActivePage(b);
    EXPECT_EQ(pages.ActivePage(), b);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    EXPECT_EQ(changes, 1) << "a change made in code is not the user's";
    EXPECT_EQ(c->PageIndex(), 2);
}

// A tool bar narrower than its buttons goes on in a second row instead of cutting the last ones
// off; hidden buttons take no room, and a divider placed before a button keeps that place.
TEST(Controls, ToolBarWrapsButtonsThatNoLongerFitIntoANewRow)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new TToolBar(&window, "ToolBar1");
    column->addWidget(bar);
    column->addStretch();
    QList<TSpeedButton*> buttons;
    for (int i = 0; i < 6; ++i) {
        auto* b = new TSpeedButton(bar, QStringLiteral("b%1").arg(i), QStringLiteral("Botão %1").arg(i));
        b->setFixedSize(100, 24);
        bar->add(b);
        buttons << b;
    }
    TBevel* divider = bar->addDivider("Divisor", buttons[3]);
    divider->setFixedWidth(2);
    buttons[1]->setVisible(false);

    const auto placeAt = [&](int width) {
        window.resize(width, 200);
        window.show();
        column->activate();
        bar->layout()->setGeometry(bar->rect());
    };
    placeAt(1000);
    // One row: b0, (b1 hidden), b2, the divider, b3, b4, b5.
    EXPECT_EQ(bar->height(), 24);
    EXPECT_EQ(buttons[2]->x(), 100);
    EXPECT_EQ(divider->x(), 200);
    EXPECT_EQ(buttons[3]->x(), 202);
    EXPECT_EQ(buttons[5]->geometry(), QRect(402, 0, 100, 24));

    placeAt(310);
    // b0, b2, the divider and b3 take 302 of the 310 pixels; b4 starts the second row.
    EXPECT_EQ(bar->height(), 48);
    EXPECT_EQ(buttons[3]->geometry(), QRect(202, 0, 100, 24));
    EXPECT_EQ(buttons[4]->geometry(), QRect(0, 24, 100, 24));
    EXPECT_EQ(buttons[5]->geometry(), QRect(100, 24, 100, 24));
    placeAt(150);
    // One button a row; the divider stays after b2, on b2's row.
    EXPECT_EQ(bar->height(), 5 * 24);
    EXPECT_EQ(divider->geometry(), QRect(100, 24, 2, 24));
    EXPECT_EQ(buttons[3]->geometry(), QRect(0, 48, 100, 24));
    for (TSpeedButton* b : buttons) {
        if (b->isVisible()) {
            EXPECT_TRUE(bar->rect().contains(b->geometry())) << b->objectName().toStdString();
        }
    }
    EXPECT_LE(bar->minimumSizeHint().width(), 100) << "the bar asks only for its widest button";
}

TEST(Controls, MenuShortcutAnswersOnlyInsideTheAttachedControl)
{
    test::ScriptedInteraction script;
    TForm form(nullptr, "F_Menu");
    auto* layout = new QHBoxLayout(&form);
    auto* grid = new TDBGrid(&form, "DBGrid1");
    auto* edit = new TEdit(&form, "Edit1");
    layout->addWidget(grid);
    layout->addWidget(edit);
    TPopupMenu popup(&form, "PopupMenu2");
    TMenuItem* add = popup.addItem("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert));
    popup.addLine("N1");
    int adds = 0;
    add->OnClick = [&](QObject*) { ++adds; };
    popup.attachTo(grid);
    form.Show();

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_EQ(adds, 0);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(adds, 1);

    add->setEnabled(false);
    add->Click();
    EXPECT_EQ(adds, 1) << "a disabled item does not click";
    EXPECT_EQ(popup.Items().size(), 2);
}

TEST(Controls, LogMemoKeepsColourAndWeightPerLine)
{
    TRichEdit log(nullptr, "RichProgresso");
    log.AddLine("Consultando Status do Serviço...");
    log.AddLine("Rejeição: 999", clRed, true);
    log.AddLine("");
    log.AddLine("Autorizado", clGreen, true);
    EXPECT_EQ(log.Lines(), QStringList({"Consultando Status do Serviço...", "Rejeição: 999", "", "Autorizado"}));
    EXPECT_EQ(log.LineColor(1), clRed);
    EXPECT_TRUE(log.LineBold(1));
    EXPECT_FALSE(log.LineBold(0));
    const QTextBlock block = log.document()->findBlockByNumber(3);
    EXPECT_EQ(block.begin().fragment().charFormat().foreground().color(), toQColor(clGreen));
    log.Clear();
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST(Controls, DateEditCanBeEmpty)
{
    TcxDateEdit date(nullptr, "DateEdit1");
    EXPECT_FALSE(date.Date().isValid());
    date.setDate(QDate(2024, 2, 29));
    EXPECT_EQ(date.Date(), QDate(2024, 2, 29));
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_FALSE(date.Date().isValid());
}

TEST(Controls, CalcEditReadsBrazilianNumbers)
{
    TcxCalcEdit calc(nullptr, "CalcEdit1");
    calc.setDisplayFormat(",0.00");
    calc.setValue(1234.5);
    EXPECT_EQ(calc.text(), "1.234,50");
    calc.setText("2.500,75");
    EXPECT_DOUBLE_EQ(calc.Value(), 2500.75);
    calc.setText("");
    EXPECT_DOUBLE_EQ(calc.Value(), 0);
}

TEST(Languages, TextsOfTheActiveLanguageFallBackToPortuguese)
{
    QWidget form;
    form.setObjectName("F_DetailGrid5");
    auto* button = new TSpeedButton(&form, "B_Novo", "&Novo");
    auto* save = new TSpeedButton(&form, "B_Grava", "&Grava");
    LanguageTable table(&form, "siLang_F_DetailGrid5");
    table.addCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
    table.addCaption("B_Grava", {"&Grava", "", ""});
    table.addHint("B_Novo", {"Gravar e inserir um registro", "", "Save and insert"});
    table.addString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    table.addString("IDS_1", {"Dados alterados. Deseja gravar o registro?", "", ""});

    struct Case {
        int language;
        const char* novo;
        const char* ids1;
    } cases[] = {
        {lgSpanish, "&Nuevo", "Dados alterados. Deseja gravar o registro?"},
        {lgEnglish, "&New", "Dados alterados. Deseja gravar o registro?"},
        {7, "&Novo", "Dados alterados. Deseja gravar o registro?"},
        {lgPortuguese, "&Novo", "Dados alterados. Deseja gravar o registro?"},
    };
    for (const Case& c : cases) {
        LanguageDispatcher::instance().setActiveLanguage(c.language);
        EXPECT_EQ(button->text(), c.novo) << c.language;
        EXPECT_EQ(save->text(), "&Grava") << c.language;
        EXPECT_EQ(table.GetText("IDS_1"), c.ids1) << c.language;
    }
    LanguageDispatcher::instance().setActiveLanguage(lgEnglish);
    EXPECT_EQ(table.GetText("IDS_0"), "Do you delete record?");
    EXPECT_EQ(button->toolTip(), "Save and insert");
    EXPECT_EQ(table.GetText("IDS_9"), "");
    LanguageDispatcher::instance().setActiveLanguage(lgPortuguese);
    EXPECT_EQ(ActiveLanguage(), lgPortuguese);
}

} // namespace
} // namespace zorva::ui
