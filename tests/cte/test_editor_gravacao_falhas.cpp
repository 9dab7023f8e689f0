// The editor's save failing at each of its writes: the database as before, the editor open with
// what was typed, and saving again stores exactly what an undisturbed save stores (the delivery
// place the failed save created is created again, the observations are written).
#include "BaseRecriada.h"
#include "SnapshotSemRelogio.h"

namespace zorva::cte_test {
namespace {

class GravacaoComFalhas : public BaseRecriada<Editor> {
protected:
    // A fresh demo and console: the same ids and sequences for every run.
    void recomeca()
    {
        recriaBase();
        cte(9001);
        db.insert(QStringLiteral("ZORVA_VEN.RELACIONAMENTO_ENTIDADE"), {{"ID_ENTIDADE", 201}, {"ID_TIPO_ENTIDADE", 1}});
    }

    // Types a new delivery place for the addressee and the observations, then saves; `antes`
    // runs just before the save button.
    void salva(const std::function<void(FormDriver&)>& antes)
    {
        altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
            escolhe(e.pcPrincipal, e.tbsDestinatario);
            f.choose(QStringLiteral("rdgDestinatarioEndTipo"), QStringLiteral("Local Entrega"));
            f.choose(QStringLiteral("DBLookupComboBox2"), QStringLiteral("NOVO LOCAL ..."));
            EXPECT_TRUE(f.focus(QStringLiteral("edtDestinatarioCep")));
            define("DESTINATARIO_CEP", QStringLiteral("80010-000"));
            EXPECT_TRUE(f.focus(QStringLiteral("edtDestinatarioNumero")));
            escolhe(e.pcPrincipal, e.tbsObservacao);
            f.type(QStringLiteral("dbmObservacoesGerais"), QStringLiteral("ENTREGAR PELA MANHA"));
            antes(f);
            f.click(QStringLiteral("B_Grava"));
        });
    }

    test::Snapshot foto() { return fotoSemRelogio(db.connection()); }
};

TEST_F(GravacaoComFalhas, AFailureAtEachWriteLeavesNothingAndTheRetryStoresTheUndisturbedSave)
{
    recomeca();
    const test::Snapshot inicial = foto();
    int pontos = 0;
    {
        test::FaultInjector contagem(db.connection());
        salva([&](FormDriver&) { contagem.clear(); });
        pontos = contagem.writes();
    }
    const test::Snapshot esperado = foto();
    ASSERT_NE(test::diff(inicial, esperado), "");
    EXPECT_EQ(gravado(9001, "OBSERVACOES_GERAIS").toString(), QStringLiteral("ENTREGAR PELA MANHA"));
    const qint64 local = gravado(9001, "DESTINATARIO_ID_LOCAL_ENTREGA").toLongLong();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.LOCAL_ENTREGA"), QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA = :l"),
                       {{"l", local}}),
              1);
    ASSERT_GE(pontos, 3) << "the CT-e, its new place and its observations";

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        recomeca();
        test::FaultInjector falhas(db.connection());
        salva([&](FormDriver& f) {
            falhas.failAt(ponto);
            script.acknowledge(test::FaultInjector::message());
            f.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(falhas.fired());
            EXPECT_TRUE(f.isOpen());
            EXPECT_EQ(test::diff(inicial, foto()), "");
            EXPECT_FALSE(db.connection().inTransaction());
            EXPECT_EQ(valor("DESTINATARIO_CEP").toString(), QStringLiteral("80010-000")) << "the edits are kept";
            EXPECT_EQ(valor("DESTINATARIO_ID_LOCAL_ENTREGA").toLongLong(), 0)
                << "the place the failed save registered went with it";
            EXPECT_TRUE(valor("TIPO_AMBIENTE").isNull()) << "the save's completions went with it";
            falhas.clear();
        });
        EXPECT_EQ(test::diff(esperado, foto()), "");
        EXPECT_TRUE(script.scriptDone());
    }
}

} // namespace
} // namespace zorva::cte_test
