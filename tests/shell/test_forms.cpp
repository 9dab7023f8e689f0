// Single-screen, consult and dialog bases: the Enter rule each base binds, the exit commands,
// the OK/cancel dialogs and the title-click sort on the SQL markers.
#include "test_forms_telas.h"

#include "shell/C_Consult_Form.h"
#include "shell/C_Consult_Form5.h"
#include "shell/C_Filter.h"
#include "shell/C_Filter5.h"
#include "shell/C_Form.h"
#include "shell/C_Global_Form5.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ExtCtrls.h"
#include "main/CaseName.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace zorva {
namespace {

using test::FormDriver;

// ---- Enter ----

struct EnterCase {
    const char* base;
    std::function<ui::TForm*()> create;
    bool memoKeepsEnter;
};

class EnterRule : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterRule, EnterMovesOnAndAMemoKeepsItOnlyWhereTheBaseSaysSo)
{
    test::ScriptedInteraction script;
    std::unique_ptr<ui::TForm> form(GetParam().create());
    form->KeyPreview = true; // the browse base leaves it to its descendants
    auto* edit1 = new ui::TEdit(form.get(), "Edit1");
    auto* memo = new ui::TMemo(form.get(), "Memo1");
    auto* edit2 = new ui::TEdit(form.get(), "Edit2");
    for (QWidget* control : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(memo), static_cast<QWidget*>(edit2)})
        FormColumn(*form).addWidget(control);
    form->show();
    ui::activateWindow(form.get());

    form->setActiveControl(edit1);
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_EQ(form->ActiveControl(), memo);

    QTest::keyClick(memo, Qt::Key_Return);
    if (GetParam().memoKeepsEnter) {
        EXPECT_EQ(form->ActiveControl(), memo);
        EXPECT_EQ(memo->Text(), "\n");
    } else {
        EXPECT_EQ(form->ActiveControl(), edit2);
        EXPECT_EQ(memo->Text(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bases, EnterRule,
    ::testing::Values(EnterCase{"Single5", [] { return new TF_Single_Form5; }, true},
                      EnterCase{"Single", [] { return new TF_Single_Form; }, false},
                      EnterCase{"Filter", [] { return new TFilter; }, true},
                      EnterCase{"Filter5", [] { return new TFilter5; }, false},
                      EnterCase{"EntryGrid5", [] { return new TF_EntryGrid5; }, false},
                      EnterCase{"DetailGrid5", [] { return new TF_DetailGrid5; }, true},
                      EnterCase{"DetailGrid2", [] { return new TF_DetailGrid2; }, true}),
    [](const auto& info) { return zorva::test::testName(info.param.base); });

// A tool-bar button is navy while it can be clicked and grey once disabled.
TEST(Forms, ADisabledToolButtonLooksDisabled)
{
    ui::TForm form(nullptr, QStringLiteral("F_Teste"));
    ui::TToolBar barra(&form, QStringLiteral("ToolBar1"));
    ui::TSpeedButton* botao = AddToolButton(barra, QStringLiteral("btnEnvia"), QStringLiteral("&Envia"), {});
    const QColor navy = ui::toQColor(ui::clNavy);
    EXPECT_EQ(botao->palette().color(QPalette::Active, QPalette::ButtonText), navy);
    EXPECT_EQ(botao->palette().color(QPalette::Inactive, QPalette::ButtonText), navy);
    EXPECT_NE(botao->palette().color(QPalette::Disabled, QPalette::ButtonText), navy);
}

// A crowded tool bar never cuts a caption: the window takes the width its buttons need.
TEST(Forms, ACrowdedToolBarShowsEveryCaptionWhole)
{
    ui::TForm form(nullptr, QStringLiteral("F_Teste"));
    ui::TToolBar barra(&form, QStringLiteral("ToolBar1"));
    FormColumn(form).addWidget(&barra);
    QList<ui::TSpeedButton*> botoes;
    for (const char* legenda : {"&Sair", "&Envia", "&Resolve", "&Cancela", "&Imprime", "Preview", "Reenvia Email",
                                "Exporta XML", "I&nutiliza", "Observações", "Documentos", "Termo Compromisso",
                                "Comprovantes", "Monitoramento", "Excel"})
        botoes << AddToolButton(barra, QString::fromUtf8(legenda).remove(u'&'), QString::fromUtf8(legenda), {});
    form.resize(600, 300);
    form.show();
    QCoreApplication::processEvents();
    for (const ui::TSpeedButton* botao : botoes) {
        SCOPED_TRACE(botao->text().toStdString());
        EXPECT_GE(botao->width(), botao->fontMetrics().horizontalAdvance(QString(botao->text()).remove(u'&')));
        EXPECT_GE(botao->width(), 65);
    }
}

TEST(Forms, EnterInTheLastColumnOfADataGridSelectsTheFirstOne)
{
    test::ScriptedInteraction script;
    TF_Single_Form5 form;
    db::MemDataset dados;
    for (const char* campo : {"A", "B", "C"})
        dados.AddField(campo, db::FieldType::String, 5);
    dados.CreateDataSet();
    dados.AppendRecord({"a", "b", "c"});
    db::DataSource fonte;
    fonte.SetDataSet(&dados);
    auto* grade = new ui::TDBGrid(&form, "DBGrid1");
    grade->setDataSource(&fonte);
    FormColumn(form).addWidget(grade);
    form.show();
    ui::activateWindow(&form);
    form.setActiveControl(grade);
    grade->setSelectedIndex(2);

    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(grade->SelectedIndex(), 0);
    EXPECT_EQ(form.ActiveControl(), grade);
}

// ---- Exit commands ----

struct ExitCase {
    const char* name;
    std::function<ui::TForm*()> create;
    bool escape;
};

class ExitCommand : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCommand, ClosesTheFormOnce)
{
    test::ScriptedInteraction script;
    std::unique_ptr<ui::TForm> form(GetParam().create());
    int closes = 0;
    form->OnClose = [&](QObject*, ui::TCloseAction&) { ++closes; };
    auto* edit = new ui::TEdit(form.get(), "Edit1");
    FormColumn(*form).addWidget(edit);
    form->show();
    ui::activateWindow(form.get());
    form->setActiveControl(edit);
    FormDriver driver(*form);
    if (GetParam().escape)
        driver.pressKey(Qt::Key_Escape);
    else
        driver.click("B_Sair");
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Bases, ExitCommand,
    ::testing::Values(ExitCase{"Single5Button", [] { return new TF_Single_Form5; }, false},
                      ExitCase{"Single5Escape", [] { return new TF_Single_Form5; }, true},
                      ExitCase{"SingleButton", [] { return new TF_Single_Form; }, false},
                      ExitCase{"SingleEscape", [] { return new TF_Single_Form; }, true},
                      ExitCase{"ConsultButton", [] { return new TF_Consult_Form; }, false}),
    zorva::test::CaseName());

TEST(Forms, TheLocateButtonRunsThePendingExitCheckBeforeTheSearch)
{
    test::ScriptedInteraction script;
    TF_Consult_Form5 form;
    auto* edit = new ui::TEdit(&form, "Edit1");
    FormColumn(form).addWidget(edit);
    bool recusa = true;
    int saidas = 0;
    edit->OnExit = [&](QObject*) {
        ++saidas;
        if (recusa)
            throw ui::Abort();
    };
    int buscas = 0;
    form.B_Localiza->OnClick = [&](QObject* sender) {
        form.B_LocalizaClick(sender);
        ++buscas;
    };
    form.show();
    ui::activateWindow(&form);
    form.setActiveControl(edit);
    FormDriver driver(form);

    driver.click("B_Localiza");
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(buscas, 0);
    EXPECT_EQ(form.ActiveControl(), edit);

    recusa = false;
    driver.click("B_Localiza");
    EXPECT_EQ(saidas, 2);
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(form.ActiveControl(), nullptr);
}

// ---- OK/cancel dialogs ----

TEST(Forms, Filter5EndsOnlyOnceTheExitCheckOfTheEditedFieldPasses)
{
    test::ScriptedInteraction script;
    TFilter5 dialog;
    auto* edit = new ui::TEdit(&dialog, "Edit1");
    FormColumn(dialog).addWidget(edit);
    edit->OnExit = [edit](QObject*) {
        if (edit->text() == "errado")
            throw ui::Abort();
    };
    script.onModal("Filter5", [&](FormDriver& f) {
        f.type("Edit1", "errado");
        f.click("SpeedButton2");
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(dialog.ModalResult(), ui::mrNone);
        edit->clear();
        f.type("Edit1", "certo");
        f.click("SpeedButton2");
    });
    EXPECT_EQ(dialog.ShowModal(), ui::mrOk);

    script.onModal("Filter5", [](FormDriver& f) { f.click("SpeedButton1"); });
    EXPECT_EQ(dialog.ShowModal(), ui::mrCancel);
}

TEST(Forms, FilterButtonsEndWithCancelUnlessTheDescendantSetAResult)
{
    test::ScriptedInteraction script;
    TFilter dialog;
    dialog.B_OK->OnClick = [&](QObject* sender) {
        dialog.setModalResult(ui::mrOk);
        dialog.B_OKClick(sender);
    };
    script.onModal("Filter", [](FormDriver& f) { f.click("B_OK"); });
    EXPECT_EQ(dialog.ShowModal(), ui::mrOk);
    script.onModal("Filter", [](FormDriver& f) { f.click("B_Cancela"); });
    EXPECT_EQ(dialog.ShowModal(), ui::mrCancel);
}

// ---- Title-click sort ----

class TitleSort : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::CriaTabelaItens(db);
        db.insert("ZORVA.TESTE_ITEM", {{"ID", 1}, {"NOME", "pera"}});
        db.insert("ZORVA.TESTE_ITEM", {{"ID", 2}, {"NOME", "banana"}});
        db.insert("ZORVA.TESTE_ITEM", {{"ID", 3}, {"NOME", "uva"}});
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    test::ConsultaItens itens;
};

