// The save of a CT-e's new title failing at each of its writes (the link to the CT-e, the title,
// the second post of the extended due date): the database as before, the editor open with what
// was typed and one message; saving again stores what an undisturbed save stores.
#include "../cte/BaseRecriada.h"
#include "../cte/SnapshotSemRelogio.h"
#include "test_titulo_fixture.h"

namespace zorva::receivables_test {
namespace {

class GravacaoTitulo : public cte_test::BaseRecriada<Titulos> {
protected:
    void recomeca()
    {
        recriaBase();
        cte(9001, {{"TOMADOR_PAPEL", 3}});
    }

    // A Saturday: the save posts the title again with the Monday after it.
    QDateTime sabado() const
    {
        QDateTime d = hoje.addDays(20);
        while (d.date().dayOfWeek() != 6)
            d = d.addDays(1);
        return d;
    }

    // Types the title; `grava` saves it. `inicial` is the database as the editor opened.
    void salva(const std::function<void(FormDriver&, TF_Titulo_Receber_Novo_Detalhe&)>& grava)
    {
        incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            inicial = foto();
            digitaTitulo(t);
            substitui(t, QStringLiteral("dbeVencimentoOriginal"), data(sabado()));
            t.focus(QStringLiteral("dbeObservacao"));
            grava(t, e);
        });
    }

    test::Snapshot foto() { return cte_test::fotoSemRelogio(db.connection()); }

    test::Snapshot inicial;
};

TEST_F(GravacaoTitulo, AFailureAtEachWriteLeavesNothingAndTheRetryStoresTheUndisturbedSave)
{
    recomeca();
    int pontos = 0;
    salva([&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&) {
        test::FaultInjector contagem(db.connection());
        t.click(QStringLiteral("B_Grava"));
        pontos = contagem.writes();
    });
    const test::Snapshot esperado = foto();
    EXPECT_EQ(links(9001), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "DATA_VENCIMENTO").toDateTime(), sabado().addDays(2));
    ASSERT_GE(pontos, 3) << "the link, the link again on the second post, the title";

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        recomeca();
        test::FaultInjector falhas(db.connection());
        salva([&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            falhas.failAt(ponto);
            const int antes = int(script.prompts().size());
            script.acknowledge(test::FaultInjector::message());
            t.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(falhas.fired());
            EXPECT_EQ(int(script.prompts().size()), antes + 1) << "one message";
            EXPECT_TRUE(t.isOpen());
            EXPECT_EQ(test::diff(inicial, foto()), "");
            EXPECT_FALSE(db.connection().inTransaction());
            EXPECT_EQ(e.dbeValor->text(), QStringLiteral("1.234,56")) << "the edits are kept";
            EXPECT_EQ(e.dbeConta->text(), QString::number(dbside::kDemoContaReceita));
            falhas.clear();
            t.click(QStringLiteral("B_Grava"));
            EXPECT_FALSE(t.isOpen());
        });
        EXPECT_EQ(test::diff(esperado, foto()), "");
        EXPECT_TRUE(script.scriptDone());
    }
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// A change of an existing title saved with a new observation: the title's row and the
// observation are stored together or not at all.
class GravacaoObservacao : public cte_test::BaseRecriada<Titulos> {
protected:
    void recomeca()
    {
        recriaBase();
        db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CODIGO_COOPERATIVA = 1"));
        cte(9001, {{"TOMADOR_PAPEL", 3}});
        tituloDoCte(9001, QStringLiteral("9001-1"));
    }

    void salva(const std::function<void(FormDriver&, TF_Titulo_Receber_Novo_Detalhe&)>& grava)
    {
        alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            inicial = foto();
            substitui(t, QStringLiteral("dbeMulta"), QStringLiteral("7,5"));
            escolhe(e.PageControl1, e.tsObservacoes);
            t.click(QStringLiteral("btAdicionaObservacao"));
            for (const auto& [coluna, valor] : {std::pair{"OBSERVACAO1", "12"}, {"OBSERVACAO2", "4512"}, {"OBSERVACAO3", "1"},
                                                {"OBSERVACAO4", "250,00"}})
                e.Q_Observacao->FieldByName(QLatin1String(coluna)).SetValue(QLatin1String(valor));
            grava(t, e);
        });
    }

    test::Snapshot foto() { return cte_test::fotoSemRelogio(db.connection()); }

    test::Snapshot inicial;
};

TEST_F(GravacaoObservacao, AFailureAtEachWriteLeavesNothingAndTheRetryStoresTheUndisturbedSave)
{
    recomeca();
    int pontos = 0;
    salva([&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_TRUE(e.tsObservacoes->TabVisible());
        test::FaultInjector contagem(db.connection());
        t.click(QStringLiteral("B_Grava"));
        pontos = contagem.writes();
    });
    const test::Snapshot esperado = foto();
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "MULTA").toDouble(), 7.5);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_OBSERVACAO"), QStringLiteral("OBSERVACAO2 = '4512'")), 1);
    ASSERT_GE(pontos, 2) << "the title and its observation";

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        recomeca();
        test::FaultInjector falhas(db.connection());
        salva([&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            falhas.failAt(ponto);
            script.acknowledge(test::FaultInjector::message());
            t.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(falhas.fired());
            EXPECT_TRUE(t.isOpen());
            EXPECT_EQ(test::diff(inicial, foto()), "");
            EXPECT_EQ(e.dbeMulta->text(), QStringLiteral("7,50")) << "the edits are kept";
            EXPECT_EQ(e.Q_Observacao->RecordCount(), 1);
            falhas.clear();
            t.click(QStringLiteral("B_Grava"));
            EXPECT_FALSE(t.isOpen());
        });
        EXPECT_EQ(test::diff(esperado, foto()), "");
        EXPECT_TRUE(script.scriptDone());
    }
}

TEST_F(Titulos, AnObservationWithoutItsValueIsDroppedAndTheTabShowsOnlyForCooperatives)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    tituloDoCte(9001, QStringLiteral("9001-1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_FALSE(e.tsObservacoes->TabVisible());
        t.click(QStringLiteral("B_Sair"));
    });
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CODIGO_COOPERATIVA = 1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsObservacoes);
        t.click(QStringLiteral("btAdicionaObservacao"));
        e.Q_Observacao->FieldByName(QStringLiteral("OBSERVACAO1")).SetValue(QStringLiteral("12"));
        e.Q_Observacao->Post();
        EXPECT_TRUE(e.Q_Observacao->IsEmpty()) << "no value: the row goes";
        t.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_OBSERVACAO")), 0);
}

} // namespace
} // namespace zorva::receivables_test
