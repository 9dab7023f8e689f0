// Data-aware controls over an in-memory dataset: what they show, when the text reaches the
// field, and what happens when the field or the dataset refuses it.
#include "interaction/ScriptedInteraction.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

class DBCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows.AddField("ID", db::FieldType::Integer);
        rows.AddField("NOME", db::FieldType::String, 20);
        rows.AddField("VALOR", db::FieldType::Float);
        rows.AddField("ATIVO", db::FieldType::String, 1);
        rows.AddField("TIPO", db::FieldType::String, 1);
        rows.AddField("EMPRESA", db::FieldType::Integer);
        rows.AddField("DATA", db::FieldType::DateTime);
        rows.CreateDataSet();
        rows.FieldByName("VALOR").SetDisplayFormat(",0.00");
        rows.AppendRecord({1, "Ana", 1234.5, "S", "M", 10, QDateTime(QDate(2024, 1, 31), QTime(8, 30))});
        rows.AppendRecord({2, "Bia", 7.0, "N", "V", 20, QVariant()});
        rows.First();
        source.SetDataSet(&rows);

        companies.AddField("CODIGO", db::FieldType::Integer);
        companies.AddField("RAZAO", db::FieldType::String, 30);
        companies.CreateDataSet();
        companies.AppendRecord({10, "(10) Matriz"});
        companies.AppendRecord({20, "(20) Filial"});
        companySource.SetDataSet(&companies);

        auto* column = new QVBoxLayout(form);
        for (QWidget* w : std::initializer_list<QWidget*>{name, value, active, kind, company, date, calc, label})
            column->addWidget(w);
        bind(name, "NOME");
        bind(value, "VALOR");
        bind(active, "ATIVO");
        bind(kind, "TIPO");
        bind(company, "EMPRESA");
        bind(date, "DATA");
        bind(calc, "VALOR");
        bind(label, "NOME");
        active->setValueChecked("S");
        active->setValueUnchecked("N");
        kind->setItems({"Mensal", "Avulso", "Vários"});
        kind->setValues({"M", "A", "V"});
        company->setListSource(&companySource);
        company->setKeyField("CODIGO");
        company->setListField("RAZAO");
        form->Show();
        form->setActiveControl(name);
    }

    void TearDown() override { delete form; }

    template <class C>
    void bind(C* control, const char* field)
    {
        control->setDataSource(&source);
        control->setDataField(field);
    }

    QString field(const char* name) const { return rows.FieldByName(name).AsString(); }

    test::ScriptedInteraction script;
    db::MemDataset rows;
    db::DataSource source;
    db::MemDataset companies;
    db::DataSource companySource;
    TForm* form = new TForm(nullptr, "F_Cadastro");
    TDBEdit* name = new TDBEdit(form, "DBEditNome");
    TDBEdit* value = new TDBEdit(form, "DBEditValor");
    TDBCheckBox* active = new TDBCheckBox(form, "DBCheckAtivo", "Ativo");
    TDBRadioGroup* kind = new TDBRadioGroup(form, "DBRadioTipo", "Tipo");
    TDBLookupComboBox* company = new TDBLookupComboBox(form, "DBLookupEmpresa");
    TDBDateEdit* date = new TDBDateEdit(form, "DBDateEdit1");
    TcxDBCalcEdit* calc = new TcxDBCalcEdit(form, "cxDBCalcEdit1");
    TDBText* label = new TDBText(form, "DBText1");
};

TEST_F(DBCtrlsTest, ShowTheCurrentRecordAndFollowTheCursor)
{
    EXPECT_EQ(name->text(), "Ana");
    EXPECT_EQ(value->text(), "1.234,50") << "formatted while another control has the focus";
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(kind->ItemIndex(), 0);
    EXPECT_EQ(company->currentText(), "(10) Matriz");
    EXPECT_EQ(date->Date(), QDate(2024, 1, 31));
    EXPECT_DOUBLE_EQ(calc->Value(), 1234.5);
    EXPECT_EQ(label->text(), "Ana");

    rows.Next();
    EXPECT_EQ(name->text(), "Bia");
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(kind->ItemIndex(), 2);
    EXPECT_EQ(company->currentText(), "(20) Filial");
    EXPECT_FALSE(date->Date().isValid());
    EXPECT_EQ(label->text(), "Bia");
}

