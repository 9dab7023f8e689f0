// The CT-e cancellation from the manager screen: the question, the justification dialog, the
// database part and the manager's answer; a refusal, a dialog left without confirming, the
// checks of the selection, and a failure at each write.
#include "TelaEDocFixture.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "edoc/dialogs/U_eDocCancelamento.h"

namespace zorva::edoc_test {
namespace {

const QString kJustificativa = QStringLiteral("Erro na digitacao do valor do frete");

class CancelamentoCTe : public TelaEDocFixture {
protected:
    // An authorised CT-e: the row and the manager's copy.
    qint64 autorizado()
    {
        const qint64 id = emDigitacao(1).first();
        entregar({id});
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A', NUMERO_PROTOCOLO = '142260000000001', "
                               "USUARIO_TRANSMISSAO = 'OUTRO' WHERE ID_CTE = :id"),
                {{"id", id}});
        fakes::FakeManagerDocument d;
        d.kind = QStringLiteral("cte");
        d.chave = chave(id);
        d.protocolo = QStringLiteral("142260000000001");
        manager.put(d);
        return id;
    }

    // Ticks the CT-e, clicks "Cancela", confirms and types the justification (then OK or Sair).
    void cancelar(qint64 id, const QString& justificativa, bool confirmar = true,
                  const std::function<void()>& antesDoClique = {})
    {
        abrir([&](test::FormDriver& f) {
            marcar({id});
            ASSERT_TRUE(tela->btnCancela->isEnabled());
            interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar esta(s) CTe(s)?"));
            interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
                d.type(QStringLiteral("MemoJustificativaCancelamento"), justificativa);
                d.click(confirmar ? QStringLiteral("B_Sair") : QStringLiteral("SpeedButton3"));
            });
            if (antesDoClique)
                antesDoClique();
            f.click(QStringLiteral("btnCancela"));
            verde = linhas(ui::clGreen);
            vermelho = linhas(ui::clRed);
        });
    }

    // Cancels with the write `escrita` failing; a failure of the write `confirmacao` (the
    // manager's confirmation) is also shown in the error box, any other is a red line of the log.
    // False when the cancellation has fewer writes.
    bool cancelarFalhando(qint64 id, int escrita, int confirmacao)
    {
        test::FaultInjector falhas(db);
        falhas.failAt(escrita);
        cancelar(id, kJustificativa, true, [&] {
            if (escrita == confirmacao)
                interacao.acknowledge(QStringLiteral("Ocorreu um erro durante o cancelamento da CTe."));
        });
        return falhas.fired();
    }

    bool perguntado(qint64 id) { return manager.document(chave(id))->situacao == QLatin1String("CANCELADA"); }

    QStringList verde;
    QStringList vermelho;
};