const QString kSelect = "SELECT * FROM (SELECT ID, NOME FROM ZORVA.TESTE_ITEM)";
const QString kWhere = "/* Clausula WHERE */";
const QString kOrder = "/* Clausula ORDER BY */";

TEST_F(TitleSort, TheOrderTailIsReplacedAndTheWhereMarkerWrittenAsTheRuleSays)
{
    struct Caso {
        const char* nome;
        QStringList antes;
        WhereMarkerRule regra;
        QString direcao;
        QStringList depois;
    };
    const Caso casos[] = {
        {"tail replaced", {kSelect, kWhere, kOrder, "ORDER BY ID"}, WhereMarkerRule::WithoutOrderByMarker, {},
         {kSelect, kWhere, kOrder, "ORDER BY \"NOME\""}},
        {"no markers", {kSelect}, WhereMarkerRule::WithoutOrderByMarker, {},
         {kSelect, kWhere, kOrder, "ORDER BY \"NOME\""}},
        {"marker on the first line counts as absent", {kSelect + " " + kOrder},
         WhereMarkerRule::WithoutOrderByMarker, {}, {kSelect + " " + kOrder, kWhere, kOrder, "ORDER BY \"NOME\""}},
        {"consult: order marker without where marker", {kSelect, kOrder, "ORDER BY ID"},
         WhereMarkerRule::WithoutOrderByMarker, {}, {kSelect, kOrder, "ORDER BY \"NOME\""}},
        {"browse: order marker without where marker", {kSelect, kOrder, "ORDER BY ID"},
         WhereMarkerRule::WithoutWhereMarker, {}, {kSelect, kWhere, kOrder, "ORDER BY \"NOME\""}},
        {"browse: where marker kept", {kSelect, kWhere, "WHERE ID > 0", kOrder, "ORDER BY ID"},
         WhereMarkerRule::WithoutWhereMarker, "DESC", {kSelect, kWhere, "WHERE ID > 0", kOrder, "ORDER BY \"NOME\" DESC"}},
    };
    for (const Caso& caso : casos) {
        itens.query.SQL.SetLines(caso.antes);
        SortQueryByColumn(itens.query, "NOME", caso.regra, caso.direcao);
        EXPECT_EQ(itens.query.SQL.Lines(), caso.depois) << caso.nome;
        ASSERT_TRUE(itens.query.Active()) << caso.nome;
        const QStringList esperado = caso.direcao == "DESC" ? QStringList{"uva", "pera", "banana"}
                                                            : QStringList{"banana", "pera", "uva"};
        EXPECT_EQ(test::Coluna(itens.query, "NOME"), esperado) << caso.nome;
    }
}

