// The older browse base over a list of the tests' own: rights on the tool bar, the free-text
// filter dialog (its fragments, the order page, the read-only rule, the hidden run), the
// toggling title sort, the plain sort of other screens' grids, and the row refresh.
#include "test_filtro_tabela.h"
#include "test_forms_telas.h"
#include "test_listagem_fixture.h"

#include "dbside/routines/StandIns.h"
#include "shell/C_EntryGrid2.h"
#include "shell/C_FiltroGlobal.h"
#include "shell/U_Listagem.h"
#include "shell/U_Listagem5.h"
#include "shell/U_Preview.h"

#include <QHeaderView>
#include <gtest/gtest.h>

namespace zorva {
namespace {

using test::FormDriver;

// The tests' own list: its query (no markers, an order of its own), a grid and an edit.
class TF_TesteLista2 : public TF_EntryGrid2 {
public:
    // Sets up the chain query, data source, grid and then hands query and grid to the base, which
    // does the filtering, sorting and printing through them. The query is not opened here, so the
    // table need not exist until the list is shown.
    TF_TesteLista2() : TF_EntryGrid2(nullptr, QStringLiteral("F_TesteLista2"))
    {
        setCaption("Itens");
        Q_Itens = new db::Dataset(this);
        Q_Itens->SetDatabaseName("Data_Base");
        Q_Itens->SQL.SetText("SELECT ID, NOME, DATA, VALOR FROM ZORVA.TESTE_FILTRO ORDER BY ID");
        DS_Itens = new db::DataSource(this);
        DS_Itens->SetDataSet(Q_Itens);
        DBGrid1 = new ui::TDBGrid(this, "DBGrid1");
        DBGrid1->setDataSource(DS_Itens);
        DBGrid1->setReadOnly(true);
        // Leads a click on a grid title to the base's sort, which is how the tests that emit the
        // header signal reach it.
        DBGrid1->OnTitleClick = [this](ui::TColumn& column) { OnCliqueTitulo(column); };
        // Gives the Enter key a control to move on to from the grid.
        edtBusca = new ui::TEdit(this, "edtBusca");
        FormColumn(*this).addWidget(DBGrid1);
        FormColumn(*this).addWidget(edtBusca);
        MainTable = Q_Itens;
        Grid = DBGrid1;
    }

    db::Dataset* Q_Itens;
    db::DataSource* DS_Itens;
    ui::TDBGrid* DBGrid1;
    ui::TEdit* edtBusca;
};

// The match is exact, so "NOME" does not find an entry "NOME desc". A failed ASSERT leaves only
// this function: the calling handler goes on with its next step, with nothing newly selected.
void seleciona(ui::TListBox& lista, const QString& item)
{
    const QList<QListWidgetItem*> achados = lista.findItems(item, Qt::MatchExactly);
    ASSERT_EQ(achados.size(), 1) << item.toStdString();
    lista.setCurrentItem(achados.first());
}

// The list is a plain member, constructed before SetUp() creates the table and shown right after
// it. Being declared last, it is also destroyed before the database and the script.
class OlderBrowse : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::CriaTabelaFiltro(db);
        tela.Show();
    }

    // The IDs as text in dataset order, so comparing them checks the filter and the sort together.
    QStringList ids() { return test::Coluna(*tela.MainTable, "ID"); }

