// The record editors: the save and delete transactions with the commit hook, the read-only call
// and its restoration, the closing question, the consult call, the new-and-next command and the
// exit check a save runs first, on both generations where they share the protocol.
#include "test_forms_telas.h"

#include "database/FaultInjector.h"

#include "dbside/routines/StandIns.h"
#include "platform/db/DbError.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Language.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

using test::FormDriver;

// The fixture is built once for each editor generation. In the typed tests its members need this->
// because the base class depends on the type parameter.
template <class Base>
class DetailGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::CriaTabelaItens(db);
        recomeca();
        editor.liga(itens.source);
    }

    // Two items written, the caller's query open on them without pending changes.
    void recomeca()
    {
        // The rows are replaced directly in the database, behind the query's back, so it has to be
        // closed and reopened to show them. Tests with several cases call this to start each one
        // from pera and banana.
        db.exec("DELETE FROM ZORVA.TESTE_ITEM");
        db.insert("ZORVA.TESTE_ITEM", {{"ID", 1}, {"NOME", "pera"}});
        db.insert("ZORVA.TESTE_ITEM", {{"ID", 2}, {"NOME", "banana"}});
        itens.query.Close();
        itens.query.Open();
    }

    db::Dataset& query() { return itens.query; }

    // Changes a row of the caller's query without saving it, as another editor call would.
    void alteraSemGravar(int id, const char* nome)
    {
        // Locate moves the cursor, and the editor works on the current row, so the position is
        // kept and restored. Post leaves the change pending in the query; the table still holds
        // the old name.
        const db::Bookmark aqui = query().GetBookmark();
        query().Locate("ID", id);
        query().Edit();
        query().FieldByName("NOME").SetAsString(nome);
        query().Post();
        query().GotoBookmark(aqui);
    }

    // Members are destroyed in reverse order: the editor goes before the query it is linked to,
    // and the query before the database.
    test::ScriptedInteraction script;
    test::TestDatabase db;
    test::ConsultaItens itens;
    test::TesteEditor<Base> editor;
};

using Generations = ::testing::Types<TF_DetailGrid5, TF_DetailGrid2>;
TYPED_TEST_SUITE(DetailGrid, Generations);

TYPED_TEST(DetailGrid, ACommitHookThatFailsRollsTheSaveBackAndLeavesTheRecordInEdit)
{
    bool falha = true;
    QList<int> chamadas;
    this->editor.OnCommit = [&](int operacao) {
        chamadas << operacao;
        // The hook runs after the record was written but before the commit, so its exception must
        // also undo that insert: the table still counts 2 rows and no transaction stays open.
        if (falha)
            throw db::DbError("ORA-20001: falha no item");
    };
    this->script.onModal("F_TesteItem", [&](FormDriver& f) {
        f.type("edtId", "3");
        f.type("edtNome", "uva");
        this->script.acknowledge("falha no item");
        f.click("B_Grava");
        EXPECT_TRUE(f.isOpen());
        // The record was new, yet after the failed save it stands in Edit, with the typed values
        // still there for another attempt.
        EXPECT_EQ(this->query().State(), db::DatasetState::Edit);
        EXPECT_EQ(this->db.count("ZORVA.TESTE_ITEM"), 2);
        EXPECT_FALSE(this->db.connection().inTransaction());

        falha = false;
        f.click("B_Grava");
    });
    this->editor.NovoRegistro(this->query());
    // A save passes 0 to the hook, on the failed attempt and on the retry alike; a delete passes
    // 1.
    EXPECT_EQ(chamadas, QList<int>({0, 0}));
    EXPECT_EQ(test::NomesGravados(), QStringList({"pera", "banana", "uva"}));
    EXPECT_EQ(this->query().State(), db::DatasetState::Browse);
    EXPECT_FALSE(this->query().UpdatesPending());
}