TEST_F(CancelamentoCTe, CancelaComJustificativa)
{
    const qint64 id = autorizado();
    cancelar(id, QStringLiteral("  ") + kJustificativa + QStringLiteral(" "));

    const auto copia = manager.document(chave(id));
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
    EXPECT_EQ(coluna(id, "NUMERO_PROTOCOLO_CANCELAMENTO"), copia->protocoloCancelamento);
    EXPECT_EQ(coluna(id, "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
    EXPECT_EQ(coluna(id, "USUARIO_CANCELAMENTO"), QStringLiteral("DEMO"));
    EXPECT_TRUE(coluna(id, "XML_CANCELAMENTO").contains(QStringLiteral("<procEventoCTe")));
    EXPECT_FALSE(coluna(id, "DATA_CANCELAMENTO").isEmpty());
    EXPECT_TRUE(verde.contains(QStringLiteral("Evento registrado e vinculado a CT-e")));
    bool pedido = false;
    for (const auto& r : manager.requests())
        pedido = pedido || (r.path.endsWith("/cte/cancela")
                            && QString::fromUtf8(r.body).contains(QStringLiteral("Justificativa=Erro+na+digitacao+do+valor")));
    EXPECT_TRUE(pedido);
    EXPECT_TRUE(interacao.scriptDone());
}

// The package's cancellation runs once per cancelled CT-e: by the cancellation itself on the
// screen's path (the state setter does not run it again), by the state setter when a resolve
// finds the CT-e cancelled at the manager.
class PacoteCancelamento : public CancelamentoCTe {
protected:
    void SetUp() override
    {
        const QString nome = QStringLiteral("ZORVA_FIS.PKG_CTE.CANCELAR_CTE");
        const auto original = db.connection().routines().find(nome);
        ASSERT_TRUE(original);
        db.connection().routines().add(nome, original->access, [this, original](db::Connection& c, db::RoutineArgs& a) {
            ++chamadas;
            return original->body(c, a);
        }, original->modes);
    }
    int chamadas = 0;
};

TEST_F(PacoteCancelamento, UmaVezNoCancelamentoPelaTela)
{
    const qint64 id = autorizado();
    cancelar(id, kJustificativa);
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
    EXPECT_EQ(chamadas, 1);
}

TEST_F(PacoteCancelamento, UmaVezQuandoOResolveAchaOCTeCancelado)
{
    const qint64 id = autorizado();
    fakes::FakeManagerDocument d = *manager.document(chave(id));
    d.situacao = QStringLiteral("CANCELADA");
    d.cstat = QStringLiteral("101");
    d.dtCancelamento = QStringLiteral("18/12/2026 10:00:00");
    manager.put(d);
    abrir([&](test::FormDriver&) { tela->setarSituacaoCTeCancelado(chave(id), QStringLiteral("R"), double(id)); });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
    EXPECT_EQ(chamadas, 1);
}

TEST_F(CancelamentoCTe, RecusaDoServidorNaoMudaNada)
{
    const qint64 id = autorizado();
    const test::Snapshot antes = test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")});
    cancelar(id, kJustificativa, true, [&] {
        fakes::FakeAnswer a;
        a.body = QStringLiteral("|220|Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao").toUtf8();
        manager.inject(QStringLiteral("cte"), QStringLiteral("cancela"), a);
        interacao.acknowledge(QStringLiteral("Ocorreu um erro durante o cancelamento da CTe."));
    });
    EXPECT_TRUE(test::diff(antes, test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")})).isEmpty()) << test::diff(antes, test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")})).toStdString();
    EXPECT_TRUE(vermelho.contains(QStringLiteral("Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao")));
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(CancelamentoCTe, ErroDeTransporteDeixaEmProcessamento)
{
    const qint64 id = autorizado();
    cancelar(id, kJustificativa, true, [&] {
        fakes::FakeAnswer a;
        a.status = 502;
        manager.inject(QStringLiteral("cte"), QStringLiteral("cancela"), a);
        interacao.acknowledge(QStringLiteral("Ocorreu um erro durante o cancelamento da CTe."));
    });
    // The outcome at the authority is unknown: the resolve settles it.
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("P"));
    EXPECT_TRUE(coluna(id, "NUMERO_PROTOCOLO_CANCELAMENTO").isEmpty());
}

// What the manager confirmed is stored before the follow-up requests: a consult that fails after
// the cancellation is its own red line and takes nothing back.
TEST_F(CancelamentoCTe, ConsultaQueFalhaDepoisDoCancelamentoNaoDesfazOConfirmado)
{
    const qint64 id = autorizado();
    cancelar(id, kJustificativa, true, [&] {
        manager.injectException(QStringLiteral("cte"), QStringLiteral("consulta"), QStringLiteral("EspdManException"),
                                QStringLiteral("Servidor ocupado"));
    });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
    EXPECT_EQ(coluna(id, "NUMERO_PROTOCOLO_CANCELAMENTO"), manager.document(chave(id))->protocoloCancelamento);
    EXPECT_EQ(coluna(id, "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
    EXPECT_EQ(coluna(id, "USUARIO_CANCELAMENTO"), QStringLiteral("DEMO"));
    EXPECT_FALSE(vermelho.filter(QStringLiteral("Servidor ocupado")).isEmpty()) << vermelho.join(u'\n').toStdString();
    EXPECT_TRUE(interacao.scriptDone());
}

// A CT-e carried by a live manifest is not cancelled; a manifest in typing or cancelled does not hold it.
TEST_F(CancelamentoCTe, CTeEmMDFeVivoNaoECancelado)
{
    struct Caso {
        const char* situacaoMDFe;
        const char* aviso; // empty: the cancellation goes on
    };
    const Caso casos[] = {
        {"A", "Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a situação \"Autorizado\"!"},
        {"E", "Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a situação \"Encerrado\"!"},
        {"D", ""},
        {"C", ""},
    };
    qint64 mdfe = 9500;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacaoMDFe);
        const qint64 id = autorizado();
        ++mdfe;
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, SITUACAO_MDFE) VALUES (:m, 1, :s)"),
                {{"m", mdfe}, {"s", caso.situacaoMDFe}});
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, ID_CTE) "
                               "VALUES (:m, :m, 1, :id)"),
                {{"m", mdfe}, {"id", id}});
        const bool recusado = *caso.aviso;
        cancelar(id, kJustificativa, true, [&] {
            if (recusado)
                interacao.acknowledge(QString::fromUtf8(caso.aviso));
        });
        EXPECT_EQ(coluna(id, "SITUACAO"), recusado ? QStringLiteral("A") : QStringLiteral("C"));
        EXPECT_EQ(manager.document(chave(id))->situacao == QLatin1String("CANCELADA"), !recusado);
        EXPECT_TRUE(interacao.scriptDone());
    }
}

