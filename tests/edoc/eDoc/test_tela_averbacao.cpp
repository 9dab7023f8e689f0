// The cargo-insurance endorsement after a send and after a cancellation: the integration is a
// test fake behind the seam; the reply decides what the CT-e's insurance rows keep and what the
// log shows.
#include "TelaEDocFixture.h"

#include "database/FaultInjector.h"

#include "cte/ServicoTela.h"
#include "edoc/services/ServicoAverbacao.h"

namespace zorva::edoc_test {
namespace {

// One call as the fake received it; the tests below expect modo 0 for an endorsement and 1 for its
// cancellation.
struct Chamada {
    int modo;
    qint64 id;
};

// Stands in for the insurer: it writes down each call and hands back one prepared reply.
class AverbacaoFalsa : public ServicoAverbacao {
public:
    AverbacaoFalsa(QList<Chamada>& chamadas, TXMLAverbacao resposta) : chamadas_(chamadas), resposta_(std::move(resposta)) {}
    void AverbarCTe(int modo, TXMLAverbacao& retorno, double id) override
    {
        chamadas_ << Chamada{modo, qint64(id)};
        // The whole reply is overwritten, so nothing that the caller had put into it survives.
        retorno = resposta_;
    }

private:
    // A reference to the fixture's list, because the fake itself is handed over as a unique_ptr.
    // The calls can still be read after it is gone, provided that the fixture outlives it.
    QList<Chamada>& chamadas_;
    TXMLAverbacao resposta_;
};

// Fails the first CT-e it is asked for, as an insurer whose answer was lost; endorses the others.
class AverbacaoQueFalhaAPrimeira : public AverbacaoFalsa {
public:
    using AverbacaoFalsa::AverbacaoFalsa;
    void AverbarCTe(int modo, TXMLAverbacao& retorno, double id) override
    {
        // The base records the call before the exception is thrown, so a failed CT-e is counted
        // among the calls too.
        AverbacaoFalsa::AverbarCTe(modo, retorno, id);
        if (!falhou_) {
            falhou_ = true;
            throw std::runtime_error("Sem resposta da seguradora: não se sabe se ela averbou");
        }
    }

private:
    // Belongs to the instance, so the fake has to serve the whole pass: a new one for each CT-e
    // would fail every time.
    bool falhou_ = false;
};

class Averbacao : public TelaEDocFixture {
protected:
    // The registration is static and outlives the test, while the registered function holds a
    // pointer to this fixture. Clearing it avoids a dangling pointer and gives the next test a
    // start without an integration.
    void TearDown() override { ServicoTela<ServicoAverbacao>::Registra({}); }
    // The reply is captured by value because callers pass a temporary, and the function runs
    // later, when the screen asks for the service.
    void responde(const TXMLAverbacao& r)
    {
        ServicoTela<ServicoAverbacao>::Registra(
            [this, r](QWidget*) { return std::make_unique<AverbacaoFalsa>(chamadas, r); });
    }
    // MAX returns a single row even when the CT-e has no insurance, so a missing row and an empty
    // column both read as an empty string. The column name is pasted into the statement because a
    // column cannot be a bound value.
    QString seguro(qint64 id, const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT MAX(%1) FROM ZORVA_FIS.CTE_SEGURO WHERE ID_CTE = :id").arg(QLatin1String(coluna)),
                         {{"id", id}})
            .toString();
    }
    // Delivers the CT-e, ticks it and presses send. The coloured log lines are copied inside the
    // callback, while the form is open, so the tests can look at them afterwards.
    void enviar(qint64 id)
    {
        entregar({id});
        abrir([&](test::FormDriver& f) {
            marcar({id});
            f.click(QStringLiteral("btnEnvia"));
            verde = linhas(ui::clGreen);
            vermelho = linhas(ui::clRed);
        });
    }
    QList<Chamada> chamadas;
    QStringList verde;
    QStringList vermelho;
};

// Protocol, date and XML are filled in for errors as well. That lets the error tests show that a
// protocol is not stored merely because the reply contains one.
TXMLAverbacao resposta(TTipoRetorno tipo, const char* erro = "")
{
    TXMLAverbacao r;
    r.tipoRetorno = tipo;
    r.NumDoc = QStringLiteral("1001");
    r.ProtocoloAverbacao = QStringLiteral("0654321000000099");
    r.DataAverbacao = QStringLiteral("17/12/2026");
    r.HoraAverbacao = QStringLiteral("10:20:30");
    r.XML = QStringLiteral("<retornoAverbacao/>");
    r.CodigoErro = QString::fromLatin1(erro);
    r.DescCompletaErro = QStringLiteral("Apólice vencida");
    return r;
}

TEST_F(Averbacao, EnvioAutorizadoEAverbado)
{
    responde(resposta(trAverbado));
    const qint64 id = emDigitacao(1).first();
    // Without this check a CT-e that has no insurance row would look the same as one whose
    // endorsement was not stored.
    ASSERT_FALSE(seguro(id, "ID_CTE_SEGURO").isEmpty()) << "the demo CT-e has an insurance row";
    enviar(id);
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].modo, 0);
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QStringLiteral("A"));
    EXPECT_EQ(seguro(id, "NUMERO_AVERBACAO"), QStringLiteral("0654321000000099"));
    EXPECT_EQ(seguro(id, "XML_RETORNO_AVERBACAO"), QStringLiteral("<retornoAverbacao/>"));
    EXPECT_TRUE(verde.contains(
        QStringLiteral("Averbação Seguro. CTe 1001 Averbado com Sucesso! Protocolo Averbação: 0654321000000099")));
    // The list shows the endorsement beside the CT-e.
    abrir([&](test::FormDriver&) {
        // The columns are looked up by field and not by position, so a change in the grid's layout
        // does not break the test. State A is displayed as "Aut".
        ui::TcxGrid& grade = *tela->cxGridDBTCTeAvulso;
        const int averbacao = grade.ColumnByField(QStringLiteral("NUMERO_AVERBACAO"))->Index();
        const int sit = grade.ColumnByField(QStringLiteral("SITUACAO_AVERBACAO"))->Index();
        EXPECT_EQ(grade.CellText(0, averbacao), QStringLiteral("0654321000000099"));
        EXPECT_EQ(grade.CellText(0, sit), QStringLiteral("Aut"));
    });
}