TYPED_TEST(DetailGrid, ReadOnlyCallDisablesTheCommandsUntilTheNextNewRecord)
{
    auto& editor = this->editor;
    // Disabled by the form itself, not by the read-only call. It must therefore still be disabled
    // after the states are given back, while the other commands return to enabled.
    editor.btnAcao->setEnabled(false);
    this->db.connection().setSessionValue(dbside::kSessionNoUpdate, 1);
    const auto somenteLeitura = [&](FormDriver& f) {
        for (QWidget* botao : {static_cast<QWidget*>(editor.B_Novo), static_cast<QWidget*>(editor.B_Grava),
                               static_cast<QWidget*>(editor.btnAcao)})
            EXPECT_FALSE(botao->isEnabled()) << botao->objectName().toStdString();
        EXPECT_TRUE(editor.B_Sair->isEnabled());
        for (ui::TMenuItem* item : {editor.Novo1, editor.Grava1, editor.Adiciona1, editor.Modifica1, editor.Exclui1})
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
        EXPECT_TRUE(editor.Sair1->isEnabled());
        EXPECT_TRUE(editor.DBGrid1->ReadOnly());
        // only the exact kinds are touched
        EXPECT_FALSE(editor.cxGrid1->ReadOnly());
        EXPECT_TRUE(editor.edtNome->isEnabled());
        // what is typed is not kept, and closing asks nothing
        f.type("edtNome", "X");
        f.click("B_Sair");
    };
    this->script.onModal("F_TesteItem", somenteLeitura);
    editor.AlteraRegistro(this->query());
    // a second read-only call before any new record
    this->script.onModal("F_TesteItem", somenteLeitura);
    editor.AlteraRegistro(this->query());
    EXPECT_EQ(test::Coluna(this->query(), "NOME"), QStringList({"pera", "banana"}));
    EXPECT_FALSE(this->query().UpdatesPending());

    // The session value is still 1, yet a new record gets the saved states back: the restriction
    // concerns changing existing records.
    this->script.onModal("F_TesteItem", [&](FormDriver& f) {
        EXPECT_TRUE(editor.B_Novo->isEnabled());
        EXPECT_TRUE(editor.B_Grava->isEnabled());
        EXPECT_FALSE(editor.btnAcao->isEnabled());
        EXPECT_TRUE(editor.Grava1->isEnabled());
        EXPECT_TRUE(editor.Modifica1->isEnabled());
        EXPECT_FALSE(editor.DBGrid1->ReadOnly());
        f.click("B_Sair");
    });
    editor.NovoRegistro(this->query());
    EXPECT_EQ(editor.exibicoes, 3);
    EXPECT_TRUE(this->script.scriptDone());
}

TYPED_TEST(DetailGrid, TheClosingQuestionSavesDiscardsOrKeepsTheEditorOpen)
{
    struct Caso {
        const char* nome;
        int resposta;
        QStringList gravados;
        QStringList naConsulta;
    };
    const Caso casos[] = {
        {"yes saves every pending change", ui::mrYes, {"pearX", "banana2"}, {"pearX", "banana2"}},
        {"no discards every pending change", ui::mrNo, {"pera", "banana"}, {"pera", "banana"}},
    };
    for (const Caso& caso : casos) {
        this->recomeca();
        // Two rows are left pending before the editor opens, so the answer is shown to cover the
        // whole query and not just the record on screen. Typing appends to the text: pear becomes
        // pearX, while banana2 is never touched in the editor.
        this->alteraSemGravar(2, "banana2");
        this->alteraSemGravar(1, "pear");
        this->query().First();
        this->script.onModal("F_TesteItem", [&](FormDriver& f) {
            f.type("edtNome", "X");
            // Leaving the edit moves the typed text into the field, so both generations see the
            // record as changed when the form closes.
            f.focus("edtId");
            // Cancel comes first, so each case also proves that the editor survives the question
            // with its text intact and asks again on the next attempt.
            this->script.answer(ui::mrCancel, "Dados alterados. Deseja gravar o registro?");
            f.close();
            EXPECT_TRUE(f.isOpen()) << caso.nome;
            EXPECT_EQ(this->editor.edtNome->text(), "pearX") << caso.nome;
            this->script.answer(caso.resposta, "Dados alterados. Deseja gravar o registro?");
            f.close();
        });
        this->editor.AlteraRegistro(this->query());
        EXPECT_EQ(test::NomesGravados(), caso.gravados) << caso.nome;
        EXPECT_EQ(test::Coluna(this->query(), "NOME"), caso.naConsulta) << caso.nome;
        EXPECT_EQ(this->query().State(), db::DatasetState::Browse) << caso.nome;
    }
}

