// The browse base: rights and command states, the remembered filter criteria, the print
// command, both title-click sorts, translations, and a browse-and-edit round trip through the
// tests' own list and editor.
#include "test_forms_telas.h"

#include "shell/C_FiltroGlobal2.h"
#include "shell/U_Listagem5.h"
#include "dbside/routines/StandIns.h"
#include "platform/ui/Language.h"

#include <QHeaderView>
#include <gtest/gtest.h>

namespace zorva {
namespace {

using test::FormDriver;

// The list is the last member, so it is destroyed first, while the database and the script it
// works with still exist. Keep that order when adding members.
class EntryGrid : public ::testing::Test {
protected:
    void SetUp() override { test::CriaTabelaItens(db); }

    // Rows go straight into the table rather than through the list, so the tests that need them
    // call this before mostra().
    void itens(std::initializer_list<std::pair<int, const char*>> linhas)
    {
        for (const auto& [id, nome] : linhas)
            db.insert("ZORVA.TESTE_ITEM", {{"ID", id}, {"NOME", nome}});
    }

    void proibe(const char* direito) { db.connection().setSessionValue(direito, 1); }

    // Creates and shows the list, as its caller does.
    test::TF_TesteLista& mostra()
    {
        // Assigning drops a list left from an earlier call, but only after the new one has been
        // constructed, so the two exist together for a moment.
        lista = std::make_unique<test::TF_TesteLista>();
        lista->Show();
        return *lista;
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    std::unique_ptr<test::TF_TesteLista> lista;
};

struct Estados {
    bool novo;
    bool altera;
    bool exclui;
    bool imprime;
};

// A button and its menu item are held to the same flag, so a command whose two entry points
// disagree fails here. EXPECT rather than ASSERT lets one run report each mismatch, and `caso`
// names the table row it came from.
void confere(const test::TF_TesteLista& lista, const Estados& esperado, const std::string& caso)
{
    const std::tuple<const QWidget*, const ui::TMenuItem*, bool, const char*> comandos[] = {
        {lista.B_Novo, lista.Novo1, esperado.novo, "novo"},
        {lista.B_Altera, lista.Altera1, esperado.altera, "altera"},
        {lista.B_Exclui, lista.Exclui1, esperado.exclui, "exclui"},
        {lista.B_Print, lista.Imprime1, esperado.imprime, "imprime"},
    };
    for (const auto& [botao, item, habilitado, nome] : comandos) {
        EXPECT_EQ(botao->isEnabled(), habilitado) << caso << ": " << nome;
        EXPECT_EQ(item->isEnabled(), habilitado) << caso << ": menu " << nome;
    }
}

TEST(EntryGridRights, RightsAndRowsDecideTheCommands)
{
    struct Caso {
        const char* nome;
        const char* proibido;
        bool comLinhas;
        Estados esperado;
    };
    // Rights and rows combine: an empty list alone still allows "novo", while altering, deleting
    // and printing need a row. In the last case the missing right takes "novo" away as well, so
    // nothing is left enabled.
    const Caso casos[] = {
        {"all rights", nullptr, true, {true, true, true, true}},
        {"no insert", dbside::kSessionNoInsert, true, {false, true, true, true}},
        // the editor opens read-only instead
        {"no update", dbside::kSessionNoUpdate, true, {true, true, true, true}},
        {"no delete", dbside::kSessionNoDelete, true, {true, true, false, true}},
        {"empty list", nullptr, false, {true, false, false, false}},
        {"empty list, no insert", dbside::kSessionNoInsert, false, {false, false, false, false}},
    };
    for (const Caso& caso : casos) {
        // Script, database and list are built anew for each case, because a right denied through a
        // session value would otherwise carry over into the next one.
        test::ScriptedInteraction script;
        test::TestDatabase base;
        test::CriaTabelaItens(base);
        if (caso.comLinhas)
            base.insert("ZORVA.TESTE_ITEM", {{"ID", 1}, {"NOME", "pera"}});
        // The denial has to be in place before Show(), which is where the list asks for its
        // rights.
        if (caso.proibido)
            base.connection().setSessionValue(caso.proibido, 1);
        test::TF_TesteLista tela;
        tela.Show();
        confere(tela, caso.esperado, caso.nome);
    }
}

TEST_F(EntryGrid, TheFirstRowPostedEnablesTheRowCommandsAndAHiddenButtonKeepsItsState)
{
    // Built by hand instead of through mostra(), because the print button has to be hidden before
    // the list is shown.
    lista = std::make_unique<test::TF_TesteLista>();
    lista->B_Print->hide();
    lista->Show();
    EXPECT_FALSE(lista->B_Altera->isEnabled());
    // With no rows a visible print button would be disabled, as the "empty list" case above
    // expects. The hidden one is passed over, and its menu item stays enabled with it.
    EXPECT_TRUE(lista->B_Print->isEnabled());
    EXPECT_TRUE(lista->Imprime1->isEnabled());

    // Nothing tells the list to refresh: the commands must follow the dataset by themselves when
    // it goes from no rows to one, and back again after the Delete below.
    lista->MainTable->AppendRecord({1, "pera"});
    EXPECT_TRUE(lista->B_Altera->isEnabled());
    EXPECT_TRUE(lista->Exclui1->isEnabled());

    lista->MainTable->Delete();
    EXPECT_FALSE(lista->B_Altera->isEnabled());
    EXPECT_FALSE(lista->Exclui1->isEnabled());
}

TEST_F(EntryGrid, AFailingRightsQueryStopsTheShow)
{
    // The list is constructed outside the expectation, so the error has to come from Show(). The
    // closed table afterwards shows that the rights are read before the query is opened.
    db.replaceRoutine("ZORVA.PKG_ZORVA.GET_NO_DELETE",
                      [](db::Connection&, db::RoutineArgs&) -> QVariant { throw db::DbError("ORA-06550"); });
    test::TF_TesteLista tela;
    EXPECT_ANY_THROW(tela.Show());
    EXPECT_FALSE(tela.MainTable->Active());
}

// ---- Title clicks ----

int linhasCom(const db::SqlText& sql, const QString& texto)
{
    // Counts lines, not occurrences: a line holding the text twice still counts once.
    return int(std::count_if(sql.Lines().begin(), sql.Lines().end(),
                             [&](const QString& linha) { return linha.contains(texto); }));
}

TEST_F(EntryGrid, TwoTitleClicksLeaveOneWhereMarkerOneOrderMarkerAndOneOrderLine)
{
    itens({{1, "pera"}, {2, "banana"}, {3, "uva"}});
    mostra();
    // This text has neither marker, so the ones counted below were added by the title clicks. The
    // second click must reuse what the first one added instead of stacking another set.
    lista->MainTable->SQL.SetLines({"SELECT * FROM (SELECT ID, NOME FROM ZORVA.TESTE_ITEM)"});
    lista->MainTable->Open();
    emit lista->DBGrid1->horizontalHeader()->sectionClicked(0);
    emit lista->DBGrid1->horizontalHeader()->sectionClicked(1);

    const db::SqlText& sql = lista->MainTable->SQL;
    EXPECT_EQ(linhasCom(sql, "/* Clausula WHERE */"), 1);
    EXPECT_EQ(linhasCom(sql, "/* Clausula ORDER BY */"), 1);
    // The closing quote in the searched text matters: the marker line also contains ORDER BY, but
    // no quoted column after it, so only real order lines are counted.
    EXPECT_EQ(linhasCom(sql, "ORDER BY \""), 1);
    EXPECT_EQ(sql.Lines().last(), "ORDER BY \"NOME\"");
    // Ordering by ID would give pera, banana, uva, so this result can only come from the second
    // click.
    EXPECT_EQ(test::Coluna(*lista->MainTable, "NOME"), QStringList({"banana", "pera", "uva"}));
}

TEST_F(EntryGrid, TheComponentPackGridAlternatesTheDirectionPerColumn)
{
    itens({{1, "pera"}, {2, "banana"}, {3, "uva"}});
    mostra();
    auto* grade = new ui::TcxGrid(lista.get(), "cxGrid1");
    grade->setDataSource(lista->DS_MainTable);
    // Calls the handler directly and returns the last SQL line together with the names in dataset
    // order, so that each check covers both the text and the rows it produced.
    const auto clica = [&](int coluna) {
        lista->CliqueTituloCxGrid(*grade, grade->Columns(coluna));
        return std::make_pair(lista->MainTable->SQL.Lines().last(), test::Coluna(*lista->MainTable, "NOME"));
    };
    const QStringList crescente{"banana", "pera", "uva"};
    const QStringList decrescente{"uva", "pera", "banana"};
    EXPECT_EQ(clica(1), std::make_pair(QString("ORDER BY \"NOME\" ASC"), crescente));
    EXPECT_EQ(clica(1), std::make_pair(QString("ORDER BY \"NOME\" DESC"), decrescente));
    EXPECT_EQ(clica(1), std::make_pair(QString("ORDER BY \"NOME\" ASC"), crescente));
    // another column starts ascending again
    EXPECT_EQ(clica(0).first, "ORDER BY \"ID\" ASC");
    // Four clicks have been made by now and the marker is still there once.
    EXPECT_EQ(linhasCom(lista->MainTable->SQL, "/* Clausula ORDER BY */"), 1);
    // Depth zero means that each wait cursor set during the clicks was also taken back.
    EXPECT_EQ(script.waitCursorDepth(), 0);
}

// ---- Filter command ----

TEST_F(EntryGrid, TheFilterCriteriaAreRememberedUntilTheScreenCloses)
{
    itens({{1, "pera"}, {2, "banana"}, {3, "uva"}});
    mostra();
    // The dialog's steps are queued before the click, since the click returns only once the modal
    // dialog has closed. Of the three names only "banana" contains "an".
    script.onModal("F_FiltroGlobal2", [](FormDriver& f) {
        f.click("nbInsert");
        f.choose("DBComboBox1", "NOME");
        f.choose("DBComboBox2", "CONTENDO");
        f.type("DBEdit1", "an");
        f.click("B_OK");
    });
    FormDriver tela(*lista);
    tela.click("B_Filtro");
    EXPECT_EQ(test::Coluna(*lista->MainTable, "NOME"), QStringList({"banana"}));
    EXPECT_EQ(test::Coluna(*lista->Q_Criterio_Filtro2, "CAMPO"), QStringList({"NOME"}));

    // the next command starts from the remembered row; cancelling keeps it and the list
    int linhasNoDialogo = -1;
    // The counter starts at -1, so the check for one row fails if this handler never runs.
    script.onModal("F_FiltroGlobal2", [&](FormDriver& f) {
        linhasNoDialogo = f.find<TF_FiltroGlobal2>("F_FiltroGlobal2").Q_Criterio->RecordCount();
        // Adds a second row on purpose: the count must be back at 1 after the cancel, which shows
        // that the dialog's edits are undone.
        f.click("nbInsert");
        f.click("B_Cancela");
    });
    tela.click("Filtro1");
    EXPECT_EQ(linhasNoDialogo, 1);
    EXPECT_EQ(lista->Q_Criterio_Filtro2->RecordCount(), 1);
    EXPECT_EQ(test::Coluna(*lista->MainTable, "NOME"), QStringList({"banana"}));
    // The dialog must not stay behind as a child of the list after either command.
    EXPECT_EQ(lista->findChildren<TF_FiltroGlobal2*>().size(), 0);

    // The same list object is closed and shown again, so the criteria are cleared by the closing
    // or the showing and not by destroying the list.
    lista->Close();
    lista->Show();
    EXPECT_EQ(lista->Q_Criterio_Filtro2->RecordCount(), 0);
}

// ---- Print ----

TEST_F(EntryGrid, ThePrintCommandListsTheGridUnderTheTranslatedTitle)
{
    itens({{1, "pera"}});
    mostra();
    struct Caso {
        int idioma;
        const char* titulo;
    };
    test::Idioma idioma(ui::lgPortuguese);
    for (const Caso& caso : {Caso{ui::lgPortuguese, "Listagem Itens"}, Caso{ui::lgEnglish, "ReportItens"}}) {
        idioma.muda(caso.idioma);
        QString titulo;
        script.onModal("F_Preview", [&](FormDriver& f) {
            // The title is copied while the preview is open, because the report form no longer
            // exists once the command returns.
            titulo = F_Listagem5->QRLabel1->text;
            f.close();
        });
        FormDriver(*lista).click("B_Print");
        EXPECT_EQ(titulo, caso.titulo);
    }
    EXPECT_EQ(F_Listagem5, nullptr);

    // without a grid to list the command does nothing (no preview is expected by the script)
    lista->Grid = nullptr;
    lista->B_PrintClick(lista->B_Print);
}

TEST_F(EntryGrid, CaptionsFollowTheActiveLanguageWithPortugueseForEmptyEntries)
{
    struct Caso {
        int idioma;
        const char* novo;
        const char* localiza;
        const char* sair;
    };
    // Portuguese comes last, so the captions must also find their way back from another language.
    const Caso casos[] = {{ui::lgSpanish, "&Nuevo", "En&contra", "&Salir"},
                          {ui::lgEnglish, "&New", "&Find", "E&xit"},
                          {ui::lgPortuguese, "&Novo", "&Localiza", "&Sair"}};
    // Constructed before the first change of language, so each change has to reach the captions of
    // a form that already exists.
    test::TF_TesteLista tela;
    test::Idioma idioma(ui::lgPortuguese);
    for (const Caso& caso : casos) {
        idioma.muda(caso.idioma);
        EXPECT_EQ(tela.B_Novo->text(), caso.novo);
        EXPECT_EQ(tela.Novo1->text(), caso.novo);
        EXPECT_EQ(tela.B_Localiza->text(), caso.localiza);
        EXPECT_EQ(tela.Sair1->text(), caso.sair);
        // These two texts are expected in Portuguese under each of the three languages, which is
        // the fallback for entries without a translation.
        EXPECT_EQ(tela.B_Pesquisa_Principal->text(), "&Pesquisa");
        EXPECT_EQ(tela.B_Novo->toolTip(), "Cria um novo registro");
    }
}

// ---- Round trip ----

TEST_F(EntryGrid, NewAlterDeleteAndSortThroughTheEditor)
{
    itens({{1, "pera"}});
    mostra();
    FormDriver tela(*lista);

    script.onModal("F_TesteItem", [](FormDriver& f) {
        f.type("edtId", "2");
        f.type("edtNome", "banana");
        f.click("B_Grava");
    });
    tela.click("B_Novo");
    EXPECT_EQ(test::NomesGravados(), QStringList({"pera", "banana"}));

    // Altering works on the current row, so the test stops here if row 1 cannot be made current.
    ASSERT_TRUE(lista->MainTable->Locate("ID", 1));
    script.onModal("F_TesteItem", [](FormDriver& f) {
        // The field holds the old name when the editor opens, and the stored name must be "uva"
        // alone.
        f.find<ui::TDBEdit>("edtNome").clear();
        f.type("edtNome", "uva");
        f.click("Grava1");
    });
    tela.click("Altera1");
    EXPECT_EQ(test::NomesGravados(), QStringList({"uva", "banana"}));

    emit lista->DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(test::Coluna(*lista->MainTable, "NOME"), QStringList({"banana", "uva"}));

    // The sort put banana first, so the delete must remove that row and leave uva.
    lista->MainTable->First();
    // The confirmation is queued before the click that raises it.
    script.answer(ui::mrYes, "Deseja excluir registro?");
    tela.click("B_Exclui");
    EXPECT_EQ(test::NomesGravados(), QStringList({"uva"}));
    EXPECT_EQ(test::Coluna(*lista->MainTable, "NOME"), QStringList({"uva"}));
    // Fails if a queued dialog or answer was never used, for instance if the delete did not ask.
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva
