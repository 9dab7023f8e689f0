// The controls as a user meets them, driven by key and mouse events: the list of a combo box
// closing on a pick, the formats of data-aware edits, the characters a numeric field takes, and
// dates typed by hand.
#include "interaction/ScriptedInteraction.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Language.h"
#include "platform/ui/Menus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

class UserInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows.AddField("VALOR", db::FieldType::Float);
        rows.AddField("QTDE", db::FieldType::Integer);
        rows.AddField("EMPRESA", db::FieldType::Integer);
        rows.AddField("DATA", db::FieldType::DateTime);
        rows.AddField("NOME", db::FieldType::String, 20);
        rows.CreateDataSet();
        rows.FieldByName("VALOR").SetDisplayFormat(",0.00");
        rows.AppendRecord({1500.5, 3, 10, QDateTime(QDate(2026, 2, 10), QTime(0, 0)), "Ana"});
        rows.First();
        source.SetDataSet(&rows);

        companies.AddField("CODIGO", db::FieldType::Integer);
        companies.AddField("RAZAO", db::FieldType::String, 30);
        companies.CreateDataSet();
        companies.AppendRecord({10, "(10) Matriz"});
        companies.AppendRecord({20, "(20) Filial"});
        companies.AppendRecord({30, "(30) Depósito"});
        companySource.SetDataSet(&companies);

        auto* column = new QVBoxLayout(form);
        for (QWidget* w : std::initializer_list<QWidget*>{name, value, amount, quantity, company, loose, date, plainDate})
            column->addWidget(w);
        for (auto [control, field] : {std::pair<DataAware*, const char*>{name, "NOME"}, {value, "VALOR"},
                                      {amount, "VALOR"}, {quantity, "QTDE"}, {company, "EMPRESA"}, {date, "DATA"}}) {
            control->setDataSource(&source);
            control->setDataField(field);
        }
        for (TDBLookupComboBox* combo : {company, loose}) {
            combo->setListSource(&companySource);
            combo->setKeyField("CODIGO");
            combo->setListField("RAZAO");
            combo->OnCloseUp = [this, combo](QObject*) { closedUpWith.append(combo->KeyValue().toInt()); };
        }
        loose->setKeyValue(qint64(10));
        form->Show();
        form->setActiveControl(name);
    }

    void TearDown() override { delete form; }

    // Opens a box's list with the keyboard, as a user does.
    static void openList(TComboBox* combo)
    {
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(combo->view()->isVisible());
    }

    static void clickEntry(TComboBox* combo, int row)
    {
        QAbstractItemView* list = combo->view();
        const QRect entry = list->visualRect(list->model()->index(row, 0));
        QTest::mouseMove(list->viewport(), entry.center());
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, entry.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, entry.center());
    }

    test::ScriptedInteraction script;
    db::MemDataset rows;
    db::DataSource source;
    db::MemDataset companies;
    db::DataSource companySource;
    QList<int> closedUpWith;
    TForm* form = new TForm(nullptr, "F_Cadastro");
    TDBEdit* name = new TDBEdit(form, "DBEditNome");
    TDBEdit* value = new TDBEdit(form, "DBEditValor");
    TcxDBCalcEdit* amount = new TcxDBCalcEdit(form, "cxDBCalcEditValor");
    TDBEdit* quantity = new TDBEdit(form, "DBEditQtde");
    TDBLookupComboBox* company = new TDBLookupComboBox(form, "DBLookupEmpresa");
    TDBLookupComboBox* loose = new TDBLookupComboBox(form, "dblEmpresa");
    TDBDateEdit* date = new TDBDateEdit(form, "DBDateEdit1");
    TcxDateEdit* plainDate = new TcxDateEdit(form, "edtDataInicial");
};