TYPED_TEST(DetailGrid, AFailedSaveOnClosingKeepsTheEditorOpen)
{
    this->editor.OnCommit = [](int) { throw db::DbError("ORA-00001: chave duplicada"); };
    this->script.onModal("F_TesteItem", [&](FormDriver& f) {
        f.type("edtNome", "X");
        f.focus("edtId");
        // Two prompts follow each other in one close: the question, answered yes, and then the
        // error of the save that it started. The close must be given up after the second.
        this->script.answer(ui::mrYes, "Deseja gravar").acknowledge("chave duplicada");
        f.close();
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(this->query().State(), db::DatasetState::Edit);
        // The hook would fail on every save, so discarding is the way out; the form closes and the
        // stored names stay as they were.
        this->script.answer(ui::mrNo, "Deseja gravar");
        f.close();
    });
    this->editor.AlteraRegistro(this->query());
    EXPECT_EQ(test::NomesGravados(), QStringList({"pera", "banana"}));
}

TYPED_TEST(DetailGrid, EscOnANewRecordAsksOnlyWhenTheUserChangedIt)
{
    struct Caso {
        const char* nome;
        const char* digitado; // nullptr: nothing typed
        bool pergunta;
    };
    const Caso casos[] = {
        {"untouched new record closes at once", nullptr, false},
        {"a typed name asks", "uva", true},
        {"a name typed over the default asks", "novo", true},
    };
    // The new-record handler fills a field: that alone is no change of the user's.
    this->query().OnNewRecord = [](db::Dataset& ds) { ds.FieldByName("NOME").SetAsString("novo"); };
    for (const Caso& caso : casos) {
        this->recomeca();
        this->script.onModal("F_TesteItem", [&](FormDriver& f) {
            EXPECT_EQ(this->editor.edtNome->text(), "novo") << caso.nome;
            if (caso.digitado) {
                // Clearing and typing novo again ends with the same text the handler had filled
                // in, and the question still comes. What counts is that the user changed the
                // field, not that its value differs.
                this->editor.edtNome->clear();
                f.type("edtNome", caso.digitado);
                f.focus("edtId");
                this->script.answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
            }
            f.pressKey(Qt::Key_Escape);
            EXPECT_FALSE(f.isOpen()) << caso.nome;
        });
        this->editor.NovoRegistro(this->query());
        // An answer left in the script would mean that the expected question never appeared.
        EXPECT_TRUE(this->script.scriptDone()) << caso.nome;
        EXPECT_EQ(test::NomesGravados(), QStringList({"pera", "banana"})) << caso.nome;
        EXPECT_FALSE(this->query().UpdatesPending()) << caso.nome;
    }
}

TYPED_TEST(DetailGrid, NewSavesAndInsertsTheNextRecordAtOnce)
{
    this->script.onModal("F_TesteItem", [&](FormDriver& f) {
        f.type("edtNome", "uva");
        // The id is typed last on purpose: the focus is then on edtId when B_Novo runs, which lets
        // the check below tell an editor that moves it from one that leaves it there.
        f.type("edtId", "3");
        f.click("B_Novo");
        EXPECT_TRUE(f.isOpen());
        // The third row is already stored while the form is still open and the query is inserting
        // the next record, so the save came before the insert.
        EXPECT_EQ(this->db.count("ZORVA.TESTE_ITEM"), 3);
        EXPECT_EQ(this->query().State(), db::DatasetState::Insert);
        EXPECT_EQ(this->editor.remetenteExibicao, this->editor.B_Novo);
        // the current generation opens on the control focused at creation; the older one
        // leaves that to its descendants
        const bool primeiroCampo = std::is_same_v<TypeParam, TF_DetailGrid5>;
        EXPECT_EQ(this->editor.ActiveControl(), primeiroCampo ? this->editor.edtNome : this->editor.edtId);
        f.type("edtId", "4");
        f.type("edtNome", "kiwi");
        f.click("Grava1");
    });
    this->editor.NovoRegistro(this->query());
    // One showing for the opening and one for the record that B_Novo started, both within a single
    // modal run.
    EXPECT_EQ(this->editor.exibicoes, 2);
    EXPECT_EQ(test::NomesGravados(), QStringList({"pera", "banana", "uva", "kiwi"}));
}

