// A small record screen on the test database, driven only through the scripted Interaction, as
// a user would: typing, being stopped by a field check, confirming, and finding the row saved.
#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

// The companies list with an editor for a new company: the kind of screen the module is made of.
class TF_Empresas : public TForm {
public:
    // Builds the whole screen in dependency order: the query with its insert statement, then the
    // data source, then the edits and grid bound to it, and last the handlers.
    explicit TF_Empresas(db::Connection& connection) : TForm(nullptr, "F_Empresas")
    {
        setCaption("Empresas");
        Q_Empresa.SetConnection(&connection);
        // SEL is a constant that exists in the result but not in the table; it gives the grid a
        // value to tick in every row.
        Q_Empresa.SQL.SetText("SELECT 'N' SEL, CODIGO_EMPRESA, RAZAO_SOCIAL, UF FROM ZORVA_FIS.EMPRESA\n"
                              "ORDER BY CODIGO_EMPRESA");
        // The parameters carry the names of the query's fields, from which they are filled. SEL is
        // left out because the table has no such column.
        UPD_Empresa.InsertSQL.SetText("INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF)\n"
                                      "VALUES (:CODIGO_EMPRESA, :RAZAO_SOCIAL, :UF)");
        // With cached updates a posted row stays in memory until ApplyUpdates sends it through
        // InsertSQL.
        Q_Empresa.SetCachedUpdates(true);
        Q_Empresa.SetUpdateObject(&UPD_Empresa);
        DS_Empresa.SetDataSet(&Q_Empresa);
        Q_Empresa.Open();
        // Done after Open, when the query's fields are there to be found. Marking SEL as local
        // keeps a tick from counting as a pending update.
        Q_Empresa.FieldByName("SEL").SetLocalOnly(true);

        auto* column = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{ToolBar1, DBEditCodigo, DBEditRazao, DBEditUF, DBGrid1})
            column->addWidget(w);
        ToolBar1->add(B_Novo);
        ToolBar1->add(B_Grava);
        for (auto [edit, field] : {std::pair{DBEditCodigo, "CODIGO_EMPRESA"}, std::pair{DBEditRazao, "RAZAO_SOCIAL"},
                                   std::pair{DBEditUF, "UF"}}) {
            edit->setDataSource(&DS_Empresa);
            edit->setDataField(field);
        }
        DBGrid1->setDataSource(&DS_Empresa);
        // Column 0 is SEL, the first in the SELECT. "S" is ticked and "N" is not, so rows start
        // unticked.
        DBGrid1->Columns(0).setCheckBox(true, "S", "N");
        DBGrid1->OnCellStyle = [](const GridRow& row, TColumn& column, TCellStyle& style) {
            if (column.FieldName() == "UF" && row.Value("UF").toString() == "SP")
                style.Color = clYellow;
        };
        DBEditRazao->OnExit = handler(this, &TF_Empresas::DBEditRazaoExit);
        B_Novo->OnClick = handler(this, &TF_Empresas::B_NovoClick);
        B_Grava->OnClick = handler(this, &TF_Empresas::B_GravaClick);
    }

    // Runs when the edit is left. Surrounding blanks do not count towards the minimum of three
    // characters, so "Ze" is stopped.
    void DBEditRazaoExit()
    {
        if (Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString().trimmed().size() < 3) {
            MessageDlg("Informe a razão social da empresa.", mtWarning, mbOK);
            // The throw is what cancels the exit and keeps the focus in this edit; showing the
            // warning alone would let the user move on.
            throw Abort();
        }
    }

    void B_NovoClick()
    {
        Q_Empresa.Append();
        setActiveControl(DBEditCodigo);
    }

    void B_GravaClick()
    {
        // A click on the button does not by itself finish the edit being typed in. Leaving it here
        // brings its text into the record and runs its exit check before the question; without
        // this, a UF typed just before the click would be missing from the saved row.
        ExitActiveControl();
        if (MessageDlg("Confirma a gravação da empresa?", mtConfirmation, mbYesNo) != mrYes)
            return;
        // The order matters: Post completes the row in the cache, ApplyUpdates writes it to the
        // database, and CommitUpdates then clears the cache so that the row is not pending any
        // more.
        Q_Empresa.Post();
        Q_Empresa.ApplyUpdates();
        Q_Empresa.CommitUpdates();
        // Ends ShowModal with mrOk. After a No the method has returned earlier and the form stays
        // open.
        setModalResult(mrOk);
    }

    db::Dataset Q_Empresa;
    db::UpdateSql UPD_Empresa;
    db::DataSource DS_Empresa;
    // The controls get the form as parent, which deletes them. These initialisers run before the
    // constructor body, so the pointers are ready when it lays the controls out.
    TToolBar* ToolBar1 = new TToolBar(this, "ToolBar1");
    TSpeedButton* B_Novo = new TSpeedButton(this, "B_Novo", "&Novo");
    TSpeedButton* B_Grava = new TSpeedButton(this, "B_Grava", "&Grava");
    TDBEdit* DBEditCodigo = new TDBEdit(this, "DBEditCodigo");
    TDBEdit* DBEditRazao = new TDBEdit(this, "DBEditRazao");
    TDBEdit* DBEditUF = new TDBEdit(this, "DBEditUF");
    TDBGrid* DBGrid1 = new TDBGrid(this, "DBGrid1");
};

class BoundFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The query orders by code, so ACME is grid row 0 and Beta row 1 in the tests below.
        database.insert("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "ACME"}, {"UF", "SP"}});
        database.insert("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Beta"}, {"UF", "RJ"}});
    }

    test::TestDatabase database;
    test::ScriptedInteraction script;
};

TEST_F(BoundFormTest, ANewCompanyTypedChecksConfirmedAndSaved)
{
    TF_Empresas form(database);
    // The lambda is registered first and runs while ShowModal is open, as the user's part of the
    // session.
    script.onModal("F_Empresas", [&](test::FormDriver& f) {
        f.click("B_Novo");
        f.type("DBEditCodigo", "3");
        // Two characters, one short of the minimum, so the Tab that follows raises the warning.
        f.type("DBEditRazao", "Ze");
        f.pressKey(Qt::Key_Tab);
        EXPECT_EQ(form.ActiveControl(), form.DBEditRazao) << "the check keeps the focus in the field";

        // Typing continues after the text that was kept: "Ze" and "ta Transportes" make the "Zeta
        // Transportes" looked up in the database.
        f.type("DBEditRazao", "ta Transportes");
        f.pressKey(Qt::Key_Tab);
        EXPECT_EQ(form.ActiveControl(), form.DBEditUF);
        f.type("DBEditUF", "SP");
        EXPECT_EQ(form.DBGrid1->RowCount(), 3) << "the row being typed is in the grid";
        f.click("B_Grava");
    });
    // Both replies are queued before the form opens, in the order in which the boxes will appear.
    script.acknowledge("Informe a razão social");
    script.answer(mrYes, "Confirma a gravação");

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(database.count("ZORVA_FIS.EMPRESA", "CODIGO_EMPRESA = 3 AND RAZAO_SOCIAL = 'Zeta Transportes' AND UF = 'SP'"), 1);
    // The modal form itself takes entry 0, so the warning is at 1 and the confirmation at 2.
    EXPECT_EQ(script.prompts().at(1).type, mtWarning);
    EXPECT_EQ(script.prompts().at(2).buttons, mbYesNo);
}

TEST_F(BoundFormTest, AnsweringNoSavesNothing)
{
    TF_Empresas form(database);
    script.onModal("F_Empresas", [](test::FormDriver& f) {
        f.click("B_Novo");
        f.type("DBEditCodigo", "4");
        f.type("DBEditRazao", "Gama");
        f.click("B_Grava");
        // After No, the handler returns before Post. The form has to be closed separately, which
        // gives mrCancel, and the table keeps its two seeded rows.
        EXPECT_TRUE(f.isOpen());
        f.close();
    });
    script.answer(mrNo, "Confirma a gravação");
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(database.count("ZORVA_FIS.EMPRESA"), 2);
}

TEST_F(BoundFormTest, TheGridShowsTheRowsWithACheckColumnAndAColouredCell)
{
    TF_Empresas form(database);
    TDBGrid& grid = *form.DBGrid1;
    // An assertion that stops the test, since the cells of rows 0 and 1 are read below.
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.CellText(1, 2), "Beta");
    EXPECT_FALSE(grid.CellChecked(0, 0));
    grid.ToggleCheck(0, 0);
    EXPECT_TRUE(grid.CellChecked(0, 0));
    EXPECT_FALSE(form.Q_Empresa.UpdatesPending()) << "ticking a row is not a change to save";
    // Column 3 is UF. Row 0 holds SP and is coloured; row 1 holds RJ and keeps the default.
    EXPECT_EQ(grid.CellStyle(0, 3).Color, clYellow);
    EXPECT_EQ(grid.CellStyle(1, 3).Color, clDefault);
}

} // namespace
} // namespace zorva::ui