TEST_F(UserInputTest, CloseUpSeesTheEntryJustPickedByMouseOrKeyboard)
{
    for (TDBLookupComboBox* combo : {loose, company}) {
        closedUpWith.clear();
        form->setActiveControl(combo);
        openList(combo);
        clickEntry(combo, 1);
        EXPECT_FALSE(combo->view()->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(closedUpWith, QList<int>{20}) << combo->objectName().toStdString() << ", by mouse";

        openList(combo);
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(closedUpWith, (QList<int>{20, 30})) << combo->objectName().toStdString() << ", by keyboard";

        openList(combo);
        QTest::keyClick(combo->view(), Qt::Key_Up);
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(closedUpWith, (QList<int>{20, 30, 30})) << "a list closed without a pick keeps the choice";
    }
    EXPECT_EQ(rows.FieldByName("EMPRESA").AsInteger(), 30);
}

TEST_F(UserInputTest, DataAwareEditsShowTheDisplayFormatAndEditThePlainValue)
{
    struct Case {
        const char* control;
        QLineEdit* edit;
    };
    for (const Case& c : {Case{"TDBEdit", value}, Case{"TcxDBCalcEdit", amount}}) {
        EXPECT_EQ(c.edit->text(), "1.500,50") << c.control << " not focused";
        form->setActiveControl(c.edit);
        EXPECT_EQ(c.edit->text(), "1500,5") << c.control << " focused";
        c.edit->selectAll();
        QTest::keyClicks(c.edit, "45000,9");
        form->setActiveControl(name);
        EXPECT_DOUBLE_EQ(rows.FieldByName("VALOR").AsFloat(), 45000.9) << c.control;
        EXPECT_EQ(c.edit->text(), "45.000,90") << c.control << " left";
        rows.Cancel();
    }
    rows.Edit();
    rows.FieldByName("VALOR").SetAsFloat(0);
    EXPECT_EQ(value->text(), "0,00");
    EXPECT_EQ(amount->text(), "0,00");
}

TEST_F(UserInputTest, NumericFieldsRefuseCharactersThatCannotBeInANumber)
{
    struct Case {
        TDBEdit* edit;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {value, "1500abc,5", "1500,5"},
        {value, "-12,5e", "-12,5"},
        {quantity, "1a2,5", "125"},
        {name, "Ana 2", "Ana 2"},
    };
    for (const Case& c : cases) {
        form->setActiveControl(c.edit);
        c.edit->selectAll();
        QTest::keyClicks(c.edit, c.typed);
        EXPECT_EQ(c.edit->text(), c.shown) << c.typed;
        form->setActiveControl(amount);
        rows.Cancel();
    }
    form->setActiveControl(amount);
    amount->selectAll();
    QTest::keyClicks(amount, "12x,5");
    EXPECT_EQ(amount->text(), "12,5");
}

TEST_F(UserInputTest, AnInvalidDateIsRefusedWithAMessageAndKeepsTheFocus)
{
    for (TcxDateEdit* box : {static_cast<TcxDateEdit*>(date), plainDate}) {
        form->setActiveControl(box);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, "31022026");
        EXPECT_EQ(box->text(), "31/02/2026");
        script.answer(mrOk);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(form->ActiveControl(), box) << box->objectName().toStdString();
        ASSERT_FALSE(script.prompts().empty());
        EXPECT_EQ(script.prompts().back().text, "'31/02/2026' não é uma data válida");
        EXPECT_NE(box->Date(), QDate(2026, 2, 28)) << "never turned into another day";

        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, "28");
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_NE(form->ActiveControl(), box) << "a day the month has is taken";
        EXPECT_EQ(box->Date(), QDate(2026, 2, 28));
    }
    EXPECT_EQ(rows.FieldByName("DATA").AsDateTime().date(), QDate(2026, 2, 28));
}

TEST_F(UserInputTest, TypingOverADateAfterHomeReplacesIt)
{
    form->setActiveControl(date);
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, "28022024");
    form->setActiveControl(name);
    EXPECT_EQ(rows.FieldByName("DATA").AsDateTime().date(), QDate(2024, 2, 28));

    form->setActiveControl(plainDate);
    QTest::keyClick(plainDate, Qt::Key_Home);
    QTest::keyClicks(plainDate, "01032026");
    form->setActiveControl(name);
    EXPECT_EQ(plainDate->Date(), QDate(2026, 3, 1));

    plainDate->setDate(QDate());
    form->setActiveControl(plainDate);
    QTest::keyClicks(plainDate, "05032026");
    form->setActiveControl(name);
    EXPECT_EQ(plainDate->Date(), QDate(2026, 3, 5)) << "an empty box fills from its start";
}

// Whether a control can be changed is seen on it; a screen's own colour stays.
TEST_F(UserInputTest, ReadOnlyControlsLookReadOnly)
{
    TEdit* edit = new TEdit(form, "Edit1");
    TComboBox* combo = new TComboBox(form, "ComboBox1");
    TcxDateEdit* box = plainDate;
    for (TControl* control : std::initializer_list<TControl*>{edit, combo, box}) {
        QWidget* w = control->widget();
        const QColor editable = w->palette().color(QPalette::Base);
        control->setReadOnly(true);
        EXPECT_NE(w->palette().color(QPalette::Base), editable) << w->objectName().toStdString();
        control->setReadOnly(false);
        EXPECT_EQ(w->palette().color(QPalette::Base), editable) << w->objectName().toStdString();
    }
    combo->setReadOnly(true);
    EXPECT_EQ(combo->palette().color(QPalette::ButtonText), toQColor(clGrayText)) << "a list greys its text";
    edit->setReadOnly(true);
    EXPECT_NE(edit->palette().color(QPalette::Text), toQColor(clGrayText)) << "an edit stays readable";
    edit->setColor(clYellow);
    EXPECT_EQ(edit->palette().color(QPalette::Base), toQColor(clYellow)) << "the screen's own colour";
}