TYPED_TEST(DetailGrid, ASaveRunsTheExitCheckOfTheFocusedEditOnceAfterItsTextReachedTheField)
{
    QStringList vistos;
    this->editor.edtNome->OnExit = [&](QObject* sender) {
        EXPECT_EQ(sender, this->editor.edtNome);
        // The handler notes the field's value and not the edit's text, so seeing bananaX proves
        // that the text was moved before the check ran. One entry per save proves that the check
        // does not run twice.
        vistos << this->query().FieldByName("NOME").AsString();
        if (vistos.last() == "bananaX")
            throw ui::Abort();
    };
    this->query().Last();
    this->script.onModal("F_TesteItem", [&](FormDriver& f) {
        f.type("edtNome", "X");
        f.click("B_Grava");
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(this->editor.ActiveControl(), this->editor.edtNome);
        EXPECT_EQ(test::NomesGravados(), QStringList({"pera", "banana"}));
        this->editor.edtNome->clear();
        f.type("edtNome", "kiwi");
        f.click("B_Grava");
    });
    this->editor.AlteraRegistro(this->query());
    EXPECT_EQ(vistos, QStringList({"bananaX", "kiwi"}));
    EXPECT_EQ(test::NomesGravados(), QStringList({"pera", "kiwi"}));
}

TYPED_TEST(DetailGrid, AFailingRightsQueryShowsNothing)
{
    // The routine that reports the rights is replaced by one that throws. Both calls pass the
    // error on, and the query is still browsing, so no edit or insert has been left open by the
    // failed start.
    this->db.replaceRoutine("ZORVA.PKG_ZORVA.GET_NO_UPDATE",
                            [](db::Connection&, db::RoutineArgs&) -> QVariant { throw db::DbError("ORA-04068"); });
    EXPECT_ANY_THROW(this->editor.AlteraRegistro(this->query()));
    EXPECT_ANY_THROW(this->editor.NovoRegistro(this->query()));
    EXPECT_EQ(this->query().State(), db::DatasetState::Browse);
    EXPECT_TRUE(this->script.prompts().empty());
}

// ---- Current generation only ----

using DetailGrid5 = DetailGrid<TF_DetailGrid5>;

TEST_F(DetailGrid5, DeleteAsksOrUsesTheGivenAnswer)
{
    struct Caso {
        const char* nome;
        bool pergunta;
        int retorno;
        int resposta; // mrNone: no question expected
        bool exclui;
    };
    // Without the question, the last argument is the answer and only mrYes deletes; 0 leaves the
    // row. With the question, the user's answer wins: the last case passes mrYes, is answered no
    // and keeps the row.
    const Caso casos[] = {
        {"given yes", false, ui::mrYes, ui::mrNone, true},
        {"given no answer", false, 0, ui::mrNone, false},
        {"asked, yes", true, 0, ui::mrYes, true},
        {"asked, no", true, ui::mrYes, ui::mrNo, false},
    };
    for (const Caso& caso : casos) {
        recomeca();
        int commits = 0;
        // Summing the operation numbers tells both things at once: 1 means one delete was
        // reported, while a save would have added 0.
        editor.OnCommit = [&](int operacao) { commits += operacao; };
        if (caso.resposta != ui::mrNone)
            script.answer(caso.resposta, "Deseja excluir registro?");
        editor.ExcluiRegistro(query(), caso.pergunta, caso.retorno);
        EXPECT_EQ(db.count("ZORVA.TESTE_ITEM"), caso.exclui ? 1 : 2) << caso.nome;
        EXPECT_EQ(commits, caso.exclui ? 1 : 0) << caso.nome;
        EXPECT_TRUE(script.scriptDone()) << caso.nome;
    }
}

