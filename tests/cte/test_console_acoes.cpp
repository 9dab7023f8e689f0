// The console's commands: the user's rights on them, the editor's protocol on the list, the
// hand-over of the marked CT-es to the electronic-document manager through the key list, the
// correction letters, the copy, and the stand-ins of screens that are not in the build.
#include "test_console_fixture.h"

#include "platform/db/DbError.h"
#include "platform/ui/Abort.h"

namespace zorva::cte_test {
namespace {

// ---- Rights and the tool bar ----

TEST_F(Console, TheUsersRightsDecideNewAndDelete)
{
    // A null proibido means no restriction; the three flags are the enabled states expected of
    // new, alter and delete.
    struct Caso {
        const char* proibido;
        bool novo;
        bool altera;
        bool exclui;
    };
    // A case takes away at most one right, so a wrong button points to its cause. The update right
    // is the odd one: without it B_Altera still has to stay enabled.
    const Caso casos[] = {
        {nullptr, true, true, true},
        {dbside::kSessionNoInsert, false, true, true},
        {dbside::kSessionNoUpdate, true, true, true}, // the editor opens read-only instead
        {dbside::kSessionNoDelete, true, true, false},
    };
    ctesDeHoje();
    for (const Caso& caso : casos) {
        const std::string nome = caso.proibido ? caso.proibido : "no restriction";
        // All the cases share one connection, so each pass writes all three values, 1 for the
        // forbidden right and 0 for the others. In the third case insert goes back to 0 while
        // update becomes 1; otherwise the second case's restriction would carry over.
        for (const char* direito : {dbside::kSessionNoInsert, dbside::kSessionNoUpdate, dbside::kSessionNoDelete})
            db.connection().setSessionValue(QLatin1String(direito), caso.proibido && QLatin1String(direito) == QLatin1String(caso.proibido) ? 1 : 0);
        // The session values are set before this call because each case needs a console created
        // under its own rights. The new console replaces the last one, so a reference kept from an
        // earlier pass would dangle.
        TF_Cte& tela = mostra();
        EXPECT_EQ(tela.B_Novo->isEnabled(), caso.novo) << nome;
        EXPECT_EQ(tela.Novo1->isEnabled(), caso.novo) << nome;
        EXPECT_EQ(tela.B_Altera->isEnabled(), caso.altera) << nome;
        EXPECT_EQ(tela.B_Exclui->isEnabled(), caso.exclui) << nome;
        EXPECT_EQ(tela.Exclui1->isEnabled(), caso.exclui) << nome;

        // Ins is the new command; it does nothing where the command is disabled
        editor.chamadas.clear();
        driver().pressKey(Qt::Key_Insert);
        EXPECT_EQ(editor.chamadas.size(), caso.novo ? 1 : 0) << nome;
    }
}

TEST_F(Console, OffersNeitherTheCriteriaFilterNorTheListPrint)
{
    ctesDeHoje();
    TF_Cte& tela = mostra();
    EXPECT_FALSE(tela.B_Filtro->isVisible());
    EXPECT_FALSE(tela.B_Print->isVisible());
    for (const ui::TMenuItem* item : {tela.Filtro1, tela.Imprime1, tela.N2})
        EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
    // A widget of a window that is not shown reports itself invisible too, so these three visible
    // buttons prove that the checks above mean hidden commands and not a hidden form.
    for (const QWidget* botao : {tela.B_eDoc, tela.btnCopiar, tela.btnCartaCorrecaoCTe})
        EXPECT_TRUE(botao->isVisible()) << botao->objectName().toStdString();
    // Hiding a menu item is not enough if its shortcut still answers, so the keys are pressed as
    // well and must lead to no prompt and no editor call.
    driver().pressKey(Qt::Key_P, Qt::ControlModifier);
    driver().pressKey(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(script.prompts().empty());
    EXPECT_TRUE(editor.chamadas.isEmpty());
}

// ---- The editor on the list ----

TEST_F(Console, NewAlterAndDeleteHandTheListToTheOneEditor)
{
    ctesDeHoje();
    TF_Cte& tela = mostra();
    // The fake editor logs the id of the list's current row, so the row is placed before the
    // commands to make the expected log definite.
    ASSERT_TRUE(tela.MainTable->Locate(QStringLiteral("ID_CTE"), 3));
    tela.B_Novo->Click();
    // RecNo counts from 1 and linhaDe from 0: CT-e 3 is at index 2 and record 3. The position
    // still being there shows that the list was left alone.
    EXPECT_EQ(tela.MainTable->RecNo(), linhaDe(3) + 1) << "a new CT-e does not reload the list";

    // Inserted straight into the table, behind the console's back, so it can show up in the grid
    // only if the query runs again.
    cte(6);
    tela.B_Altera->Click();
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5, 6})) << "reloaded after the editor closed";