// Error 001 writes nothing to the insurance row: the state stays empty and the number is what it
// was before the send, although the reply carries a protocol. The log still gets its red line.
TEST_F(Averbacao, Erro001NaoGuardaNada)
{
    responde(resposta(trErroAverbacao, "001"));
    const qint64 id = emDigitacao(1).first();
    const QString antes = seguro(id, "NUMERO_AVERBACAO");
    enviar(id);
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QString());
    EXPECT_EQ(seguro(id, "NUMERO_AVERBACAO"), antes);
    EXPECT_TRUE(vermelho.contains(QStringLiteral("Averbação Seguro. CTe 1001. Erro: 001 | Apólice vencida")));
}

// With another code, here 105, the row is marked P, the state that the pending pass further down
// looks for. The expected line takes the document number from the CT-e's own row.
TEST_F(Averbacao, OutroErroFicaPendente)
{
    responde(resposta(trErroAverbacao, "105"));
    const qint64 id = emDigitacao(1).first();
    enviar(id);
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QStringLiteral("P"));
    EXPECT_TRUE(vermelho.contains(QStringLiteral("Averbação Seguro. CTe ") + coluna(id, "NUMERO_DOCUMENTO")
                                  + QStringLiteral(". Erro: 105 | Apólice vencida")));
}

// No reply is registered here, so there is no integration to call. The send must still be
// authorised and the insurance row stay as it was.
TEST_F(Averbacao, SemIntegracaoNadaMuda)
{
    const qint64 id = emDigitacao(1).first();
    enviar(id);
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QString());
}

TEST_F(Averbacao, CancelamentoCancelaAAverbacao)
{
    responde(resposta(trAverbado));
    const qint64 id = emDigitacao(1).first();
    enviar(id);
    // The send has already made one endorsement call; clearing the list leaves the cancellation's
    // call alone in it.
    chamadas.clear();
    abrir([&](test::FormDriver& f) {
        marcar({id});
        // The answer and the handler for the reason dialog are set before the click, because both
        // windows open while btnCancela is being handled.
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar"));
        interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
            d.type(QStringLiteral("MemoJustificativaCancelamento"), QStringLiteral("Erro no valor do frete informado"));
            d.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("btnCancela"));
    });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].modo, 1);
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QStringLiteral("C"));
    EXPECT_EQ(seguro(id, "XML_RETORNO_CANCELAMENTO"), QStringLiteral("<retornoAverbacao/>"));
}


