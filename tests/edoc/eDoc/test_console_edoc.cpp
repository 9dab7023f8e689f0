// From the console to the manager: two CT-es in typing ticked on the console go, through the
// "eDoc" button, to the real manager screen, which sends them to the fake manager: one is
// authorised, the other rejected and back in typing.
#include "TelaEDocFixture.h"

#include "cte/U_Cte.h"
#include "shell/C_PesquisaGlobal.h"

namespace zorva::edoc_test {
namespace {

class ConsoleParaEDoc : public TelaEDocFixture {
protected:
    void SetUp() override
    {
        CriaPesquisasGlobais();
        registraEDoc();
    }
    void TearDown() override
    {
        console.reset();
        ServicoTela<TelaEDoc>::Registra({});
        LiberaPesquisasGlobais();
    }
    std::unique_ptr<TF_Cte> console;
};

TEST_F(ConsoleParaEDoc, BotaoEDocEnviaOsMarcados)
{
    // Two CT-es in typing of today, which the console lists.
    for (qint64 id : emDigitacao(2))
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET DATA_EMISSAO = TRUNC(SYSDATE) + 0.5 WHERE ID_CTE = :id"), {{"id", id}});
    console = std::make_unique<TF_Cte>();
    console->Show();
    ui::TcxGrid& grade = *console->cxgCTe;
    QList<qint64> ids;
    for (int i = 0; i < grade.RowCount() && ids.size() < 2; ++i) {
        const qint64 id = grade.Row(i).Value(QStringLiteral("ID_CTE")).toLongLong();
        if (db.count(QStringLiteral("ZORVA_FIS.CTE"),
                     QStringLiteral("ID_CTE = :id AND SITUACAO = 'D' AND TIPO_CTE = 0 AND CHAVE_ACESSO IS NOT NULL"),
                     {{"id", id}})
            == 1) {
            grade.ToggleCheck(i, 0);
            ids << id;
        }
    }
    ASSERT_EQ(ids.size(), 2) << "the console lists the demo's CT-es in typing";
    manager.setOutcome(chave(ids[1]), {.situacao = QStringLiteral("REJEITADA"), .cstat = QStringLiteral("539"),
                                       .motivo = QStringLiteral("Rejeicao: CFOP invalido")});

    QStringList vermelho;
    interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
        ASSERT_NE(F_eDoc, nullptr);
        EXPECT_EQ(F_eDoc->cxGridDBTCTeAvulso->RowCount(), 2);
        f.click(QStringLiteral("btnEnvia"));
        for (int i = 0; i < F_eDoc->RichProgresso->Lines().size(); ++i)
            if (F_eDoc->RichProgresso->LineColor(i) == ui::clRed)
                vermelho << F_eDoc->RichProgresso->Lines()[i];
        f.close();
    });
    test::FormDriver(*console).click(QStringLiteral("B_eDoc"));

    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
    EXPECT_FALSE(coluna(ids[0], "NUMERO_PROTOCOLO").isEmpty());
    EXPECT_TRUE(coluna(ids[0], "ARQUIVO_CTE").startsWith(QStringLiteral("<cteProc")));
    EXPECT_EQ(coluna(ids[1], "SITUACAO"), QStringLiteral("D"));
    EXPECT_TRUE(vermelho.join(QLatin1Char('\n')).contains(QStringLiteral("Rejeicao: CFOP invalido")));
    EXPECT_EQ(F_eDoc, nullptr) << "the manager is released";
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
