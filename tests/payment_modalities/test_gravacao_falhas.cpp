// The modality save failing at each of its writes (the modality row, then the title's uncovered
// amount): the database as before, the editor open with what was typed and the row in edit, one
// message; saving again stores what an undisturbed save stores.
#include "FixtureModalidade.h"

#include "database/FaultInjector.h"
#include "interaction/FormDriver.h"

#include <QRegularExpression>

namespace zorva::modalidade_test {
namespace {

class GravacaoComFalhas : public Modalidades {
protected:
    // The stored data; the key of a modality row is drawn when the row is inserted, before the
    // save, so it is left out.
    test::Snapshot foto()
    {
        static const QRegularExpression chave(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE=\\d+"));
        test::Snapshot fotografia = test::snapshot(db);
        for (auto& [tabela, linhas] : fotografia)
            for (QString& linha : linhas)
                linha.replace(chave, QStringLiteral("ID_TITULO_PAGAR_MODALIDADE=#"));
        return fotografia;
    }

    // Back to the title without modalities.
    void recomeca()
    {
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE"));
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = 1000"));
        abre();
    }

    // A new Itaú TED of 250.00 typed into the editor; `antes` runs just before the save button.
    void salva(const std::function<void(test::FormDriver&)>& antes)
    {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
            f.type(QStringLiteral("DBEdit2"), QStringLiteral("341"));
            f.pressKey(Qt::Key_Tab);
            f.choose(QStringLiteral("dbFormaLancamentoItau"), QStringLiteral("TED - OUTRO TITULAR"));
            EXPECT_TRUE(f.focus(QStringLiteral("dbValorItau")));
            f.pressKey(Qt::Key_A, Qt::ControlModifier);
            f.type(QStringLiteral("dbValorItau"), QStringLiteral("250"));
            antes(f);
            f.click(QStringLiteral("B_Grava"));
        });
        tela->NovoRegistro(*modalidades);
    }
};

TEST_F(GravacaoComFalhas, CadaEscritaQueFalhaNaoDeixaNadaEARepeticaoGravaOMesmo)
{
    criaEditor();
    recomeca();
    const test::Snapshot inicial = foto();
    int pontos = 0;
    {
        test::FaultInjector contagem(db);
        salva([&](test::FormDriver&) { contagem.clear(); });
        pontos = contagem.writes();
    }
    const test::Snapshot esperado = foto();
    ASSERT_NE(test::diff(inicial, esperado), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VALOR_CARTEIRA FROM ZORVA_FIN.TITULO_PAGAR")).toDouble(), 750.0);
    ASSERT_EQ(pontos, 2) << "the modality row and the title's uncovered amount";

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        recomeca();
        test::FaultInjector falhas(db);
        salva([&](test::FormDriver& f) {
            falhas.failAt(ponto);
            script.acknowledge(test::FaultInjector::message());
            f.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(falhas.fired());
            EXPECT_TRUE(f.isOpen());
            EXPECT_EQ(test::diff(inicial, foto()), QString());
            EXPECT_FALSE(db.connection().inTransaction());
            EXPECT_TRUE(db::IsEditState(modalidades->State())) << "the row stays in edit";
            EXPECT_EQ(valor("VALOR").toDouble(), 250.0) << "the edits are kept";
            EXPECT_EQ(valor("MODALIDADE_PAGAMENTO").toString(), QStringLiteral("41"));
            falhas.clear();
        });
        EXPECT_EQ(test::diff(esperado, foto()), QString());
        EXPECT_TRUE(script.scriptDone());
    }
}

} // namespace
} // namespace zorva::modalidade_test