// A CT-e carried by a trip order and listed in an MDF-e: the order's insurance row of the CT-e's
// insurer and the MDF-e's first insurance row follow the endorsement and its cancellation.
class AverbacaoViagemEMDFe : public Averbacao {
protected:
    void SetUp() override
    {
        id = emDigitacao(1).first();
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_PEDIDO, ID_CTE_VIAGEM, ID_CTE) VALUES (900, 900, :id)"),
                {{"id", id}});
        // Two insurance rows for the same order: the first with insurer 1, the second with insurer
        // 77. They show that the endorsement reaches the row of the CT-e's insurer and passes over
        // the other.
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM_PEDIDO_SEGURO (ID_CTE_VIAGEM_PEDIDO_SEGURO, ID_CTE_PEDIDO, "
                               "ID_SEGURADORA) VALUES (1, 900, 1)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM_PEDIDO_SEGURO (ID_CTE_VIAGEM_PEDIDO_SEGURO, ID_CTE_PEDIDO, "
                               "ID_SEGURADORA) VALUES (2, 900, 77)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, ID_CTE) "
                               "VALUES (900, 900, 1, :id)"),
                {{"id", id}});
        // Two rows alike but for their number, 901 and 902, so that a number stored in the wrong
        // row, or in both, would show.
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE_SEGURO (ID_MDFE_SEGURO, ID_MDFE, RESPONSAVEL_SEGURO) VALUES (901, 900, 4)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE_SEGURO (ID_MDFE_SEGURO, ID_MDFE, RESPONSAVEL_SEGURO) VALUES (902, 900, 4)"));
    }
    // Per insurance row of the MDF-e: its endorsement numbers and how many rows hold them.
    QStringList averbacoesMDFe()
    {
        QStringList r;
        for (int seguro : {901, 902}) {
            const test::Values chave{{"s", seguro}};
            // With one endorsement the result reads "901:0654321000000099x1"; a row without any
            // reads "902:x0", as MAX over no rows is null and gives empty text. The count after
            // the x is what exposes a duplicate.
            r << QStringLiteral("%1:%2x%3")
                     .arg(seguro)
                     .arg(db.scalar(QStringLiteral("SELECT MAX(NUMERO_AVERBACAO) FROM ZORVA_FIS.MDFE_SEGURO_AVERBACAO "
                                                   "WHERE ID_MDFE_SEGURO = :s"), chave).toString())
                     .arg(db.count(QStringLiteral("ZORVA_FIS.MDFE_SEGURO_AVERBACAO"), QStringLiteral("ID_MDFE_SEGURO = :s"), chave));
        }
        return r;
    }
    QString numeroViagem(int linha)
    {
        return db.scalar(QStringLiteral("SELECT NUMERO_AVERBACAO FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO_SEGURO "
                                        "WHERE ID_CTE_VIAGEM_PEDIDO_SEGURO = :l"),
                         {{"l", linha}})
            .toString();
    }
    // Puts the CT-e into state A directly in the table, so the endorsement can be run without a
    // send. The delivery comes after the update.
    void autorizar()
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", id}});
        entregar({id});
    }
    // Runs the endorsement from its own button. The same button cancels when the CT-e is in state
    // C, as the test below shows.
    void averbarAutorizado()
    {
        abrir([&](test::FormDriver& f) {
            marcar({id});
            f.click(QStringLiteral("btnAverbarSeguroManual"));
            vermelho = linhas(ui::clRed);
        });
    }
    qint64 id = 0;
};