TEST_F(CancelamentoCTe, SairDoDialogoNaoCancela)
{
    const qint64 id = autorizado();
    const test::Snapshot antes = test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")});
    cancelar(id, kJustificativa, false);
    EXPECT_TRUE(test::diff(antes, test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")})).isEmpty());
    for (const auto& r : manager.requests())
        EXPECT_FALSE(r.path.endsWith("/cte/cancela"));
}

TEST_F(CancelamentoCTe, JustificativaDeBrancosNaoPassa)
{
    const qint64 id = autorizado();
    abrir([&](test::FormDriver& f) {
        marcar({id});
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar"));
        interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
            d.type(QStringLiteral("MemoJustificativaCancelamento"), QString(20, QLatin1Char(' ')) + QStringLiteral("curta"));
            interacao.acknowledge(QStringLiteral("A justificativa deve conter mais de 15 caracteres!"));
            d.click(QStringLiteral("B_Sair"));
            EXPECT_TRUE(d.form().isVisible());
            d.click(QStringLiteral("SpeedButton3"));
        });
        f.click(QStringLiteral("btnCancela"));
    });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(CancelamentoCTe, SelecaoComCTeNaoAutorizadoERecusada)
{
    const qint64 id = autorizado();
    const qint64 outro = emDigitacao(1).first();
    entregar({id, outro});
    abrir([&](test::FormDriver& f) {
        marcar({id, outro});
        interacao.acknowledge(QStringLiteral("Não é permitido o cancelamento da(s) CTe(s) ") + coluna(outro, "NUMERO_DOCUMENTO")
                              + QStringLiteral(" pois somente é permitido o cancelamento de CTe Autorizadas! "));
        f.click(QStringLiteral("btnCancela"));
    });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(CancelamentoCTe, TituloRecebidoImpedeOCancelamento)
{
    const qint64 id = autorizado();
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
              {{"SEQUENCIAL_TITULO_RECEBER", 9001}, {"VALOR", 845.9}, {"DATA_LIQUIDACAO", QDateTime(QDate(2026, 12, 1), QTime())}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"),
              {{"ID_CTE_TITULO_RECEBER", 1}, {"ID_CTE", id}, {"SEQUENCIAL_TITULO_RECEBER", 9001}});
    cancelar(id, kJustificativa, true, [&] {
        interacao.acknowledge(QStringLiteral("Atenção! O CTe não poderá ser cancelado pois existe titulo receber baixado. "
                                             "Por favor cancele a baixa do Titulo se quiser continuar o Cancelamento!\""));
    });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("A"));
    for (const auto& r : manager.requests())
        EXPECT_FALSE(r.path.endsWith("/cte/cancela"));
    EXPECT_TRUE(interacao.scriptDone());

    // An open title does not stop it.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET DATA_LIQUIDACAO = NULL"));
    cancelar(id, kJustificativa);
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
}

TEST_F(CancelamentoCTe, CTeEmScanERecusado)
{
    const qint64 id = autorizado();
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET FORMA_EMISSAO = 3 WHERE ID_CTE = :id"), {{"id", id}});
    abrir([&](test::FormDriver& f) {
        marcar({id});
        interacao.acknowledge(QStringLiteral("Atenção! Para prosseguir altere o modo de emissão para SCAN"));
        f.click(QStringLiteral("btnCancela"));
    });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("A"));
}

// "Cancela" and "Reenvia Email" on a ticked CT-e in a state they do not take say so, and change
// nothing.
struct CasoSemAcao {
    const char* nome;
    const char* botao;
    const char* situacao;
    QString inicio;
    QString fim;
};

class ComandoSemAcao : public CancelamentoCTe, public testing::WithParamInterface<CasoSemAcao> {};