// An edit narrower than its field's text shows the text's start, as a long name is read.
TEST_F(DBCtrlsTest, ALongTextShowsItsStartInANarrowEdit)
{
    rows.Edit();
    rows.FieldByName("NOME").SetAsString("TRANSPORTES SERRA");
    rows.Post();
    name->setFixedWidth(40);
    form->setActiveControl(value);
    EXPECT_EQ(name->cursorPosition(), 0);
    rows.Next();
    rows.Prior();
    EXPECT_EQ(name->text(), "TRANSPORTES SERRA");
    EXPECT_EQ(name->cursorPosition(), 0);
}

TEST_F(DBCtrlsTest, AFocusedEditShowsThePlainValue)
{
    form->setActiveControl(value);
    EXPECT_EQ(value->text(), "1234,5");
    form->setActiveControl(name);
    EXPECT_EQ(value->text(), "1.234,50");
}

TEST_F(DBCtrlsTest, TypingEditsTheRowAndLeavingWritesTheField)
{
    name->selectAll();
    QTest::keyClicks(name, "Carla");
    EXPECT_EQ(rows.State(), db::DatasetState::Edit);
    EXPECT_EQ(field("NOME"), "Ana") << "the text waits for the control to be left";
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(field("NOME"), "Carla");
    rows.Post();
    EXPECT_EQ(field("NOME"), "Carla");
}

TEST_F(DBCtrlsTest, PostingTakesTheTextOfTheFocusedEdit)
{
    name->selectAll();
    QTest::keyClicks(name, "Duda");
    rows.Post();
    EXPECT_EQ(field("NOME"), "Duda");
    EXPECT_EQ(form->ActiveControl(), name);
}

TEST_F(DBCtrlsTest, ATextTheFieldRefusesKeepsTheFocusAndTheText)
{
    form->setActiveControl(value);
    value->selectAll();
    QTest::keyClicks(value, "1-2");
    script.answer(mrOk);
    QTest::keyClick(value, Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), value);
    EXPECT_EQ(value->text(), "1-2");
    EXPECT_DOUBLE_EQ(rows.FieldByName("VALOR").AsFloat(), 1234.5);
    EXPECT_EQ(script.prompts().at(0).type, mtError);

    value->selectAll();
    QTest::keyClicks(value, "12,25");
    QTest::keyClick(value, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(rows.FieldByName("VALOR").AsFloat(), 12.25);
}

TEST_F(DBCtrlsTest, EscapeGivesBackTheFieldsText)
{
    name->selectAll();
    QTest::keyClicks(name, "Xyz");
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(name->text(), "Ana");
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(field("NOME"), "Ana");
}

TEST_F(DBCtrlsTest, TypingIsRefusedWhereTheRowCannotBeEdited)
{
    struct Case {
        const char* why;
        std::function<void()> lock;
    };
    const Case cases[] = {
        {"read-only field", [this] { rows.FieldByName("NOME").SetReadOnly(true); }},
        {"no automatic editing", [this] { source.SetAutoEdit(false); }},
    };
    for (const Case& c : cases) {
        c.lock();
        name->selectAll();
        QTest::keyClicks(name, "Z");
        EXPECT_EQ(name->text(), "Ana") << c.why;
        EXPECT_EQ(rows.State(), db::DatasetState::Browse) << c.why;
        rows.FieldByName("NOME").SetReadOnly(false);
        source.SetAutoEdit(true);
    }
}

TEST_F(DBCtrlsTest, CheckBoxWritesTheChosenValues)
{
    struct Case {
        const char* checked;
        const char* unchecked;
    } cases[] = {{"S", "N"}, {"1", "0"}};
    for (const Case& c : cases) {
        active->setValueChecked(c.checked);
        active->setValueUnchecked(c.unchecked);
        rows.Edit();
        rows.FieldByName("ATIVO").SetAsString(c.checked);
        EXPECT_TRUE(active->isChecked());
        active->click();
        EXPECT_EQ(field("ATIVO"), c.unchecked);
        active->click();
        EXPECT_EQ(field("ATIVO"), c.checked);
        rows.Cancel();
    }
    active->setReadOnly(true);
    active->click();
    EXPECT_EQ(field("ATIVO"), "S");
}

TEST_F(DBCtrlsTest, RadioGroupWritesTheItemsValue)
{
    kind->Buttons(1)->click();
    EXPECT_EQ(field("TIPO"), "A");
    EXPECT_EQ(rows.State(), db::DatasetState::Edit);
}