TEST_F(AverbacaoViagemEMDFe, EnvioECancelamento)
{
    responde(resposta(trAverbado));
    enviar(id);
    EXPECT_EQ(numeroViagem(1), QStringLiteral("0654321000000099"));
    EXPECT_EQ(numeroViagem(2), QString()) << "another insurer's row";
    EXPECT_EQ(averbacoesMDFe(), (QStringList{"901:0654321000000099x1", "902:x0"}));
    // Endorsed again (a resolve), the MDF-e does not get the number twice.
    autorizar();
    averbarAutorizado();
    EXPECT_EQ(averbacoesMDFe(), (QStringList{"901:0654321000000099x1", "902:x0"}));

    TXMLAverbacao cancelada = resposta(trAverbado);
    // The cancellation gets a protocol of its own, so the number read afterwards shows that it
    // replaced the one of the endorsement.
    cancelada.ProtocoloAverbacao = QStringLiteral("0654321000000100");
    responde(cancelada);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'C' WHERE ID_CTE = :id"), {{"id", id}});
    abrir([&](test::FormDriver& f) {
        marcar({id});
        f.click(QStringLiteral("btnAverbarSeguroManual"));
    });
    // last() is used because the list still holds the two endorsement calls made earlier in this
    // test.
    EXPECT_EQ(chamadas.last().modo, 1);
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QStringLiteral("C"));
    EXPECT_EQ(seguro(id, "NUMERO_AVERBACAO"), QStringLiteral("0654321000000100"));
    EXPECT_EQ(averbacoesMDFe(), (QStringList{"901:x0", "902:x0"})) << "the cancelled endorsement leaves the MDF-e";
}

// A failure at each write of the stored endorsement: the rows as before, one red line, and the
// endorsement run again stores what an undisturbed one does.
class FalhaAoGuardarAverbacao : public AverbacaoViagemEMDFe, public testing::WithParamInterface<int> {};

// The parameter is the position of the write that fails: 1, 2 and 3, since testing::Range leaves
// out its end value.
TEST_P(FalhaAoGuardarAverbacao, NadaFicaPelaMetade)
{
    responde(resposta(trAverbado));
    autorizar();
    // This table is left out of the comparison because closing the screen writes to it, which has
    // nothing to do with the endorsement.
    const QStringList ignorar{QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")};
    // Taken after autorizar(), so the forced state A belongs to the starting point and does not
    // show up as a difference.
    const test::Snapshot antes = test::snapshot(db, ignorar);
    {
        test::FaultInjector falhas(db);
        falhas.failAt(GetParam());
        averbarAutorizado();
        // If the fault never fired, the endorsement went through whole and the comparison below
        // would fail for no reason; the case is skipped instead.
        if (!falhas.fired())
            GTEST_SKIP() << "the store has fewer writes";
    }
    EXPECT_TRUE(test::diff(antes, test::snapshot(db, ignorar)).isEmpty()) << test::diff(antes, test::snapshot(db, ignorar)).toStdString();
    EXPECT_EQ(vermelho.filter(test::FaultInjector::message()).size(), 1) << vermelho.join('\n').toStdString();
    // The injector went out of scope with the block above, so this second run is undisturbed and
    // must store all three parts.
    averbarAutorizado();
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QStringLiteral("A"));
    EXPECT_EQ(seguro(id, "NUMERO_AVERBACAO"), QStringLiteral("0654321000000099"));
    EXPECT_EQ(numeroViagem(1), QStringLiteral("0654321000000099"));
    EXPECT_EQ(averbacoesMDFe(), (QStringList{"901:0654321000000099x1", "902:x0"}));
}

// The store's writes: the CT-e's insurance, the trip order's, the MDF-e's row (the screen's own
// preferences are written later, when it closes).
INSTANTIATE_TEST_SUITE_P(Escritas, FalhaAoGuardarAverbacao, testing::Range(1, 4),
                         [](const testing::TestParamInfo<int>& i) { return "Escrita" + std::to_string(i.param); });