TEST_P(ComandoSemAcao, DizPorQueNaoAge)
{
    const CasoSemAcao& caso = GetParam();
    const qint64 id = emDigitacao(1).first();
    entregar({id});
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = :s WHERE ID_CTE = :id"), {{"s", caso.situacao}, {"id", id}});
    const test::Snapshot antes = test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")});
    abrir([&](test::FormDriver& f) {
        marcar({id});
        ASSERT_TRUE(f.find<QWidget>(QString::fromLatin1(caso.botao)).isEnabled());
        interacao.acknowledge(caso.inicio + coluna(id, "NUMERO_DOCUMENTO") + caso.fim);
        f.click(QString::fromLatin1(caso.botao));
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(test::diff(antes, test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")})).isEmpty());
    for (const auto& r : manager.requests())
        EXPECT_FALSE(r.path.endsWith("/cte/cancela") || r.path.contains("email")) << r.path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ComandoSemAcao,
    testing::Values(
        CasoSemAcao{"CancelaEmDigitacao", "btnCancela", "D", QStringLiteral("Não é permitido o cancelamento da(s) CTe(s) "),
                    QStringLiteral(" pois somente é permitido o cancelamento de CTe Autorizadas! ")},
        CasoSemAcao{"CancelaDenegado", "btnCancela", "G", QStringLiteral("Não é permitido o cancelamento da(s) CTe(s) "),
                    QStringLiteral(" pois somente é permitido o cancelamento de CTe Autorizadas! ")},
        CasoSemAcao{"ReenviaEmDigitacao", "btnReenvia", "D", QStringLiteral("Para a(s) cte(s) "),
                    QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
                                   "CTes Autorizadas ou Canceladas! ")},
        CasoSemAcao{"ReenviaEmProcessamento", "btnReenvia", "P", QStringLiteral("Para a(s) cte(s) "),
                    QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
                                   "CTes Autorizadas ou Canceladas! ")}),
    test::CaseName());

// A failure at each write of the cancellation: before the manager is asked, the CT-e is as it
// was and a second cancellation stores what an undisturbed one does; while the answer is still
// open, the CT-e waits in "P" and the resolve stores the cancellation; once the manager confirmed,
// the confirmation stays stored whatever fails after it.
class FalhaNoCancelamento : public CancelamentoCTe, public testing::WithParamInterface<int> {};

TEST_P(FalhaNoCancelamento, RetomadaGuardaOCancelamento)
{
    const qint64 id = autorizado();
    const test::Snapshot antes = test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")});
    // From the manager's request until its confirmation is stored, a failure is also shown in
    // the error box; after that it is a red line of the log.
    if (!cancelarFalhando(id, GetParam(), 3))
        GTEST_SKIP() << "the cancellation has fewer writes";
    if (!perguntado(id)) {
        EXPECT_TRUE(test::diff(antes, test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")})).isEmpty()) << test::diff(antes, test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")})).toStdString();
        cancelar(id, kJustificativa);
        EXPECT_EQ(coluna(id, "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
        EXPECT_FALSE(coluna(id, "NUMERO_PROTOCOLO_CANCELAMENTO").isEmpty());
    } else if (coluna(id, "SITUACAO") == QLatin1String("P")) {
        abrir([&](test::FormDriver& f) {
            marcar({id});
            f.click(QStringLiteral("btnResolve"));
        });
    } else {
        // The failure came after the manager confirmed: what it confirmed stays stored; only the
        // event's XML, which the follow-up request would have written, is missing.
        EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
        EXPECT_FALSE(coluna(id, "NUMERO_PROTOCOLO_CANCELAMENTO").isEmpty());
        EXPECT_EQ(coluna(id, "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
        EXPECT_TRUE(coluna(id, "XML_CANCELAMENTO").isEmpty());
        // The resolve of that CT-e fetches the event and stores it, and nothing else.
        const QString data = coluna(id, "DATA_CANCELAMENTO");
        const QString protocolo = coluna(id, "NUMERO_PROTOCOLO_CANCELAMENTO");
        abrir([&](test::FormDriver& f) {
            marcar({id});
            f.click(QStringLiteral("btnResolve"));
            EXPECT_TRUE(linhasDaCor(*tela->RichProgresso, ui::clGreen)
                            .contains(QStringLiteral("CTe: ") + coluna(id, "NUMERO_DOCUMENTO")
                                      + QStringLiteral(" : XML do cancelamento gravado.")))
                << tela->RichProgresso->Lines().join(u'|').toStdString();
        });
        EXPECT_EQ(coluna(id, "DATA_CANCELAMENTO"), data);
        EXPECT_EQ(coluna(id, "NUMERO_PROTOCOLO_CANCELAMENTO"), protocolo);
        for (const auto& r : manager.requests())
            EXPECT_FALSE(r.path.endsWith("/cte/resolve")) << "no resolve of a CT-e the manager cancelled";
    }
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
    EXPECT_TRUE(coluna(id, "XML_CANCELAMENTO").contains(QStringLiteral("<procEventoCTe")));
    EXPECT_FALSE(coluna(id, "DATA_CANCELAMENTO").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNoCancelamento, testing::Range(1, 5),
                         [](const testing::TestParamInfo<int>& i) { return "Escrita" + std::to_string(i.param); });

} // namespace
} // namespace zorva::edoc_test

namespace zorva::edoc_test {
namespace {

// A cancelled CT-e's open receivable title is cancelled with it, in the cancellation's unit of
// work: it leaves the open titles the settlement screen lists. A failure at any write leaves
// CT-e and title as they were, or the CT-e waiting for the resolve, and the cancellation that
// follows cancels the title once.
class CancelamentoComTitulo : public CancelamentoCTe, public testing::WithParamInterface<int> {
protected:
    qint64 comTitulo()
    {
        const qint64 id = autorizado();
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  {{"SEQUENCIAL_TITULO_RECEBER", 9001}, {"CODIGO_EMPRESA", 1}, {"NUMERO_TITULO", "1-1"}, {"VALOR", 845.9},
                   {"VALOR_RECEBIDO", 0}, {"ABATIMENTO", 0}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"),
                  {{"ID_CTE_TITULO_RECEBER", 1}, {"ID_CTE", id}, {"SEQUENCIAL_TITULO_RECEBER", 9001}});
        return id;
    }

    bool tituloEmAberto()
    {
        return db.count(QStringLiteral("ZORVA_FIN.V_TITULO_RECEBER_ABERTO"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = 9001")) == 1;
    }
    int baixasDoTitulo()
    {
        return db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = 9001"));
    }
};

TEST_F(CancelamentoComTitulo, OTituloEmAbertoECanceladoComOCTe)
{
    const qint64 id = comTitulo();
    ASSERT_TRUE(tituloEmAberto());
    cancelar(id, kJustificativa);
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
    EXPECT_FALSE(tituloEmAberto());
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT DATA_BAIXA FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 9001"))
                     .isNull());
    EXPECT_LE(baixasDoTitulo(), 1);
}

// The server refuses: the CT-e stays authorised and its title open.
TEST_F(CancelamentoComTitulo, RecusaDoServidorDeixaOTituloEmAberto)
{
    const qint64 id = comTitulo();
    cancelar(id, kJustificativa, true, [&] {
        fakes::FakeAnswer a;
        a.body = QStringLiteral("|220|Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao").toUtf8();
        manager.inject(QStringLiteral("cte"), QStringLiteral("cancela"), a);
        interacao.acknowledge(QStringLiteral("Ocorreu um erro durante o cancelamento da CTe."));
    });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(tituloEmAberto());
    EXPECT_EQ(baixasDoTitulo(), 0);
}

TEST_P(CancelamentoComTitulo, FalhaEmCadaEscritaCancelaOTituloUmaVez)
{
    const qint64 id = comTitulo();
    const test::Snapshot antes = test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")});
    // The title's write comes before the manager is asked; the confirmation's is the fourth.
    if (!cancelarFalhando(id, GetParam(), 4))
        GTEST_SKIP() << "the cancellation has fewer writes";
    if (!perguntado(id)) {
        const QString diferenca = test::diff(antes, test::snapshot(db, {QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")}));
        EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
        EXPECT_TRUE(tituloEmAberto());
        cancelar(id, kJustificativa);
    } else if (coluna(id, "SITUACAO") == QLatin1String("P")) {
        EXPECT_TRUE(tituloEmAberto()) << "the title waits with its CT-e";
        abrir([&](test::FormDriver& f) {
            marcar({id});
            f.click(QStringLiteral("btnResolve"));
        });
    }
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
    EXPECT_FALSE(tituloEmAberto());
    EXPECT_LE(baixasDoTitulo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Escritas, CancelamentoComTitulo, testing::Range(1, 6),
                         [](const testing::TestParamInfo<int>& i) { return "Escrita" + std::to_string(i.param); });

} // namespace
} // namespace zorva::edoc_test
