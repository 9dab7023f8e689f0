// Deleting a CT-e from the console: only one in typing, and with it every row that belongs to it,
// all in one unit of work.
#include "test_editor_fixture.h"

#include "database/FaultInjector.h"

namespace zorva::cte_test {
namespace {

// Every child and grandchild table of a CT-e, the key column, and the parent column when the row
// hangs from a child row instead of the CT-e.
struct TabelaFilha {
    const char* tabela;
    const char* chave;
    const char* pai;
};
// A row's place in this table is part of its test key: for CT-e 9001 the entry at index 2 gets key
// 90012. The helpers below all work the keys out from the index again, so entries may be added or
// moved without touching them.
const TabelaFilha kFilhas[] = {
    {"ZORVA_FIS.CTE_CARGA", "ID_CTE_CARGA", "ID_CTE"},
    {"ZORVA_FIS.CTE_SEGURO", "ID_CTE_SEGURO", "ID_CTE"},
    {"ZORVA_FIS.CTE_COMPLEMENTO", "ID_CTE_COMPLEMENTO", "ID_CTE"},
    {"ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE", "ID_CTE_COMPLEMENTO_COMPONENTE", "ID_CTE_COMPLEMENTO"},
    {"ZORVA_FIS.CTE_DOCUMENTO", "ID_CTE_DOCUMENTO", "ID_CTE"},
    {"ZORVA_FIS.CTE_SERVICO_COMPONENTE", "ID_CTE_SERVICO", "ID_CTE"},
    {"ZORVA_FIS.CTE_VALE_PEDAGIO", "ID_CTE_VALE_PEDAGIO", "ID_CTE"},
    {"ZORVA_FIS.CTE_DOCANTERIOR", "ID_CTE_DOCANTERIOR", "ID_CTE"},
    {"ZORVA_FIS.CTE_VEICULO", "ID_CTE_VEICULO", "ID_CTE"},
    {"ZORVA_FIS.CTE_MOTORISTA", "ID_CTE_MOTORISTA", "ID_CTE"},
    {"ZORVA_FIS.CTE_PAGAMENTO_FRETE", "ID_CTE_PAGAMENTO_FRETE", "ID_CTE"},
    {"ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE", "ID_CTE_COMPONENTES_PAG", "ID_CTE_PAGAMENTO_FRETE"},
    {"ZORVA_FIS.CTE_PAGAMENTO_PRAZO", "ID_CTE_PAGAMENTO_PRAZO", "ID_CTE_PAGAMENTO_FRETE"},
    {"ZORVA_FIS.CTE_TITULO_RECEBER", "ID_CTE_TITULO_RECEBER", "ID_CTE"},
    {"ZORVA_VEN.CONTA_CORRENTE_ENTIDADE", "ID_CONTA_CORRENTE_ENTIDADE", "ID_CTE"},
};

// The helpers build, count and remove one CT-e's rows by the same key formula. Keys of
// neighbouring ids differ by 10 within a table, so 9001 and 9002 never collide there.
class Exclusao : public Editor {
protected:
    // A CT-e with one row in every child and grandchild table; the keys are 10 * id + n, and a
    // grandchild's parent is the child row of the same CT-e.
    void cteCompleto(qint64 id, const Values& extra = {})
    {
        cte(id, extra);
        qint64 n = 0;
        for (const auto& filha : kFilhas) {
            // A grandchild points to its parent row's key and not to the CT-e: for 9001 the
            // component of the complement gets 90012 as its parent.
            const bool neta = qstrcmp(filha.pai, "ID_CTE") != 0;
            Values linha{{filha.chave, 10 * id + n}, {filha.pai, neta ? QVariant(paiDe(id, filha.pai)) : QVariant(id)}};
            if (qstrcmp(filha.tabela, "ZORVA_FIS.CTE_TITULO_RECEBER") == 0)
                linha.emplace_back("SEQUENCIAL_TITULO_RECEBER", 10 * id + n);
            db.insert(QLatin1String(filha.tabela), linha);
            ++n;
        }
    }

    qint64 paiDe(qint64 id, const char* coluna)
    {
        for (qint64 n = 0; n < qint64(std::size(kFilhas)); ++n)
            if (qstrcmp(kFilhas[n].chave, coluna) == 0)
                return 10 * id + n;
        // No table has this column as its key; the entries above do not lead here.
        return 0;
    }

    // Rows of every child table that still belong to the CT-e.
    int linhasDe(qint64 id)
    {
        // Rows are counted by their own keys, not through the CT-e, so a grandchild whose parent
        // is already gone is still found. A complete CT-e counts 16: itself and 15 rows.
        int total = db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("ID_CTE = :id"), {{"id", id}});
        for (qint64 n = 0; n < qint64(std::size(kFilhas)); ++n)
            total += db.count(QLatin1String(kFilhas[n].tabela), QStringLiteral("%1 = :k").arg(QLatin1String(kFilhas[n].chave)),
                              {{"k", 10 * id + n}});
        return total;
    }

    void apaga(qint64 id)
    {
        // Works on the tables directly and by key, so it clears up equally well after a delete
        // that succeeded and one that was undone.
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"), {{"id", id}});
        for (qint64 n = 0; n < qint64(std::size(kFilhas)); ++n)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :k")
                        .arg(QLatin1String(kFilhas[n].tabela), QLatin1String(kFilhas[n].chave)),
                    {{"k", 10 * id + n}});
    }

