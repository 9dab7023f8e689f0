// A copy that fails at any of its writes leaves the database as it was (no number of the series
// used up, no half-copied CT-e), says so once, and copying again stores what an undisturbed copy
// stores.
#include "test_copiar_fixture.h"

#include "SnapshotSemRelogio.h"

namespace zorva::cte_test {
namespace {

class CopiaComFalhas : public Copia {
protected:
    // The demo, fresh: the same ids, numbers and sequences for every run.
    void recomeca()
    {
        dialogo.reset();
        LiberaPesquisasGlobais();
        db.~TestDatabase();
        new (&db) test::TestDatabase();
        Copia::SetUp();
    }

    void copia(const std::function<void()>& antesDeGravar = {})
    {
        abre(1004);
        if (antesDeGravar)
            antesDeGravar();
        driver().click(QStringLiteral("B_Grava"));
    }
};

TEST_F(CopiaComFalhas, AFailureAtEachWriteLeavesNoTraceAndTheRetryStoresTheUndisturbedCopy)
{
    recomeca();
    const test::Snapshot inicial = fotoSemRelogio(db.connection());
    int pontos = 0;
    {
        test::FaultInjector contagem(db.connection());
        script.acknowledge(QStringLiteral("CTe Copiado"));
        copia();
        pontos = contagem.writes();
    }
    const test::Snapshot esperado = fotoSemRelogio(db.connection());
    ASSERT_NE(test::diff(inicial, esperado), "");
    ASSERT_GT(pontos, 2);

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        recomeca();
        const std::size_t mensagens = script.prompts().size();
        test::FaultInjector falhas(db.connection());
        script.acknowledge(QStringLiteral("Problemas ao Copiar CTe!"));
        copia([&] { falhas.failAt(ponto); });
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(script.prompts().size(), mensagens + 1) << "one message for one failure";
        EXPECT_EQ(test::diff(inicial, fotoSemRelogio(db.connection())), "") << "no number, no row left behind";
        EXPECT_FALSE(db.connection().inTransaction());

        falhas.clear();
        script.acknowledge(QStringLiteral("CTe Copiado"));
        driver().click(QStringLiteral("B_Grava"));
        EXPECT_EQ(test::diff(esperado, fotoSemRelogio(db.connection())), "");
        EXPECT_TRUE(script.scriptDone());
    }
}

} // namespace
} // namespace zorva::cte_test
