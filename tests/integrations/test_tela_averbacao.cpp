// The manager screen with the real endorsement client against the fake insurer, on the demo
// installation: a sent CT-e is endorsed, its cancellation has the endorsement cancelled, and a
// cancellation the insurer refused is sent again by the pending pass of the next run.
#include "TelaEDocFixture.h"

#include "fakes/FakeSeguradora.h"
#include "integrations/Integracoes.h"

#include "dbside/demo/DemoIntegracoes.h"
#include "edoc/services/ServicosDocumentos.h"
#include "edoc/services/ServicosIntegracao.h"

namespace zorva::edoc_test {
namespace {

// Drives the document screen as a user would, with the real endorsement client talking to a fake
// insurer over a local URL. Sending or cancelling a CT-e on the screen triggers a call to the
// insurer, and the tests compare that call, the CTE_SEGURO row and the coloured lines of the
// screen's log. The constructor prepares services, demo data and URL before a screen is opened,
// and the helpers keep the log lines in verde and vermelho for checks after it closes.
class AverbacaoIntegrada : public TelaEDocFixture {
protected:
    AverbacaoIntegrada()
    {
        RegistraIntegracoes();
        // Needed only while the demo data load, which is why it is removed right after. The
        // password reaches the insurer's call later, as the first test checks.
        qputenv("ZORVA_SEGURADORA_SENHA", "senha-seguradora");
        dbside::loadIntegracoesDemoData(db);
        qunsetenv("ZORVA_SEGURADORA_SENHA");
        qputenv("ZORVA_AVERBACAO_URL", seguradora.url(fakes::FakeSeguradora::Path).toUtf8());
        // Fixes the insurer's clock so that the stored endorsement date can be compared to the
        // second.
        seguradora.setDataHora(QDateTime(QDate(2026, 12, 17), QTime(10, 20, 30)));
    }
    ~AverbacaoIntegrada() override { qunsetenv("ZORVA_AVERBACAO_URL"); }

    // A column name cannot be a bind variable, so it is placed in the SQL text while the id is
    // bound. MAX gives one row even when the CT-e has no insurance row, and the null then reads as
    // an empty string.
    QString seguro(qint64 id, const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT MAX(%1) FROM ZORVA_FIS.CTE_SEGURO WHERE ID_CTE = :id").arg(QLatin1String(coluna)),
                         {{"id", id}})
            .toString();
    }
    void enviar(const QList<qint64>& ids)
    {
        entregar(ids);
        abrir([&](test::FormDriver& f) {
            marcar(ids);
            f.click(QStringLiteral("btnEnvia"));
            // Read while the screen is still open; each call replaces the lines kept from the one
            // before.
            verde = linhas(ui::clGreen);
        });
    }
    void cancelar(qint64 id)
    {
        abrir([&](test::FormDriver& f) {
            marcar({id});
            // The answer and the dialog handler are registered before the click, because the click
            // itself opens the question and the justification form.
            interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar"));
            interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
                d.type(QStringLiteral("MemoJustificativaCancelamento"), QStringLiteral("Erro no valor do frete informado"));
                d.click(QStringLiteral("B_Sair"));
            });
            f.click(QStringLiteral("btnCancela"));
            vermelho = linhas(ui::clRed);
        });
    }

    fakes::FakeSeguradora seguradora;
    QStringList verde;
    QStringList vermelho;
};