TEST_F(DBCtrlsTest, LookupWritesTheKeyAndMovesTheList)
{
    test::FormDriver driver(*form);
    driver.choose("DBLookupEmpresa", "(20) Filial");
    EXPECT_EQ(rows.FieldByName("EMPRESA").AsInteger(), 20);
    EXPECT_EQ(companies.FieldByName("CODIGO").AsInteger(), 20);

    rows.FieldByName("EMPRESA").SetAsInteger(99);
    EXPECT_EQ(company->currentIndex(), -1) << "a key the list does not hold shows nothing";
}

// As the original's lookup combos: the change handler runs once the chosen key is in the field.
TEST_F(DBCtrlsTest, LookupChangeHandlerSeesTheChosenKey)
{
    QList<int> seen;
    company->OnChange = [&](QObject*) { seen << rows.FieldByName("EMPRESA").AsInteger(); };
    test::FormDriver driver(*form);
    driver.choose("DBLookupEmpresa", "(20) Filial");
    driver.choose("DBLookupEmpresa", "(10) Matriz");
    EXPECT_EQ(seen, QList<int>({20, 10}));
}

TEST_F(DBCtrlsTest, LookupWithoutFieldKeepsItsOwnKey)
{
    TDBLookupComboBox loose(form, "DBLookupComboBox1");
    loose.setListSource(&companySource);
    loose.setKeyField("CODIGO");
    loose.setListField("RAZAO");
    loose.setKeyValue(qint64(20));
    EXPECT_EQ(loose.currentText(), "(20) Filial");
    test::FormDriver(*form).choose("DBLookupComboBox1", "(10) Matriz");
    EXPECT_EQ(loose.KeyValue().toInt(), 10);
    EXPECT_EQ(rows.State(), db::DatasetState::Browse);
}

TEST_F(DBCtrlsTest, DateAndNumberEditorsWriteWhenLeft)
{
    form->setActiveControl(date);
    date->setDate(QDate(2024, 2, 29));
    form->setActiveControl(calc);
    EXPECT_EQ(rows.FieldByName("DATA").AsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(8, 30)))
        << "the time of day is kept";
    calc->selectAll();
    QTest::keyClicks(calc, "1.000,5");
    form->setActiveControl(name);
    EXPECT_DOUBLE_EQ(rows.FieldByName("VALOR").AsFloat(), 1000.5);

    form->setActiveControl(date);
    date->setDate(QDate());
    form->setActiveControl(name);
    EXPECT_TRUE(rows.FieldByName("DATA").IsNull());
}

TEST_F(DBCtrlsTest, MemoWritesItsLines)
{
    auto* memo = new TDBMemo(form, "DBMemo1");
    bind(memo, "NOME");
    memo->show();
    form->setActiveControl(memo);
    memo->selectAll();
    QTest::keyClicks(memo, "linha");
    form->setActiveControl(name);
    EXPECT_EQ(field("NOME"), "linha");
}

TEST_F(DBCtrlsTest, ARequiredFieldLeftEmptyTakesTheFocus)
{
    rows.FieldByName("NOME").SetRequired(true);
    form->setActiveControl(value);
    rows.Edit();
    rows.FieldByName("NOME").Clear();
    EXPECT_ANY_THROW(rows.Post());
    EXPECT_EQ(form->ActiveControl(), name);
}

} // namespace
} // namespace zorva::ui

namespace zorva::ui {
namespace {

// A drop-down list shows the item whose text matches the field's, whatever the letter case; a
// text no item has selects none; a box with an edit part shows the text as it is.
TEST(DBComboBoxShow, ListsMatchTheFieldIgnoringCase)
{
    test::ScriptedInteraction script;
    db::MemDataset rows;
    rows.AddField("NOME", db::FieldType::String, 20);
    rows.CreateDataSet();
    rows.AppendRecord({"crédito em conta"});
    rows.AppendRecord({"Crédito em Conta\t"});
    rows.AppendRecord({"crédito em conta"});
    rows.First();
    db::DataSource source;
    source.SetDataSet(&rows);
    TForm form(nullptr, "F_Lista");
    TDBComboBox list(&form, "DBComboLista");
    TDBComboBox box(&form, "DBComboCaixa", csDropDown);
    for (TDBComboBox* combo : {&list, &box}) {
        combo->setItems({"DOC", "Crédito em Conta"});
        combo->setDataSource(&source);
        combo->setDataField("NOME");
    }
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(box.currentText(), QStringLiteral("crédito em conta"));
    rows.Next();
    EXPECT_EQ(list.ItemIndex(), -1) << "a trailing tab is part of the text";
    rows.Next();
    EXPECT_EQ(list.ItemIndex(), 1);
}

} // namespace
} // namespace zorva::ui