TEST_F(DetailGrid5, AFailedDeleteRollsBackAndDiscardsEveryCachedChange)
{
    // A pending change on another row is there to show how far the failure reaches: it is
    // discarded with the delete, and the query shows banana again.
    alteraSemGravar(2, "banana2");
    editor.OnCommit = [](int operacao) {
        if (operacao == 1)
            throw db::DbError("ORA-02292: registro filho encontrado");
    };
    // Unlike a failed save, which the editor reports to the user, the error of a failed delete
    // reaches the caller.
    EXPECT_THROW(editor.ExcluiRegistro(query(), false, ui::mrYes), db::DbError);
    EXPECT_EQ(test::NomesGravados(), QStringList({"pera", "banana"}));
    EXPECT_EQ(test::Coluna(query(), "NOME"), QStringList({"pera", "banana"}));
    EXPECT_FALSE(db.connection().inTransaction());
}

// A save that fails at any one of its writes (the record, then what the commit hook writes)
// leaves the database as it was, tells the user once and keeps the typed values in the editor;
// saving again then stores exactly what an undisturbed save stores.
TEST_F(DetailGrid5, ASaveFailingAtEachOfItsWritesLeavesNothingAndTheRetryStoresTheSame)
{
    // This gives each save a second write. It appends instead of setting a value, so a hook whose
    // effect survived a failed attempt would leave pera** after the retry, and the comparison
    // would show it.
    editor.OnCommit = [&](int) { db.exec("UPDATE ZORVA.TESTE_ITEM SET NOME = NOME || '*' WHERE ID = 1"); };
    // The given step runs after the typing and before the last click. The undisturbed save passes
    // an empty step; the failing runs do their failed click inside it, so the click that follows
    // is the retry.
    const auto salva = [&](const std::function<void(FormDriver&)>& antes) {
        script.onModal("F_TesteItem", [&](FormDriver& f) {
            f.type("edtId", "3");
            f.type("edtNome", "uva");
            antes(f);
            f.click("B_Grava");
        });
        editor.NovoRegistro(query());
    };

    recomeca();
    const test::Snapshot inicial = test::snapshot(db);
    int pontos = 0;
    {
        // With no failure point set, the injector only counts. It finds 2 writes, the insert and
        // the hook's update, and the loop below then fails each of them in turn.
        test::FaultInjector contagem(db);
        salva([](FormDriver&) {});
        pontos = contagem.writes();
    }
    const test::Snapshot esperado = test::snapshot(db);
    ASSERT_EQ(pontos, 2);

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        recomeca();
        ASSERT_EQ(test::diff(inicial, test::snapshot(db)), "");
        test::FaultInjector falhas(db);
        // At point 1 the insert itself fails. At point 2 it succeeds and the hook's update fails,
        // so an unchanged snapshot there proves that the insert was rolled back.
        salva([&](FormDriver& f) {
            falhas.failAt(ponto);
            script.acknowledge(test::FaultInjector::message());
            f.click("B_Grava");
            EXPECT_TRUE(falhas.fired());
            EXPECT_TRUE(f.isOpen());
            EXPECT_EQ(test::diff(inicial, test::snapshot(db)), "");
            EXPECT_EQ(editor.edtNome->text(), "uva");
            EXPECT_FALSE(db.connection().inTransaction());
            // The fault has to be lifted before this step returns, because the click that follows
            // must succeed.
            falhas.clear();
        });
        EXPECT_EQ(test::diff(esperado, test::snapshot(db)), "");
        EXPECT_TRUE(script.scriptDone());
    }
}