// A box that was made editable again still greys its text when it is disabled.
TEST_F(UserInputTest, ADisabledBoxGreysItsTextAfterBeingEditableAgain)
{
    TRadioGroup* group = new TRadioGroup(form, "RadioGroup1", "Valor");
    group->setItems({"Um", "Dois"});
    TComboBox* combo = new TComboBox(form, "ComboBox1");
    for (QWidget* w : std::initializer_list<QWidget*>{group, combo}) {
        dynamic_cast<TControl*>(w)->setReadOnly(true);
        dynamic_cast<TControl*>(w)->setReadOnly(false);
        w->setEnabled(false);
        const QPalette standard = QApplication::palette(w);
        EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::WindowText), standard.color(QPalette::Disabled, QPalette::WindowText))
            << w->objectName().toStdString();
        EXPECT_NE(w->palette().color(QPalette::Disabled, QPalette::WindowText), w->palette().color(QPalette::Active, QPalette::WindowText))
            << w->objectName().toStdString();
    }
}

TEST_F(UserInputTest, AFocusedDropDownShowsItsFocus)
{
    const QColor highlight = loose->palette().color(QPalette::Highlight);
    const auto paintsHighlight = [&] {
        const QImage image = loose->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == highlight)
                    return true;
        return false;
    };
    EXPECT_FALSE(paintsHighlight());
    form->setActiveControl(loose);
    EXPECT_TRUE(paintsHighlight());
}

// A dialog whose code box refuses an unknown code: Esc, its cancel key, still closes it.
TEST(Escape, LeavesADialogWhoseFieldRefusesItsValueWithoutAskingTheFieldAgain)
{
    test::ScriptedInteraction script;
    TForm dialog(nullptr, "F_Dialogo");
    auto* code = new TEdit(&dialog, "edtCodigo");
    auto* other = new TEdit(&dialog, "edtOutro");
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(code);
    column->addWidget(other);
    int refusals = 0;
    code->OnExit = [&](QObject*) {
        if (!code->text().startsWith("999"))
            return;
        ++refusals;
        MessageDlg("Código não cadastrado", mtWarning, mbOK);
        throw Abort();
    };
    auto* menu = new TPopupMenu(&dialog, "PopupMenu1");
    bool escCloses = true;
    menu->addItem("Sair1", "&Sair", Qt::Key_Escape)->OnClick = [&](QObject*) {
        dialog.setActiveControl(nullptr);
        if (escCloses)
            dialog.Close();
    };
    menu->attachTo(&dialog);
    script.onModal("F_Dialogo", [&](test::FormDriver& f) {
        f.type("edtCodigo", "999");
        f.pressKey(Qt::Key_Tab);
        EXPECT_EQ(dialog.ActiveControl(), code) << "Tab still checks the code";
        f.pressKey(Qt::Key_Escape);
        EXPECT_FALSE(f.isOpen());
    });
    script.answer(mrOk, "Código não cadastrado");
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(refusals, 1);

    escCloses = false;
    script.onModal("F_Dialogo", [&](test::FormDriver& f) {
        f.type("edtCodigo", "999");
        f.pressKey(Qt::Key_Escape);
        EXPECT_EQ(dialog.ActiveControl(), nullptr);
        f.type("edtCodigo", "9");
        f.pressKey(Qt::Key_Tab);
        EXPECT_EQ(dialog.ActiveControl(), code) << "a key after Esc checks the code again";
        f.close();
    });
    script.answer(mrOk, "Código não cadastrado");
    dialog.ShowModal();
    EXPECT_EQ(refusals, 2);
}

} // namespace
} // namespace zorva::ui

namespace zorva::ui {
namespace {

// Qt's own dialogs (file, print, colour) speak the module's language.
TEST(Languages, QtsOwnTextsFollowTheModulesLanguage)
{
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    LanguageDispatcher::instance().setActiveLanguage(lgPortuguese);
    EXPECT_EQ(lookIn(), "Procurar em:");
    EXPECT_EQ(cancel(), "Cancelar");
    LanguageDispatcher::instance().setActiveLanguage(lgSpanish);
    EXPECT_EQ(lookIn(), "Ver en:");
    LanguageDispatcher::instance().setActiveLanguage(lgEnglish);
    EXPECT_EQ(lookIn(), "Look in:");
    EXPECT_EQ(cancel(), "Cancel");
    releaseQtTranslation();
    LanguageDispatcher::instance().setActiveLanguage(lgPortuguese);
    releaseQtTranslation();
    EXPECT_EQ(lookIn(), "Look in:") << "released with the module";
}

} // namespace
} // namespace zorva::ui