    ASSERT_TRUE(tela.MainTable->Locate(QStringLiteral("ID_CTE"), 2));
    // Emitting the signal sends no mouse press, so nothing but the Locate before it places the
    // current row. Column 5 keeps clear of column 0, which holds the mark.
    emit tela.cxgCTe->doubleClicked(tela.cxgCTe->model()->index(linhaDe(2), 5));
    ASSERT_TRUE(tela.MainTable->Locate(QStringLiteral("ID_CTE"), 1));
    tela.B_Exclui->Click();

    // One log for all four commands checks their order as well: new and alter on 3, the double
    // click as an alter on 2, and the delete, with its question, on 1.
    EXPECT_EQ(editor.chamadas, (QStringList{"NovoRegistro MainTable 3", "AlteraRegistro MainTable 3",
                                            "AlteraRegistro MainTable 2", "ExcluiRegistro pergunta MainTable 1"}));
    EXPECT_EQ(editor.vivas, 1) << "one editor for the life of the console";
    // The console owns the editor, so destroying it must bring the count of live editors to zero.
    // From here on tela refers to a destroyed form.
    console.reset();
    EXPECT_EQ(editor.vivas, 0);
}

// Screens that are not in the build say so and end the action.
TEST_F(Console, CommandsOfScreensNotInTheBuildSaySo)
{
    // The fixture registers a fake editor for every test, so it has to be replaced by an empty
    // entry here. The other screens have no fake in this fixture.
    ServicoTela<EditorCte>::Registra({});
    ctesDeHoje();
    TF_Cte& tela = mostra();
    const std::pair<std::function<void()>, const char*> casos[] = {
        {[&] { tela.B_Novo->Click(); }, "Detalhe Conhecimento de Transporte Eletronico - CTe"},
        {[&] { tela.B_Exclui->Click(); }, "Detalhe Conhecimento de Transporte Eletronico - CTe"},
        {[&] { tela.btnCopiar->Click(); }, "Cte Copiar"},
        {[&] { tela.btnCartaCorrecaoCTe->Click(); }, "Carta de Correção Eletrônica CTe"},
        {[&] { tela.btnImportarXMLClick(nullptr); }, "Importar XML"},
        {[&] {
             // Without a mark the command would stop earlier, at its warning to select a CT-e, and
             // never get as far as looking for the manager's screen.
             marca(1);
             tela.B_eDoc->Click();
         },
         "Gerenciador e-Doc"},
    };
    for (const auto& [clica, nome] : casos) {
        script.acknowledge(QStringLiteral("A tela \"%1\" não está disponível nesta versão.").arg(QString::fromUtf8(nome)));
        // The actions call Click or the handler directly, so the Abort comes out to the test. The
        // script check after it proves that the message was really shown before the action ended.
        EXPECT_THROW(clica(), ui::Abort) << nome;
        EXPECT_TRUE(script.scriptDone()) << nome;
    }
}

// ---- Hand-over to the electronic-document manager ----

class ConsoleEDoc : public Console {
protected:
    // The base set-up runs first because cte() takes the emission time from hoje, which is filled
    // there. The console is shown last so that its first list already has all six CT-es.
    void SetUp() override
    {
        Console::SetUp();
        cte(1);                                       // typing, open: closed and listed
        cte(2, {{"FECHADO", 1}});                     // typing, already closed: listed as it is
        cte(3, {{"SITUACAO", "A"}});                  // authorised, open: handed over, not closed
        cte(4, {{"SITUACAO", "P"}, {"FECHADO", 1}});  // processing, closed
        cte(5);                                       // not marked
        cte(6, {{"SITUACAO", QVariant()}, {"FECHADO", QVariant()}}); // no state is typing too
        mostra();
    }

    // An empty FECHADO reads as 0, so CT-e 6, inserted without a value, counts as open until
    // something closes it.
    int fechado(qint64 id)
    {
        return db.scalar(QStringLiteral("SELECT NVL(FECHADO, 0) FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"), {{"id", id}}).toInt();
    }

    // Declared before the registration that writes to it, since members are built in this order
    // and destroyed in the reverse one; the log outlives the fake's registration.
    Registro edoc;
    Registrada<TelaEDoc> edocFalso = registraFalsa<TelaEDoc, EDocFalso>(edoc);
};

TEST_F(ConsoleEDoc, MarkedCtesGoUnderKey15AndThoseInTypingAreClosed)
{
    // A leftover row of an earlier hand-over; it must be gone afterwards, or the manager would be
    // given CT-e 99 too.
    db.insert(QStringLiteral("ZORVA.CLAUSULA_IN"), {{"CHAVE", 15}, {"NUMERO", 99}});
    // Marked out of order on purpose: key 15 must come out as 1, 2, 3, 4, 6, which shows that the
    // hand-over walks the grid and does not follow the order of the clicks.
    for (qint64 id : {4, 3, 1, 2, 6})
        marca(id);
    // The current row is the one CT-e without a mark, so its absence from key 15 shows that marks
    // count and the cursor does not.
    ASSERT_TRUE(console->MainTable->Locate(QStringLiteral("ID_CTE"), 5));
    cte(7);

    driver().click(QStringLiteral("B_eDoc"));

    EXPECT_EQ(chave15(), (QList<qint64>{1, 2, 3, 4, 6})) << "in grid order, the old list cleared";
    // CT-e 3 is under key 15 but not among the logged ids; it is the one marked CT-e whose FECHADO
    // is still 0.
    EXPECT_EQ(edoc.chamadas, QStringList{"gerenciarCTe 1,2,4,6"});
    EXPECT_EQ(edoc.vivas, 0) << "the manager is released";
    // CT-es 1 and 6 go from open to closed, 2 and 4 were closed already, 3 stays open because it
    // is authorised and 5 because it has no mark.
    const std::pair<qint64, int> fechados[] = {{1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {6, 1}};
    for (const auto& [id, esperado] : fechados)
        EXPECT_EQ(fechado(id), esperado) << "CT-e " << id;
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5, 6, 7})) << "the list reloads";
    EXPECT_TRUE(marcados().isEmpty());
    EXPECT_TRUE(script.prompts().empty());
}