// A delete that fails at any one of its writes (the row, then what the commit hook writes)
// leaves the database as it was and the row still listed, and reports the failure; deleting
// again then leaves exactly what an undisturbed delete leaves.
TEST_F(DetailGrid5, ADeleteFailingAtEachOfItsWritesLeavesNothingAndTheRetryDeletesTheSame)
{
    editor.OnCommit = [&](int operacao) {
        // The hook writes to row 2 because row 1 is the one being deleted; an update of row 1
        // would find nothing.
        if (operacao == 1)
            db.exec("UPDATE ZORVA.TESTE_ITEM SET NOME = NOME || '*' WHERE ID = 2");
    };
    const auto exclui = [&] {
        // The cursor is placed on the row every time, since the query is reopened between runs and
        // a failed delete may leave it elsewhere.
        query().Locate("ID", 1);
        editor.ExcluiRegistro(query(), false, ui::mrYes);
    };

    const test::Snapshot inicial = test::snapshot(db);
    int pontos = 0;
    {
        test::FaultInjector contagem(db);
        exclui();
        pontos = contagem.writes();
    }
    const test::Snapshot esperado = test::snapshot(db);
    ASSERT_EQ(pontos, 2);
    ASSERT_EQ(test::Coluna(query(), "NOME"), QStringList({"banana"}));

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        recomeca();
        ASSERT_EQ(test::diff(inicial, test::snapshot(db)), "");
        test::FaultInjector falhas(db);
        falhas.failAt(ponto);
        try {
            exclui();
            // ADD_FAILURE records the missing error and goes on, so the checks below still
            // describe the state that was left.
            ADD_FAILURE() << "the delete reported no failure";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(test::FaultInjector::message())) << e.what();
        }
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(test::diff(inicial, test::snapshot(db)), "");
        // The query was changed too, so the deleted row must come back to the list and not only
        // remain in the table.
        EXPECT_EQ(test::Coluna(query(), "NOME"), QStringList({"pera", "banana"}));
        EXPECT_FALSE(query().UpdatesPending());
        EXPECT_FALSE(db.connection().inTransaction());

        falhas.clear();
        exclui();
        EXPECT_EQ(test::diff(esperado, test::snapshot(db)), "");
        EXPECT_EQ(test::Coluna(query(), "NOME"), QStringList({"banana"}));
    }
}

TEST_F(DetailGrid5, QuestionsFollowTheActiveLanguage)
{
    test::Idioma ingles(ui::lgEnglish);
    script.answer(ui::mrNo, "Do you delete record?");
    editor.ExcluiRegistro(query(), true, 0);
    script.onModal("F_TesteItem", [](FormDriver& f) {
        f.type("edtNome", "X");
        // The text is still in the focused edit when the form closes, and this generation asks all
        // the same; the older one does not.
        f.close();
    });
    script.answer(ui::mrNo, "Do you save record?");
    editor.AlteraRegistro(query());
    EXPECT_EQ(editor.B_Sair->text(), "E&xit");
    EXPECT_EQ(editor.B_Grava->text(), "&Grava");
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DetailGrid5, AReadOnlyCallSavesEveryCommandHoweverManyTheFormHas)
{
    std::vector<ui::TSpeedButton*> botoes;
    // The number is far above what a form would hold, so a store of fixed size for the command
    // states would be exceeded. The last button is disabled beforehand to show that its own state
    // is kept even at the end of the list.
    for (int i = 0; i < 600; ++i)
        botoes.push_back(new ui::TSpeedButton(&editor, QString("btn%1").arg(i)));
    botoes.back()->setEnabled(false);
    db.connection().setSessionValue(dbside::kSessionNoUpdate, 1);
    script.onModal("F_TesteItem", [&](FormDriver& f) {
        EXPECT_TRUE(std::none_of(botoes.begin(), botoes.end(), [](auto* b) { return b->isEnabled(); }));
        f.click("B_Sair");
    });
    editor.AlteraRegistro(query());
    script.onModal("F_TesteItem", [](FormDriver& f) { f.click("B_Sair"); });
    editor.NovoRegistro(query());
    // The range stops before the last button, which was disabled at the start and is checked
    // separately.
    EXPECT_TRUE(std::all_of(botoes.begin(), botoes.end() - 1, [](auto* b) { return b->isEnabled(); }));
    EXPECT_FALSE(botoes.back()->isEnabled());
}