    // Opens the filter dialog and lets `age` act on it; `roteiro` scripts the prompts it raises.
    void filtra(std::function<void(FormDriver&)> age, const std::function<void()>& roteiro = {})
    {
        // Both the dialog's steps and the answers to its prompts must be queued before the click,
        // which does not return until the dialog has closed.
        script.onModal("F_FiltroGlobal", std::move(age));
        if (roteiro)
            roteiro();
        FormDriver(tela).click("B_Filtro");
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    TF_TesteLista2 tela;
};

TEST(OlderBrowseRights, RightsDecideTheToolBar)
{
    struct Caso {
        const char* proibido;
        bool novo;
        const char* altera;
        bool exclui;
    };
    // Denying insert or delete disables the command, but denying update only changes the caption
    // to "&Visualiza", since the row can still be opened for viewing.
    const Caso casos[] = {
        {nullptr, true, "&Altera", true},
        {dbside::kSessionNoInsert, false, "&Altera", true},
        {dbside::kSessionNoUpdate, true, "&Visualiza", true},
        {dbside::kSessionNoDelete, true, "&Altera", false},
    };
    for (const Caso& caso : casos) {
        test::ScriptedInteraction script;
        test::TestDatabase db;
        test::CriaTabelaFiltro(db);
        if (caso.proibido)
            db.connection().setSessionValue(caso.proibido, 1);
        TF_TesteLista2 tela;
        tela.Show();
        const std::string nome = caso.proibido ? caso.proibido : "all rights";
        EXPECT_EQ(tela.B_Novo->isEnabled(), caso.novo) << nome;
        EXPECT_EQ(tela.Novo1->isEnabled(), caso.novo) << nome;
        EXPECT_EQ(tela.B_Altera->text(), caso.altera) << nome;
        EXPECT_EQ(tela.B_Exclui->isEnabled(), caso.exclui) << nome;
        EXPECT_EQ(tela.Exclui1->isEnabled(), caso.exclui) << nome;
        // The print button is expected to be disabled in each case, even with rows and a grid. The
        // print test further down therefore calls the handler itself.
        EXPECT_FALSE(tela.B_Print->isEnabled()) << nome;
        EXPECT_TRUE(tela.MainTable->Active()) << nome;
        // Showing the list must leave its query as written. The final line break comes from
        // reading the line list back as one text.
        EXPECT_EQ(tela.GetSQLPrincipal(), "SELECT ID, NOME, DATA, VALOR FROM ZORVA.TESTE_FILTRO ORDER BY ID\n");
    }
}

TEST_F(OlderBrowse, TheCriterionAndTheOrderAreAppliedAndRemembered)
{
    filtra([](FormDriver& f) {
        f.find<ui::TMemo>("MemoWhere").setText("\"VALOR\" >= 20");
        f.find<ui::TPageControl>("PageControl1").setActivePageIndex(1);
        seleciona(f.find<ui::TListBox>("ListFieldOrder"), "NOME");
        // The box is ticked before the field is added, because the direction becomes part of the
        // added entry, "NOME desc".
        f.click("ckDesc");
        f.click("B_adiciona");
        f.click("B_OK");
    });
    // Rows 2 (maçã) and 3 (uva) pass the criterion. The list's own order by ID would give 2, 3, so
    // 3, 2 shows that the descending name order took over.
    EXPECT_EQ(ids(), QStringList({"3", "2"}));
    EXPECT_EQ(tela.GetCriterioFiltro(), "\"VALOR\" >= 20");
    // The remembered form quotes the whole entry, direction included, while the statement quotes
    // only the column. The two texts cannot be swapped for one another.
    EXPECT_EQ(tela.ULTIMO_ORDER_BY_Filtro, "\"NOME desc\"");
    EXPECT_TRUE(tela.MainTable->SQL.Text().contains("order by \"NOME\" desc"));

    // the next command starts from what was remembered; cancelling keeps the list
    QString memo;
    QStringList escolhidas;
    QStringList livres;
    filtra([&](FormDriver& f) {
        memo = f.find<ui::TMemo>("MemoWhere").Text();
        escolhidas = f.find<ui::TListBox>("ListFieldOrderSelect").Items();
        livres = f.find<ui::TListBox>("ListFieldOrder").Items();
        f.click("B_Cancela");
    });
    EXPECT_EQ(memo, "\"VALOR\" >= 20");
    EXPECT_EQ(escolhidas, QStringList({"NOME desc"}));
    // The chosen field is gone from the free ones, and the rest are in alphabetical order rather
    // than in the order of the query.
    EXPECT_EQ(livres, QStringList({"DATA", "ID", "VALOR"}));
    EXPECT_EQ(ids(), QStringList({"3", "2"}));
}

TEST_F(OlderBrowse, OkWithoutChangesDoesNotOpenTheListAgain)
{
    int aberturas = 0;
    // Hooked in after SetUp() has shown the list, so the opening done by Show() is not counted.
    db::Dataset::Chain(tela.MainTable->AfterOpen, [&](db::Dataset&) { ++aberturas; });
    const auto confirma = [](FormDriver& f) { f.click("B_OK"); };
    filtra(confirma);
    // The first OK opens the list once even with an empty criterion. The second finds nothing
    // changed and leaves the count at 1, and the new criterion below brings it to 2.
    EXPECT_EQ(aberturas, 1);
    filtra(confirma);
    EXPECT_EQ(aberturas, 1);
    filtra([](FormDriver& f) {
        f.find<ui::TMemo>("MemoWhere").setText("\"ID\" = 2");
        f.click("B_OK");
    });
    EXPECT_EQ(aberturas, 2);
    EXPECT_EQ(ids(), QStringList({"2"}));
}

TEST_F(OlderBrowse, OperatorButtonsAppendFragments)
{
    struct Caso {
        const char* coluna; // nullptr: none selected
        const char* botao;
        // Answers to the input prompts in the order they are asked. BETWEEN asks twice, the
        // bracket and OR buttons not at all.
        QStringList respostas;
        QString mensagem;   // the box shown instead of a fragment
        QString fragmento;
        QStringList ids;    // rows after OK; empty: cancelled
    };
    // Text is quoted with inner quotes doubled (O'Neil becomes 'O''Neil'), numbers stay bare and
    // dates go through TO_DATE. The contains search trims its answer, so " er " becomes '%er%' and
    // finds only pera. An impossible date such as 31/02/2024 brings a message and no fragment, an
    // empty answer neither. With no column selected, SpeedButton3 still takes its answer before it
    // complains, while SpeedButton12 and SpeedButton11 complain at once.
    const Caso casos[] = {
        {"NOME", "SpeedButton3", {"O'Neil"}, {}, " \"NOME\" = 'O''Neil'", {"4"}},
        {"DATA", "SpeedButton15", {"10/03/2024"}, {}, " \"DATA\" >= TO_DATE('10/03/2024', 'DD-MM-YYYY')", {"2", "4"}},
        {"ID", "SpeedButton14", {"3"}, {}, " \"ID\" < 3", {"1", "2"}},
        {"NOME", "SpeedButton11", {" er "}, {}, " \"NOME\" like '%er%'", {"1"}},
        {"NOME", "SpeedButton7", {"u"}, {}, " \"NOME\" like 'u%'", {"3"}},
        {"NOME", "SpeedButton10", {"il"}, {}, " \"NOME\" like '%il'", {"4"}},
        {"ID", "SpeedButton12", {"2", "3"}, {}, " \"ID\" BETWEEN 2 AND 3", {"2", "3"}},
        {"DATA", "SpeedButton6", {"31/02/2024"}, "Data Inválida!\n\rEstilo válido : DD/MM/AAAA", "", {}},
        {"ID", "SpeedButton16", {""}, {}, "", {}},
        {nullptr, "SpeedButton3", {"x"}, "Selecione um campo disponível!", "", {}},
        {nullptr, "SpeedButton12", {}, "Selecione um campo disponível!", "", {}},
        {nullptr, "SpeedButton11", {}, "Nenhum campo foi selecionado !", "", {}},
        {nullptr, "SpeedButton4", {}, {}, " ( ", {}},
        {nullptr, "SpeedButton8", {}, {}, " OR ", {}},
    };
    for (const Caso& caso : casos) {
        QString memo;
        filtra(
            [&](FormDriver& f) {
                if (caso.coluna)
                    seleciona(f.find<ui::TListBox>("ListFieldWhere"), caso.coluna);
                f.click(caso.botao);
                memo = f.find<ui::TMemo>("MemoWhere").Text();
                // Cases without expected rows are cancelled, since what the memo then holds, such
                // as a lone bracket, is not a criterion to run.
                f.click(caso.ids.isEmpty() ? "B_Cancela" : "B_OK");
            },
            [&] {
                for (const QString& resposta : caso.respostas)
                    script.answerInput(resposta);
                if (!caso.mensagem.isEmpty())
                    script.acknowledge(caso.mensagem);
            });
        EXPECT_EQ(memo, caso.fragmento) << caso.botao;
        if (!caso.ids.isEmpty()) {
            EXPECT_EQ(ids(), caso.ids) << caso.botao;
        }
        // Shows that each queued answer was asked for and each queued message appeared.
        EXPECT_TRUE(script.scriptDone()) << caso.botao;
        // Otherwise the next dialog would open with this criterion in its memo, and the new
        // fragment would no longer be the whole text.
        tela.ULTIMO_CRITERIO_Filtro.clear();
    }
}

TEST_F(OlderBrowse, ACriterionThatWouldWriteOrIsMalformedIsRefusedAndTheDialogStaysOpen)
{
    // The first text closes a bracket, adds a DELETE and opens another bracket, so it would still
    // balance when placed inside a pair. The second lacks the value after the equals sign.
    const QString criterios[] = {
        "1 = 1); DELETE FROM ZORVA.TESTE_FILTRO; SELECT (1",
        "\"NOME\" = ",
    };
    for (const QString& criterio : criterios) {
        bool aberto = false;
        filtra(
            [&](FormDriver& f) {
                f.find<ui::TMemo>("MemoWhere").setText(criterio);
                f.click("B_OK");
                // Read between OK and cancel: the refusal must leave the dialog open so that the
                // text can be corrected. The cancel is then needed for the filter command to
                // return.
                aberto = f.isOpen();
                f.click("B_Cancela");
            },
            [&] { script.acknowledge("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"); });
        EXPECT_TRUE(aberto) << criterio.toStdString();
        EXPECT_EQ(db.count("ZORVA.TESTE_FILTRO"), 4);
        // A refused criterion leaves the list with all its rows in the earlier order, and below it
        // is not remembered either.
        EXPECT_EQ(ids(), QStringList({"1", "2", "3", "4"}));
        EXPECT_TRUE(tela.GetCriterioFiltro().isEmpty());
    }
    // run hidden, the refusal reaches the caller
    EXPECT_ANY_THROW(tela.AplicaFiltro(criterios[0]));
    EXPECT_EQ(db.count("ZORVA.TESTE_FILTRO"), 4);
    // The hidden dialog must be gone even when the run ended in an exception.
    EXPECT_EQ(F_FiltroGlobal, nullptr);
}

TEST_F(OlderBrowse, TheHiddenRunKeepsItsConditionUnderLaterFilters)
{
    tela.AplicaFiltro("\"ID\" > 2");
    EXPECT_EQ(ids(), QStringList({"3", "4"}));
    // Kept apart from the criterion the user types, so that a later filter adds to it instead of
    // replacing it.
    EXPECT_EQ(tela.ULTIMA_CONDICAO_EXTRA, "\"ID\" > 2");

    filtra([](FormDriver& f) {
        f.find<ui::TMemo>("MemoWhere").setText("\"NOME\" like '%a'");
        f.click("B_OK");
    });
    // By itself the typed criterion would find pera (1) and uva (3), as maçã ends in another
    // letter. The condition "ID" > 2 still applies and removes row 1.
    EXPECT_EQ(ids(), QStringList({"3"}));
}

// The title sorts put their ORDER BY on the last line, so this line tells column and direction.
QString ultimaLinha(const db::Dataset& consulta)
{
    return consulta.SQL.Lines().last();
}

TEST_F(OlderBrowse, ATitleTogglesTheDirectionAndTheFilterRemembersTheColumn)
{
    QHeaderView* titulos = tela.DBGrid1->horizontalHeader();
    // texts compare by their codes: upper case first
    const QStringList nomes{"O'Neil", "maçã", "pera", "uva"};
    QStringList invertidos = nomes;
    std::reverse(invertidos.begin(), invertidos.end());
    struct Passo {
        QString linha;
        QStringList nomes;
    };
    // Three clicks on the same title: the first sorts ascending, and each later one turns the
    // direction around. The comment at the end of the line names the direction in force.
    const Passo passos[] = {
        {"ORDER BY \"NOME\" ASC /* ORDER ASC */", nomes},
        {"ORDER BY \"NOME\" DESC /* ORDER DESC */", invertidos},
        {"ORDER BY \"NOME\" ASC /* ORDER ASC */", nomes},
    };
    for (const Passo& passo : passos) {
        emit titulos->sectionClicked(1);
        EXPECT_EQ(ultimaLinha(*tela.MainTable), passo.linha);
        EXPECT_EQ(test::Coluna(*tela.MainTable, "NOME"), passo.nomes);
    }
    // wrapped once, when the text had no ORDER BY marker
    EXPECT_EQ(tela.MainTable->SQL.Text().count("SELECT * FROM ("), 1);
    EXPECT_EQ(tela.MainTable->SQL.Text().count("/* Clausula ORDER BY */"), 1);
    // Only the column is remembered here, with no direction. The third click left the list
    // ascending, so confirming the filter below gives the same order again.
    EXPECT_EQ(tela.ULTIMO_ORDER_BY_Filtro, "\"NOME\"");
    EXPECT_EQ(script.waitCursorDepth(), 0);

    QStringList escolhidas;
    filtra([&](FormDriver& f) {
        escolhidas = f.find<ui::TListBox>("ListFieldOrderSelect").Items();
        f.click("B_OK");
    });
    EXPECT_EQ(escolhidas, QStringList({"NOME"}));
    EXPECT_EQ(test::Coluna(*tela.MainTable, "NOME"), nomes);
}

TEST_F(OlderBrowse, OtherScreensGridsSortAscendingOnly)
{
    test::GradeAvulsa avulsa("SELECT ID, NOME FROM ZORVA.TESTE_FILTRO");
    db::Dataset& outra = avulsa.consulta;
    ui::TDBGrid& grade = avulsa.grade;
    outra.Open();
    // The second pass separates this sort from the toggling one: the same column stays ascending,
    // and the query must not be wrapped a second time.
    for (int clique = 0; clique < 2; ++clique) {
        OrdenaGridPorColuna(grade, grade.Columns(0));
        EXPECT_EQ(ultimaLinha(outra), "ORDER BY \"ID\"");
        EXPECT_EQ(test::Coluna(outra, "ID"), QStringList({"1", "2", "3", "4"}));
    }
    EXPECT_EQ(outra.SQL.Text().count("SELECT * FROM ("), 1);
    // Sorting a query that is not the browse screen's own must leave that screen's remembered
    // order alone.
    EXPECT_TRUE(tela.ULTIMO_ORDER_BY_Filtro.isEmpty());

    // on the browse screen's own query the column is remembered as well
    OrdenaGridPorColuna(*tela.DBGrid1, tela.DBGrid1->Columns(1));
    EXPECT_EQ(tela.ULTIMO_ORDER_BY_Filtro, "\"NOME\"");
}

TEST_F(OlderBrowse, ATitleClickThatCannotOpenRestoresTheCursorAndPropagates)
{
    // the statement's own terminator does not survive the wrapping as an inline view
    tela.MainTable->SQL.SetText("SELECT ID, NOME, DATA, VALOR FROM ZORVA.TESTE_FILTRO;");
    // The text opens as it stands, so the failure expected next comes from the statement the title
    // click builds around it.
    tela.MainTable->Open();
    EXPECT_ANY_THROW(tela.OnCliqueTitulo(tela.DBGrid1->Columns(1)));
    // The exception passes through the sort, and the wait cursor must be taken back on that path
    // too.
    EXPECT_EQ(script.waitCursorDepth(), 0);
}

TEST_F(OlderBrowse, TheRowRefreshReadsTheRowAgainWithoutWriting)
{
    tela.MainTable->Locate("ID", 2);
    // Changes the row directly in the database, so the open dataset still holds the old values
    // until the refresh.
    db.exec("UPDATE ZORVA.TESTE_FILTRO SET NOME = 'maçã verde', VALOR = 21 WHERE ID = 2");
    // The row is read again by its key field, here ID = 2, and the current position must not move.
    tela.AtualizaValueFields("ID");
    EXPECT_EQ(tela.MainTable->FieldByName("NOME").AsString(), "maçã verde");
    EXPECT_DOUBLE_EQ(tela.MainTable->FieldByName("VALOR").AsFloat(), 21);
    EXPECT_EQ(tela.MainTable->FieldByName("ID").AsInteger(), 2);
    // The new values must not count as edits of the dataset, or a later apply would write them
    // back.
    EXPECT_FALSE(tela.MainTable->UpdatesPending());
    EXPECT_EQ(test::Coluna(*tela.MainTable, "NOME"), QStringList({"pera", "maçã verde", "uva", "O'Neil"}));
}

TEST_F(OlderBrowse, ThePrintCommandListsTheGridInTheOlderReport)
{
    QStringList pagina;
    bool relatorioAntigo = false;
    script.onModal("F_Preview", [&](FormDriver& f) {
        // Checked while the preview is open, since the report form is released before the command
        // returns. One pointer set and the other null tells which of the two reports was used.
        relatorioAntigo = F_Listagem != nullptr && F_Listagem5 == nullptr;
        pagina = test::textosPagina(F_Preview->ppViewer1->Document(), 0);
        f.click("B_Sair");
    });
    // Called directly because the button itself is disabled on this list.
    tela.B_PrintClick(tela.B_Print);
    EXPECT_TRUE(relatorioAntigo);
    EXPECT_TRUE(pagina.contains("Listagem Itens"));
    EXPECT_TRUE(pagina.contains("maçã"));
    EXPECT_EQ(F_Listagem, nullptr);
}

TEST_F(OlderBrowse, EnterMovesOnFromTheGrid)
{
    FormDriver driver(tela);
    // Without the focus on the grid the key press would prove nothing, so the test stops here if
    // it cannot be set.
    ASSERT_TRUE(driver.focus("DBGrid1"));
    driver.pressKey(Qt::Key_Return);
    EXPECT_EQ(tela.ActiveControl(), tela.edtBusca);
}

} // namespace
} // namespace zorva