TEST_F(ConsoleEDoc, WithoutIssuerOrMarksNothingIsHandedOver)
{
    // The leftover row tells the two refusals apart: the issuer check leaves it in place, while
    // the check for marks comes after key 15 has been cleared.
    db.insert(QStringLiteral("ZORVA.CLAUSULA_IN"), {{"CHAVE", 15}, {"NUMERO", 99}});
    marca(1);
    console->edtEmitente->setValue(0);
    script.acknowledge(QStringLiteral("É obrigatório escolher o emitente antes de gerenciar a transmissão do cte!"));
    driver().click(QStringLiteral("B_eDoc"));
    EXPECT_EQ(script.prompts().back().type, ui::mtWarning);
    EXPECT_EQ(console->ActiveControl(), console->edtEmitente);
    EXPECT_EQ(chave15(), QList<qint64>{99}) << "key 15 untouched";

    console->edtEmitente->setValue(910);
    // The mark is a toggle and the refused hand-over did not reload the list, so this second call
    // takes the mark off again and leaves nothing selected.
    marca(1);
    script.acknowledge(QStringLiteral("Por favor selecione um CTe para continuar!"));
    driver().click(QStringLiteral("B_eDoc"));
    EXPECT_TRUE(chave15().isEmpty());
    EXPECT_EQ(fechado(1), 0);
    EXPECT_TRUE(edoc.chamadas.isEmpty());
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(ConsoleEDoc, AFailedCloseStopsTheHandOverWhereItStands)
{
    // Stands in for the package's routine: argument 0 is the CT-e's id, 5 fails as a locked record
    // would, and any other id is simply closed.
    db.replaceRoutine(QStringLiteral("ZORVA_FIS.PKG_CTE.FECHAR_REABRIR_CTE"), [](db::Connection& c, db::RoutineArgs& a) -> QVariant {
        if (db::argument(a, 0).toLongLong() == 5)
            throw db::DbError(QStringLiteral("ORA-20999: CT-e bloqueado"));
        db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.CTE SET FECHADO = 1 WHERE ID_CTE = :id"), {{"id", db::argument(a, 0)}});
        return {};
    });
    // One CT-e before the failure, the failing one and one after it, so the test sees both what
    // was done and what was never reached.
    for (qint64 id : {1, 5, 6})
        marca(id);
    try {
        // The handler is called directly so that the exception reaches the test, and it is caught
        // by hand because its text matters: the console's own line, then the database's message.
        console->B_PrintClick(console->B_eDoc);
        ADD_FAILURE() << "the hand-over went on";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Problemas ao Fechar CTe!\rORA-20999: CT-e bloqueado"));
    }
    EXPECT_EQ(fechado(1), 1) << "closed before the failure";
    EXPECT_EQ(fechado(6), 0);
    // Each id goes under key 15 just before its own close, so 5 is there although its close failed
    // and 6 is not. Nothing is undone: 1 stays closed.
    EXPECT_EQ(chave15(), (QList<qint64>{1, 5}));
    EXPECT_TRUE(edoc.chamadas.isEmpty());
    // A reload drops the marks, as the successful hand-over shows, so finding them all still set
    // means that none took place.
    EXPECT_EQ(marcados(), (QList<qint64>{1, 5, 6})) << "the list is not reloaded";
}

TEST_F(ConsoleEDoc, TheListReloadsAlsoWhenTheManagerFails)
{
    // The failure comes from inside the manager, after the closes. Unlike a failed close, it must
    // still release the screen and reload the list, and the exception must still reach the caller.
    edoc.durante = [] { throw db::DbError(QStringLiteral("ORA-00942: table or view does not exist")); };
    marca(1);
    cte(7);
    EXPECT_THROW(console->B_PrintClick(console->B_eDoc), db::DbError);
    EXPECT_EQ(edoc.vivas, 0);
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ConsoleEDoc, ClosingAndReopeningActOnlyOnTheRightState)
{
    struct Caso {
        QVariant fechado;
        const char* operacao;
        int depois;
    };
    // F closes an open or empty state and leaves a closed one; R does the reverse; an unknown
    // letter changes nothing. The empty state with R reads as 0 through fechado(), so that case
    // cannot tell empty from 0.
    const Caso casos[] = {
        {0, "F", 1}, {QVariant(), "F", 1}, {1, "F", 1}, {1, "R", 0}, {0, "R", 0}, {QVariant(), "R", 0}, {0, "X", 0},
    };
    for (const Caso& caso : casos) {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET FECHADO = :f WHERE ID_CTE = 5"), {{"f", caso.fechado}});
        // The state was written straight to the table, so the list is searched again to bring it
        // in line before the call.
        console->B_Localiza->Click();
        console->fecharReabrirCTe(QLatin1String(caso.operacao), 5);
        EXPECT_EQ(fechado(5), caso.depois) << caso.fechado.toString().toStdString() << " " << caso.operacao;
    }
}

// ---- Correction letters, copy, import ----

class ConsoleTelas : public Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        ctesDeHoje();
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM"), {{"ID_CTE_VIAGEM", 1}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"), {{"ID_CTE_PEDIDO", 1}, {"ID_CTE_VIAGEM", 1}, {"ID_CTE", 3}});
        // An order of the same trip without a CT-e. It must not count as another CT-e, or the
        // correction letter of CT-e 3 would be refused.
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"), {{"ID_CTE_PEDIDO", 2}, {"ID_CTE_VIAGEM", 1}});
        mostra();
        ASSERT_TRUE(console->MainTable->Locate(QStringLiteral("ID_CTE"), 3));
    }

    Registro telas;
};