template <class Editor>
void consultaComGravaDesabilitado(test::ScriptedInteraction& script, Editor& editor, db::Dataset& query)
{
    // Only the menu item is disabled here; the callers then look at what each generation makes of
    // that state once the consult call has ended.
    editor.Grava1->setEnabled(false);
    script.onModal("F_TesteItem", [&](FormDriver& f) {
        for (QObject* comando : {static_cast<QObject*>(editor.B_Grava), static_cast<QObject*>(editor.B_Novo),
                                 static_cast<QObject*>(editor.Grava1), static_cast<QObject*>(editor.Novo1)})
            EXPECT_FALSE(comando->property("enabled").toBool()) << comando->objectName().toStdString();
        f.click("B_Sair");
    });
    editor.ConsultaRegistro(query);
}

TEST_F(DetailGrid5, ConsultGivesTheCommandsTheStatesTheyHadBefore)
{
    consultaComGravaDesabilitado(script, editor, query());
    EXPECT_FALSE(editor.B_Grava->isEnabled());
    EXPECT_FALSE(editor.Grava1->isEnabled());
    EXPECT_TRUE(editor.B_Novo->isEnabled());
    EXPECT_EQ(query().State(), db::DatasetState::Browse);
}

// ---- Older generation only ----

using DetailGrid2 = DetailGrid<TF_DetailGrid2>;

TEST_F(DetailGrid2, ConsultEnablesEveryCommandAfterwards)
{
    consultaComGravaDesabilitado(script, editor, query());
    // This generation does not remember earlier states: even Grava1, disabled before the call,
    // comes back enabled.
    EXPECT_TRUE(editor.B_Grava->isEnabled());
    EXPECT_TRUE(editor.Grava1->isEnabled());
}

TEST_F(DetailGrid2, ClosingWithTheChangeStillInTheEditAsksNothing)
{
    script.onModal("F_TesteItem", [](FormDriver& f) {
        f.type("edtNome", "X");
        f.close();
    });
    editor.AlteraRegistro(query());
    // The X never left the edit, so the record does not count as changed: the form closes without
    // a question and the text is lost. Leaving the edit first is what makes this generation ask.
    EXPECT_EQ(test::Coluna(query(), "NOME"), QStringList({"pera", "banana"}));
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DetailGrid2, DeleteAlwaysAsksInPortuguese)
{
    test::Idioma ingles(ui::lgEnglish);
    script.answer(ui::mrYes, "Deseja excluir registro?");
    // The call takes no answer from the caller, so the question cannot be skipped, and it stays in
    // Portuguese although English is active.
    editor.ExcluiRegistro(query());
    EXPECT_EQ(test::NomesGravados(), QStringList({"banana"}));
}

// A descendant that saves its own way through the open slot.
class EditorComGravaPropria : public test::TesteEditor<TF_DetailGrid2> {
public:
    void Grava() override
    {
        // Counted before the inherited save runs, so an attempt that fails would count as well.
        ++gravacoes;
        TF_DetailGrid2::Grava();
    }
    int gravacoes = 0;
};

// The fixture fixes the editor's type, so this test builds its own parts, in the same order. The
// table starts empty.
TEST(DetailGrid2Slots, NewAndTheClosingQuestionSaveThroughTheOverriddenSlot)
{
    test::ScriptedInteraction script;
    test::TestDatabase db;
    test::CriaTabelaItens(db);
    test::ConsultaItens itens;
    itens.query.Open();
    EditorComGravaPropria editor;
    editor.liga(itens.source);
    script.onModal("F_TesteItem", [&](FormDriver& f) {
        f.type("edtId", "1");
        f.type("edtNome", "pera");
        f.click("B_Novo");
        f.type("edtId", "2");
        f.type("edtNome", "uva");
        // The id reached its field when the focus moved to the name, so the record already counts
        // as changed. The save then also takes uva, which is still in the focused edit.
        script.answer(ui::mrYes, "Dados alterados. Deseja gravar o registro?");
        f.close();
    });
    editor.NovoRegistro(itens.query);
    // One save comes from B_Novo and one from the question; a path that called the base version
    // directly would leave the count lower.
    EXPECT_EQ(editor.gravacoes, 2);
    EXPECT_EQ(test::NomesGravados(), QStringList({"pera", "uva"}));
}

} // namespace
} // namespace zorva