// Follows two CT-es through one story: both are endorsed, b's cancellation is refused and left
// pending, and a's later cancellation carries b's along.
TEST_F(AverbacaoIntegrada, EnvioCancelamentoEPendente)
{
    const QList<qint64> ids = emDigitacao(2);
    ASSERT_EQ(ids.size(), 2);
    const qint64 a = ids[0], b = ids[1];
    enviar({a, b});
    ASSERT_EQ(coluna(a, "SITUACAO"), QStringLiteral("A"));
    // One call for each CT-e sent; the first is a's, as the XML comparison below confirms.
    ASSERT_EQ(seguradora.chamadas().size(), 2);
    const fakes::FakeSeguradoraChamada primeira = seguradora.chamadas().first();
    EXPECT_EQ(primeira.args.value("usuario"), QStringLiteral("demo"));
    EXPECT_EQ(primeira.args.value("senha"), QStringLiteral("senha-seguradora"));
    EXPECT_EQ(primeira.args.value("codatm"), QStringLiteral("DEMO01"));
    EXPECT_EQ(primeira.args.value("xmlCTe"), coluna(a, "ARQUIVO_CTE"));
    EXPECT_EQ(seguro(a, "SITUACAO_AVERBACAO"), QStringLiteral("A"));
    EXPECT_EQ(seguro(a, "NUMERO_AVERBACAO"), QStringLiteral("0654321000000001"));
    EXPECT_EQ(seguro(a, "ORIGEM_AVERBACAO"), QStringLiteral("A"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TO_CHAR(MAX(DATA_AVERBACAO), 'DD/MM/YYYY HH24:MI:SS') "
                                       "FROM ZORVA_FIS.CTE_SEGURO WHERE ID_CTE = :id"), {{"id", a}}).toString(),
              QStringLiteral("17/12/2026 10:20:30"));
    EXPECT_TRUE(seguro(a, "XML_RETORNO_AVERBACAO").startsWith(QStringLiteral("<Resposta><AVERBADO>")));
    EXPECT_TRUE(verde.contains(QStringLiteral("Averbação Seguro. CTe ") + coluna(a, "NUMERO_DOCUMENTO")
                               + QStringLiteral(" Averbado com Sucesso! Protocolo Averbação: 0654321000000001")))
        << verde.join('\n').toStdString();
    // The list shows the endorsement beside the CT-e.
    abrir([&](test::FormDriver&) {
        ui::TcxGrid& grade = *tela->cxGridDBTCTeAvulso;
        // The cell is read by column position, looked up from the field name so that the check
        // does not depend on the column order.
        const int numero = grade.ColumnByField(QStringLiteral("NUMERO_AVERBACAO"))->Index();
        for (int i = 0; i < grade.RowCount(); ++i)
            if (grade.Row(i).Value(QStringLiteral("ID_CTE")).toLongLong() == a) {
                EXPECT_EQ(grade.CellText(i, numero), QStringLiteral("0654321000000001"));
            }
    });

    // The insurer refuses b's cancellation: it waits in "P" (the pending pass of the same run
    // tries once more and is refused again).
    seguradora.responde(fakes::FakeSeguradora::Resposta::Erro, QStringLiteral("105"), QStringLiteral("Fora do prazo"));
    // The insurer's refusal does not undo the fiscal cancellation: the CT-e ends in C while its
    // endorsement waits in P.
    cancelar(b);
    ASSERT_EQ(coluna(b, "SITUACAO"), QStringLiteral("C"));
    EXPECT_EQ(seguradora.chamadas().last().args.value("xmlCTe"), coluna(b, "XML_CANCELAMENTO"));
    EXPECT_EQ(seguro(b, "SITUACAO_AVERBACAO"), QStringLiteral("P"));
    // Two red lines for one click: the refusal of the cancellation itself and the refusal of the
    // pending pass that follows it.
    EXPECT_EQ(vermelho.filter(QStringLiteral(". Erro: 105 | Fora do prazo")).size(), 2) << vermelho.join('\n').toStdString();

    // a's cancellation is endorsed, and the pending pass of the same run sends b's again.
    seguradora.responde(fakes::FakeSeguradora::Resposta::Averbado);
    const int antes = seguradora.chamadas().size();
    cancelar(a);
    // The first new call is a's cancellation and the second is b's pending one, so the last
    // recorded call must hold b's cancellation XML.
    ASSERT_EQ(seguradora.chamadas().size(), antes + 2);
    EXPECT_EQ(seguro(a, "SITUACAO_AVERBACAO"), QStringLiteral("C"));
    EXPECT_TRUE(seguro(a, "XML_RETORNO_CANCELAMENTO").startsWith(QStringLiteral("<Resposta><AVERBADO>")));
    EXPECT_EQ(seguro(b, "SITUACAO_AVERBACAO"), QStringLiteral("C"));
    EXPECT_EQ(seguradora.chamadas().last().args.value("xmlCTe"), coluna(b, "XML_CANCELAMENTO"));
}

// Without an answer (the insurer unreachable) nothing is stored and the run says why.
TEST_F(AverbacaoIntegrada, SeguradoraForaDoAr)
{
    // Replaces the URL set by the constructor with a port where nobody listens, so the connection
    // fails without any answer. The destructor clears the variable in either case.
    qputenv("ZORVA_AVERBACAO_URL",
            QByteArray("http://127.0.0.1:") + QByteArray::number(fakes::FakeServer::unusedPort()) + "/index.soap");
    const qint64 id = emDigitacao(1).first();
    entregar({id});
    abrir([&](test::FormDriver& f) {
        marcar({id});
        f.click(QStringLiteral("btnEnvia"));
        vermelho = linhas(ui::clRed);
    });
    // The CT-e stays authorised although the endorsement failed, and its endorsement state remains
    // empty rather than pending.
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QString());
    EXPECT_EQ(vermelho.filter(QStringLiteral("10061")).size(), 1) << vermelho.join('\n').toStdString();
}

// Registers empty services first and then the real ones, which must take their place. The
// registrations are shared by the whole process, so starting from empty ones keeps those left by
// earlier tests from satisfying the checks.
TEST(CargaDasIntegracoes, SubstituiOsSubstitutos)
{
    ServicoTela<ServicoAverbacao>::Registra({});
    ServicoTela<ServicoLogistica>::Registra({});
    ServicoTela<ServicoReclassificacao>::Registra({});
    ServicoTela<ServicoCieloCheckout>::Registra({});
    RegistraIntegracoes();
    EXPECT_TRUE(ServicoTela<ServicoAverbacao>::Registrada());
    EXPECT_TRUE(ServicoTela<ServicoLogistica>::Registrada());
    EXPECT_TRUE(ServicoTela<ServicoReclassificacao>::Registrada());
    EXPECT_TRUE(ServicoTela<ServicoCieloCheckout>::Registrada());
}

} // namespace
} // namespace zorva::edoc_test