TEST_F(ConsoleTelas, CorrectionLettersOfACteAloneOnItsTrip)
{
    const auto cce = registraFalsa<TelaCartaCorrecaoCTe, CCeFalsa>(telas);
    cte(6);
    driver().click(QStringLiteral("btnCartaCorrecaoCTe"));
    EXPECT_EQ(telas.chamadas, QStringList{"gerenciarCCE 3"});
    EXPECT_EQ(telas.vivas, 0);
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5, 6}));

    // a second CT-e on the same trip
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"), {{"ID_CTE_PEDIDO", 3}, {"ID_CTE_VIAGEM", 1}, {"ID_CTE", 4}});
    // The reload after the first letter may have moved the current row, so CT-e 3 is placed again.
    ASSERT_TRUE(console->MainTable->Locate(QStringLiteral("ID_CTE"), 3));
    script.acknowledge(QStringLiteral("Atenção! Operação não permitida! O CTe está vinculado a uma Viagem que possui "
                                      "outros CTe´s vinculados."));
    driver().click(QStringLiteral("btnCartaCorrecaoCTe"));
    // Still the one call from before: the refusal comes before the screen is opened.
    EXPECT_EQ(telas.chamadas.size(), 1);
    EXPECT_EQ(script.prompts().back().type, ui::mtWarning);
}

TEST_F(ConsoleTelas, ARefusedCorrectionLetterStillReloadsTheList)
{
    const auto cce = registraFalsa<TelaCartaCorrecaoCTe, CCeFalsa>(telas);
    // The screen ends the action by itself. The driver's click lets no exception out to the test,
    // yet the new CT-e 6 must appear in the list.
    telas.durante = [] { throw ui::Abort(); };
    cte(6);
    driver().click(QStringLiteral("btnCartaCorrecaoCTe"));
    EXPECT_EQ(telas.vivas, 0);
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ConsoleTelas, TheCopyStartsFromTheCurrentCteOfTheCompanyAndIssuer)
{
    const auto copia = registraFalsa<TelaCteCopiar, CopiaFalsa>(telas);
    cte(6);
    driver().click(QStringLiteral("btnCopiar"));
    // The origin is handed over before the screen is shown: CT-e 3, company 1 and the issuer's
    // code 910, not its entity id 10.
    EXPECT_EQ(telas.chamadas, (QStringList{"AbreOrigem 3 1 910", "ShowModal"}));
    EXPECT_EQ(telas.vivas, 0);
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ConsoleTelas, TheXmlImportGetsTheChosenCompany)
{
    const auto importacao = registraFalsa<TelaCteImportarArquivoXML, ImportacaoFalsa>(telas);
    driver().choose(QStringLiteral("dblEmpresa"), QStringLiteral("( 02) FILIAL"));
    // CT-es 1 to 5 belong to company 1, so with company 2 chosen the reloaded list holds this one
    // alone.
    cte(6, {{"CODIGO_EMPRESA", 2}});
    console->btnImportarXMLClick(nullptr);
    EXPECT_EQ(telas.chamadas, QStringList{"ShowModal empresa 2"});
    EXPECT_EQ(telas.vivas, 0);
    EXPECT_EQ(lista(), QList<qint64>{6});
}

} // namespace
} // namespace zorva::cte_test