TEST_F(TitleSort, TwoClicksOnAConsultGridLeaveOneMarkerPairAndOneOrderLine)
{
    TF_Consult_Form5 form;
    auto* grade = new ui::TDBGrid(&form, "DBGrid1");
    grade->setDataSource(&itens.source);
    grade->OnTitleClick = [&](ui::TColumn& coluna) { form.CliqueTitulo(coluna); };
    FormColumn(form).addWidget(grade);
    itens.query.SQL.SetLines({kSelect});
    itens.query.Open();

    emit grade->horizontalHeader()->sectionClicked(1);
    emit grade->horizontalHeader()->sectionClicked(0);

    EXPECT_EQ(itens.query.SQL.Lines(), QStringList({kSelect, kWhere, kOrder, "ORDER BY \"ID\""}));
    EXPECT_EQ(test::Coluna(itens.query, "NOME"), QStringList({"pera", "banana", "uva"}));
    EXPECT_EQ(script.waitCursorDepth(), 0);
}

TEST_F(TitleSort, AFailingOpenRestoresTheCursorAndLeavesTheQueryClosedWithTheNewText)
{
    const QString semTabela = "SELECT * FROM ZORVA.TESTE_SEM_TABELA";
    itens.query.SQL.SetLines({semTabela, kWhere, kOrder, "ORDER BY ID"});
    TF_Consult_Form5 form;
    auto* grade = new ui::TDBGrid(&form, "DBGrid1");
    grade->setDataSource(&itens.source);
    ui::TColumn& coluna = grade->AddColumn("NOME\"2");

    EXPECT_ANY_THROW(form.CliqueTitulo(coluna));
    EXPECT_FALSE(itens.query.Active());
    EXPECT_EQ(itens.query.SQL.Lines(), QStringList({semTabela, kWhere, kOrder, "ORDER BY \"NOME\"\"2\""}));
    EXPECT_EQ(script.waitCursorDepth(), 0);
}

} // namespace
} // namespace zorva