    void exclui(qint64 id)
    {
        // The tests insert their CT-es behind the console's back, so the list is searched again
        // before the row is looked for.
        console->B_Localiza->Click();
        // A failed ASSERT leaves only this helper; the calling test goes on, and its own checks
        // then report the rows that are still there.
        ASSERT_TRUE(console->MainTable->Locate(QStringLiteral("ID_CTE"), id)) << "CT-e " << id << " not listed";
        FormDriver(*console).click(QStringLiteral("B_Exclui"));
    }
};

TEST_F(Exclusao, ACteInTypingGoesWithEveryRowOfItsOwnAndNoRowOfAnother)
{
    cteCompleto(9001);
    cteCompleto(9002);
    // The editor's lists last showed the other CT-e.
    altera(9002, [](FormDriver& f, TF_CteDetalhe&) { f.click(QStringLiteral("B_Sair")); });
    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
    exclui(9001);
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(linhasDe(9001), 0) << "no orphan rows";
    EXPECT_EQ(linhasDe(9002), 1 + int(std::size(kFilhas))) << "the other CT-e keeps all its rows";
    for (const auto& filha : kFilhas)
        if (qstrcmp(filha.pai, "ID_CTE") == 0) {
            // A second look through ID_CTE, independent of the key formula, for the tables that
            // have that column.
            EXPECT_EQ(db.count(QLatin1String(filha.tabela), QStringLiteral("ID_CTE = 9001")), 0) << filha.tabela;
        }
}

TEST_F(Exclusao, OnlyACteInTypingAndNotClosedMayBeDeleted)
{
    const std::pair<const char*, Values> casos[] = {
        {"authorised", {{"SITUACAO", "A"}}}, {"in processing", {{"SITUACAO", "P"}}},
        {"cancelled", {{"SITUACAO", "C"}}},  {"closed in typing", {{"FECHADO", 1}}},
    };
    // Refused CT-es stay in the tables, so each case takes the next id: 9001 to 9004 here and 9005
    // for the empty state below.
    qint64 id = 9001;
    for (const auto& [nome, extra] : casos) {
        SCOPED_TRACE(nome);
        cteCompleto(id, extra);
        const test::Snapshot antes = test::snapshot(db);
        // Only the refusal is scripted and no answer to the delete question, so the refusal has to
        // come first.
        script.acknowledge(QStringLiteral("Somente um CTe em digitação"));
        exclui(id);
        EXPECT_TRUE(script.scriptDone()) << "refused before the question";
        EXPECT_EQ(test::diff(antes, test::snapshot(db)), "");
        ++id;
    }
    cteCompleto(id, {{"SITUACAO", QVariant()}});
    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
    exclui(id);
    EXPECT_EQ(linhasDe(id), 0) << "an empty state is typing";
}

// A failure at any write of the delete leaves the CT-e and all its rows; deleting again then
// removes them all.
TEST_F(Exclusao, AFailureAtEachWriteOfTheDeleteLeavesEverythingAsItWas)
{
    cteCompleto(9001);
    cteCompleto(9002);
    const test::Snapshot inicial = test::snapshot(db);
    int pontos = 0;
    {
        // With no failure set, the injector only counts the writes of one good delete. That number
        // sets how many failure points the loop below goes through.
        test::FaultInjector contagem(db);
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        exclui(9001);
        pontos = contagem.writes();
    }
    // The state after a clean delete, which each repeated delete must reach exactly.
    const test::Snapshot esperado = test::snapshot(db);
    ASSERT_EQ(linhasDe(9001), 0);
    // At least one write for each of the 15 child tables and one for the CT-e. A lower count would
    // let the loop pass while skipping failure points.
    ASSERT_GE(pontos, int(std::size(kFilhas)) + 1);

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        // CT-e 9001 was deleted by the count or by the pass before, so both are rebuilt with the
        // same keys; the comparison that follows confirms that each pass starts from the same
        // state.
        apaga(9001);
        apaga(9002);
        cteCompleto(9001);
        cteCompleto(9002);
        ASSERT_EQ(test::diff(inicial, test::snapshot(db)), "");
        {
            test::FaultInjector falhas(db);
            falhas.failAt(ponto);
            script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
            // The user confirms and is then shown the injected error; the console handles it, so
            // exclui returns as usual.
            script.acknowledge(test::FaultInjector::message());
            exclui(9001);
            // Without this a failure that never struck could be taken for a good rollback.
            EXPECT_TRUE(falhas.fired());
            EXPECT_EQ(test::diff(inicial, test::snapshot(db)), "");
            // A transaction left open would draw the repeated delete into the failed unit of work.
            EXPECT_FALSE(db.connection().inTransaction());
        }
        // The injector's block has ended, so the same console deletes again without a fault, which
        // shows that the failure left nothing behind in the form either.
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        exclui(9001);
        EXPECT_EQ(test::diff(esperado, test::snapshot(db)), "");
        EXPECT_TRUE(script.scriptDone());
    }
}

} // namespace
} // namespace zorva::cte_test