// The pending pass: cancelled CT-es whose endorsement cancellation failed before are sent again
// when their insurer asks for it and they were issued within its days; the user's ticks stay.
TEST_F(Averbacao, PassagemDasPendentes)
{
    responde(resposta(trAverbado));
    const QList<qint64> ids = emDigitacao(3);
    ASSERT_EQ(ids.size(), 3);
    // Three roles: one ticked by the user, one pending and recent, one pending and too old.
    const qint64 marcado = ids[0], pendente = ids[1], antigo = ids[2];
    // The insurer's window is 10 days. The CT-e issued 2 days ago falls inside it and the one from
    // 30 days ago outside; both are otherwise prepared alike, so age alone separates them.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.SEGURADORA SET BO_ENVIAR_AVERBACAO_PENDENTE = 1, NUMERO_DIA_ENVIO = 10"));
    for (qint64 c : {pendente, antigo})
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'P', XML_RETORNO_AVERBACAO = '<r/>' "
                               "WHERE ID_CTE = :id"),
                {{"id", c}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'C', DATA_EMISSAO = SYSDATE - 2 WHERE ID_CTE = :id"),
            {{"id", pendente}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'C', DATA_EMISSAO = SYSDATE - 30 WHERE ID_CTE = :id"),
            {{"id", antigo}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", marcado}});
    entregar({marcado});
    QList<qint64> marcadosDepois;
    abrir([&](test::FormDriver& f) {
        marcar({marcado});
        f.click(QStringLiteral("btnAverbarSeguroManual"));
        ui::TcxGrid& grade = *tela->cxGridDBTCTeAvulso;
        // The ticks are read after the pass, in the open form, because the pending CT-es are
        // processed without having been ticked and must not end up ticked.
        for (int i = 0; i < grade.RowCount(); ++i)
            if (grade.CellChecked(i, 0))
                marcadosDepois << grade.Row(i).Value(QStringLiteral("ID_CTE")).toLongLong();
    });
    // The ticked CT-e goes first, as an endorsement, and then the pending one, as a cancellation.
    // The old one is not called at all and keeps its P.
    ASSERT_EQ(chamadas.size(), 2);
    EXPECT_EQ(chamadas[0].id, marcado);
    EXPECT_EQ(chamadas[0].modo, 0);
    EXPECT_EQ(chamadas[1].id, pendente);
    EXPECT_EQ(chamadas[1].modo, 1);
    EXPECT_EQ(seguro(pendente, "SITUACAO_AVERBACAO"), QStringLiteral("C"));
    EXPECT_EQ(seguro(antigo, "SITUACAO_AVERBACAO"), QStringLiteral("P"));
    EXPECT_EQ(marcadosDepois, QList<qint64>{marcado});
}

// The pending CT-e is cancelled and issued today, so its age does not rule it out. What differs
// from the test above is that the insurer is not set to resend pending endorsements.
TEST_F(Averbacao, SeguradoraQueNaoReenviaFicaDeFora)
{
    responde(resposta(trAverbado));
    const QList<qint64> ids = emDigitacao(2);
    const qint64 pendente = ids[0];
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'P', XML_RETORNO_AVERBACAO = '<r/>' "
                           "WHERE ID_CTE = :id"),
            {{"id", pendente}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", ids[1]}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'C', DATA_EMISSAO = SYSDATE WHERE ID_CTE = :id"), {{"id", pendente}});
    entregar({ids[1]});
    abrir([&](test::FormDriver& f) {
        // Nothing is ticked, so a call could come from the pending pass alone.
        marcar({});
        f.click(QStringLiteral("btnAverbarSeguroManual"));
    });
    EXPECT_TRUE(chamadas.isEmpty());
}

TEST_F(Averbacao, FalhaDeUmCTeNaoParaOsSeguintes)
{
    const QList<qint64> ids = emDigitacao(3);
    ASSERT_EQ(ids.size(), 3);
    for (qint64 id : ids)
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", id}});
    const TXMLAverbacao averbado = resposta(trAverbado);
    // Registered directly instead of through responde(), which would build the fake that does not
    // fail.
    ServicoTela<ServicoAverbacao>::Registra(
        [this, averbado](QWidget*) { return std::make_unique<AverbacaoQueFalhaAPrimeira>(chamadas, averbado); });
    entregar(ids);
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnAverbarSeguroManual"));
        verde = linhas(ui::clGreen);
        vermelho = linhas(ui::clRed);
    });
    ASSERT_EQ(chamadas.size(), 3) << "every CT-e is tried";
    // The rows are found through the recorded calls and not through ids, so the test does not
    // depend on the order in which the grid processes them.
    EXPECT_EQ(seguro(chamadas[0].id, "SITUACAO_AVERBACAO"), QString()) << "the failed one stays as it was";
    EXPECT_EQ(seguro(chamadas[1].id, "SITUACAO_AVERBACAO"), QStringLiteral("A"));
    EXPECT_EQ(seguro(chamadas[2].id, "SITUACAO_AVERBACAO"), QStringLiteral("A"));
    // The lost answer gives one red line, and the two CT-es after it still get their green ones.
    EXPECT_EQ(vermelho.filter(QStringLiteral("Erro: Sem resposta da seguradora")).size(), 1) << vermelho.join('\n').toStdString();
    EXPECT_EQ(verde.filter(QStringLiteral("com Sucesso")).size(), 2) << verde.join('\n').toStdString();
}

} // namespace
} // namespace zorva::edoc_test
