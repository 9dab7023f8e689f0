// The manager screen's CT-e page: the list of the CT-es handed over, the ticks and the buttons
// that follow them, the send of a lot against the fake manager (one CT-e authorised, one
// rejected), the resolve of a CT-e whose outcome was left open, and a server that fails.
#include "TelaEDocFixture.h"

#include "database/FaultInjector.h"
#include "platform/db/Field.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace zorva::edoc_test {
namespace {

class EnvioCTe : public TelaEDocFixture {
protected:
    // A send whose outcome was left open: the row says "P", the server holds the CT-e in this state.
    fakes::FakeManagerDocument emAberto(qint64 id, const QString& situacao)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'P' WHERE ID_CTE = :id"), {{"id", id}});
        fakes::FakeManagerDocument d;
        d.kind = QStringLiteral("cte");
        d.chave = chave(id);
        d.situacao = situacao;
        d.cstat = QString();
        d.motivo = QString();
        manager.put(d);
        return d;
    }
};

TEST_F(EnvioCTe, ListaSoOsFechadosEMarcaOsEmDigitacao)
{
    const QList<qint64> ids = emDigitacao(3);
    ASSERT_EQ(ids.size(), 3);
    entregar(ids);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET FECHADO = 0 WHERE ID_CTE = :id"), {{"id", ids[2]}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", ids[1]}});

    abrir([&](test::FormDriver&) {
        ui::TcxGrid& grade = *tela->cxGridDBTCTeAvulso;
        ASSERT_EQ(grade.RowCount(), 2);
        EXPECT_TRUE(grade.CellChecked(0, 0));
        EXPECT_FALSE(grade.CellChecked(1, 0));
        EXPECT_TRUE(tela->btnEnvia->isEnabled());
        EXPECT_EQ(tela->LblDanfeDacte->Caption(), QStringLiteral("DACTE"));
        EXPECT_FALSE(tela->TabSheetNFe->TabVisible());
    });
}

TEST_F(EnvioCTe, NenhumFechadoAvisaENaoMostra)
{
    const QList<qint64> ids = emDigitacao(1);
    LimpaClausulaIn(kChaveCtesEDoc);
    GravaClausulaIn(kChaveCtesEDoc, double(ids[0]));
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET FECHADO = 0 WHERE ID_CTE = :id"), {{"id", ids[0]}});
    interacao.acknowledge(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"));
    tela = std::make_unique<TF_eDoc>();
    tela->gerenciarCTe();
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(manager.requests().size(), 0u);
}

// The layout version decides how the lot is consulted: by its number inside the lot envelope,
// by each CT-e's key without one ("4.00").
class EnvioPorVersao : public EnvioCTe, public testing::WithParamInterface<const char*> {};

TEST_P(EnvioPorVersao, UmAutorizadoEOutroRejeitado)
{
    const QList<qint64> ids = emDigitacao(2);
    ASSERT_EQ(ids.size(), 2);
    entregar(ids);
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET VERSAO_CTE_MODAL = :v"), {{"v", GetParam()}});
    manager.setOutcome(chave(ids[1]), {.situacao = QStringLiteral("REJEITADA"), .cstat = QStringLiteral("539"),
                                       .motivo = QStringLiteral("Rejeicao: CFOP invalido")});

    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnEnvia"));
        EXPECT_TRUE(tela->btnEnvia->isEnabled());
        // What the log shows before the screen closes.
        const QString numero0 = coluna(ids[0], "NUMERO_DOCUMENTO");
        const QString numero1 = coluna(ids[1], "NUMERO_DOCUMENTO");
        EXPECT_TRUE(linhas(ui::clGreen).contains(QStringLiteral("CTe: %1 : Resultado: 100  Autorizado o uso do CT-e").arg(numero0)))
            << linhas(ui::clGreen).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(linhas(ui::clRed).contains(QStringLiteral("CTe: %1 : Resultado: 539  Rejeicao: CFOP invalido").arg(numero1)))
            << linhas(ui::clRed).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(tela->RichProgresso->Lines().contains(QStringLiteral("CTe %1 adicionado ao lote.").arg(numero0)));
    });

    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
    EXPECT_FALSE(coluna(ids[0], "NUMERO_PROTOCOLO").isEmpty());
    EXPECT_EQ(coluna(ids[0], "NUMERO_PROTOCOLO"), manager.document(chave(ids[0]))->protocolo);
    EXPECT_FALSE(coluna(ids[0], "DATA_AUTORIZACAO").isEmpty());
    EXPECT_TRUE(coluna(ids[0], "ARQUIVO_CTE").startsWith(QStringLiteral("<cteProc")));
    EXPECT_EQ(coluna(ids[0], "FORMA_EMISSAO"), QStringLiteral("1"));
    EXPECT_EQ(coluna(ids[0], "USUARIO_TRANSMISSAO"), QStringLiteral("DEMO"));
    EXPECT_FALSE(coluna(ids[0], "ARQUIVO_TX2").isEmpty());
    // An explicit rejection returns the CT-e to typing and drops the server's copy.
    EXPECT_EQ(coluna(ids[1], "SITUACAO"), QStringLiteral("D"));
    EXPECT_FALSE(manager.document(chave(ids[1])).has_value());

    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Versoes, EnvioPorVersao, testing::Values("3.00", "4.00"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param[0] == '3' ? "ComEnvelope" : "SemEnvelope");
                         });

TEST_F(EnvioCTe, LayoutSemEnvelopeConsultaPorChave)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET VERSAO_CTE_MODAL = '4.00'"));
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnEnvia"));
    });
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
    bool porLote = false;
    for (const auto& r : manager.requests())
        porLote = porLote || QString::fromUtf8(r.target).contains(QStringLiteral("lote%3D"), Qt::CaseInsensitive)
                  || QString::fromUtf8(r.target).contains(QStringLiteral("lote="), Qt::CaseInsensitive);
    EXPECT_FALSE(porLote);
}

// The XML export writes the processed CT-e the manager returned for what it was sent: the
// issuer's CNPJ, the service's value and the key in their elements, with the protocol given.
TEST_F(EnvioCTe, XmlExportadoTrazOQueFoiEnviado)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnEnvia"));
    });
    ASSERT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
    const QString k = chave(ids[0]);
    const QString cnpj = coluna(ids[0], "EMITENTE_CNPJ").remove(QRegularExpression(QStringLiteral("\\D")));
    const QString valor = QString::number(coluna(ids[0], "VALOR_PRESTACAO_SERVICO_TOTAL").toDouble(), 'f', 2);
    QTemporaryDir pasta;
    abrir([&](test::FormDriver&) { tela->exportarXmlCTe(k, pasta.path()); });
    QFile arquivo(QDir(pasta.path()).filePath(k + QStringLiteral(".xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(arquivo.readAll());
    for (const QString& trecho : {QStringLiteral("Id=\"CTe") + k + u'"', QStringLiteral("<emit><CNPJ>") + cnpj + QStringLiteral("</CNPJ>"),
                                  QStringLiteral("<vTPrest>") + valor + QStringLiteral("</vTPrest>"),
                                  QStringLiteral("<chCTe>") + k + QStringLiteral("</chCTe>"),
                                  QStringLiteral("<nProt>") + coluna(ids[0], "NUMERO_PROTOCOLO") + QStringLiteral("</nProt>")})
        EXPECT_TRUE(xml.contains(trecho)) << trecho.toStdString() << "\n" << xml.toStdString();
}

// A CT-e whose text cannot be built keeps its state and gets its red line; the rest of the lot goes.
TEST_F(EnvioCTe, UmCTeQueNaoMontaFicaEmDigitacaoEOLoteSegue)
{
    const QList<qint64> ids = emDigitacao(3);
    ASSERT_EQ(ids.size(), 3);
    entregar(ids);
    // Without the state code the database cannot make the middle one's key.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET EMITENTE_UF_CODIGO_IBGE = NULL WHERE ID_CTE = :id"), {{"id", ids[1]}});
    ASSERT_TRUE(coluna(ids[1], "CHAVE_ACESSO").isEmpty());
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnEnvia"));
        const QString numero1 = coluna(ids[1], "NUMERO_DOCUMENTO");
        EXPECT_TRUE(linhas(ui::clRed).contains(
            QStringLiteral("CTe %1: Atenção! A Chave de acesso não foi gerada corretamente!").arg(numero1)))
            << linhas(ui::clRed).join(QLatin1Char('\n')).toStdString();
    });
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(coluna(ids[1], "SITUACAO"), QStringLiteral("D"));
    EXPECT_EQ(coluna(ids[2], "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(manager.documents().size(), 2) << "the lot carried the two that were built";
}

// With the technical responsible's hash switched on and no CSRT code configured, the hash would be
// the bare key's, which the authority refuses: the send stops naming the setting, and nothing
// leaves typing or reaches the manager.
TEST_F(EnvioCTe, HashDoResponsavelSemCodigoCSRTParaOEnvioEDizOQueFalta)
{
    const QList<qint64> ids = emDigitacao(1);
    ASSERT_EQ(ids.size(), 1);
    entregar(ids);
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET ENVIA_HASH_RESP_TECNICO = 1, ID_CSRT_RESP_TECNICO = '01'"));
    const QByteArray antes = qgetenv("ZORVA_CSRT_CODIGO");
    qunsetenv("ZORVA_CSRT_CODIGO");
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnEnvia"));
        EXPECT_TRUE(linhas(ui::clRed).join(QLatin1Char('\n')).contains(
            QStringLiteral("o código CSRT não foi configurado (ZORVA_CSRT_CODIGO)")))
            << linhas(ui::clRed).join(QLatin1Char('\n')).toStdString();
    });
    if (!antes.isNull())
        qputenv("ZORVA_CSRT_CODIGO", antes);
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("D"));
    EXPECT_TRUE(manager.documents().isEmpty());
}

// A CT-e left in "P" by a send that failed before its lot left: the manager does not know it,
// and the resolve returns it to typing.
TEST_F(EnvioCTe, ResolveDeCTeQueOManagerNaoRecebeuVoltaParaDigitacao)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'P' WHERE ID_CTE = :id"), {{"id", ids[0]}});
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("D"));
    EXPECT_EQ(manager.documents().size(), 0);
}

// A server that fails: each CT-e ends in the state its own answer proves.
struct CasoFalha {
    const char* nome;
    std::function<void(fakes::FakeManager&)> preparar;
    const char* situacao;
    const char* log; // part of a red line
};
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class FalhaNoEnvio : public EnvioCTe, public testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaNoEnvio, CTeFicaNoEstadoQueARespostaProva)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        GetParam().preparar(manager);
        f.click(QStringLiteral("btnEnvia"));
        // The selection is ticked again after the failure, and the log says what happened.
        EXPECT_TRUE(tela->cxGridDBTCTeAvulso->CellChecked(0, 0));
        EXPECT_FALSE(linhas(ui::clRed).isEmpty());
        EXPECT_TRUE(linhas(ui::clRed).join(QLatin1Char('\n')).contains(QString::fromUtf8(GetParam().log)))
            << linhas(ui::clRed).join(QLatin1Char('\n')).toStdString();
    });
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QString::fromLatin1(GetParam().situacao));
    EXPECT_TRUE(coluna(ids[0], "ARQUIVO_CTE").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Servidor, FalhaNoEnvio,
    testing::Values(
        CasoFalha{"ExcecaoNoEnvio",
                  [](fakes::FakeManager& m) {
                      m.injectException(QStringLiteral("cte"), QStringLiteral("envia"), QStringLiteral("EspdManException"),
                                        QStringLiteral("Falha ao gravar o lote"));
                  },
                  "P", "EspdManException Falha ao gravar o lote"},
        CasoFalha{"ErroHttpNaConsulta",
                  [](fakes::FakeManager& m) {
                      fakes::FakeAnswer a;
                      a.status = 500;
                      m.inject(QStringLiteral("cte"), QStringLiteral("consulta"), a);
                  },
                  "P", "O Manager eDoc encontrou problemas"},
        CasoFalha{"MeiaLinha",
                  [](fakes::FakeManager& m) {
                      fakes::FakeAnswer a;
                      a.body = "123|4225";
                      m.inject(QStringLiteral("cte"), QStringLiteral("consulta"), a);
                  },
                  "P", ""}),
    [](const testing::TestParamInfo<CasoFalha>& i) { return std::string(i.param.nome); });

TEST_F(EnvioCTe, ServidorLentoDeixaEmProcessamentoEOResolveAutoriza)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    abrir([&](test::FormDriver& f) {
        tela->IdHTTP1.cliente().setReadTimeout(300);
        marcar(ids);
        fakes::FakeAnswer lento;
        lento.delayMs = 3000;
        manager.inject(QStringLiteral("cte"), QStringLiteral("consulta"), lento);
        f.click(QStringLiteral("btnEnvia"));
        EXPECT_FALSE(linhas(ui::clRed).isEmpty());
        // Sent, answer unknown: "P" until the resolve reads the outcome.
        EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("P"));
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
    EXPECT_FALSE(coluna(ids[0], "NUMERO_PROTOCOLO").isEmpty());
}

TEST_F(EnvioCTe, ResolveDeCTeEmProcessamento)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    // A send whose consult timed out; the resolve finds the CT-e authorised.
    const fakes::FakeManagerDocument d = emAberto(ids[0], QStringLiteral("REGISTRADA"));
    fakes::FakeManagerDocument autorizado = d;
    autorizado.situacao = QStringLiteral("AUTORIZADA");
    autorizado.cstat = QStringLiteral("100");
    autorizado.motivo = QStringLiteral("Autorizado o uso do CT-e");
    autorizado.protocolo = QStringLiteral("142260000000777");
    autorizado.dtAutorizacao = QStringLiteral("17/12/2026 10:11:12");
    autorizado.xml = QStringLiteral("<cteProc versao=\"4.00\"><CTe/></cteProc>");
    manager.setResolveOutcome(d.chave, autorizado);
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(coluna(ids[0], "NUMERO_PROTOCOLO"), QStringLiteral("142260000000777"));
    EXPECT_EQ(coluna(ids[0], "ARQUIVO_CTE"), QStringLiteral("<cteProc versao=\"4.00\"><CTe/></cteProc>"));
}

// A resolve whose outcome is unknown leaves the CT-e in "P"; only an explicit rejection returns
// it to typing.
struct CasoResolve {
    const char* nome;
    std::function<void(fakes::FakeManager&, const QString& chave)> preparar;
    const char* situacao;
};
void PrintTo(const CasoResolve& c, std::ostream* os) { *os << c.nome; }

class ResolveIncerto : public EnvioCTe, public testing::WithParamInterface<CasoResolve> {};

TEST_P(ResolveIncerto, SoARejeicaoVoltaParaDigitacao)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    const fakes::FakeManagerDocument d = emAberto(ids[0], QStringLiteral("ENVIADA"));
    // Sent in a contingency mode (FS-DA).
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET FORMA_EMISSAO = 5 WHERE ID_CTE = :id"), {{"id", ids[0]}});
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        GetParam().preparar(manager, d.chave);
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QString::fromLatin1(GetParam().situacao));
    if (QLatin1String(GetParam().situacao) == QLatin1String("D"))
        EXPECT_EQ(coluna(ids[0], "FORMA_EMISSAO"), QStringLiteral("1")) << "back in typing, in the normal mode";
    else
        EXPECT_EQ(coluna(ids[0], "FORMA_EMISSAO"), QStringLiteral("5")) << "still open, in the mode it was sent in";
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, ResolveIncerto,
    testing::Values(
        CasoResolve{"Paralisado108",
                    [](fakes::FakeManager& m, const QString&) {
                        fakes::FakeAnswer a;
                        a.body = QStringLiteral("108|Servico Paralisado Momentaneamente").toUtf8();
                        m.inject(QStringLiteral("cte"), QStringLiteral("resolve"), a);
                    },
                    "P"},
        CasoResolve{"Paralisado109",
                    [](fakes::FakeManager& m, const QString&) {
                        fakes::FakeAnswer a;
                        a.body = QStringLiteral("109|servico paralisado sem previsao").toUtf8();
                        m.inject(QStringLiteral("cte"), QStringLiteral("resolve"), a);
                    },
                    "P"},
        CasoResolve{"ErroDeTransporte",
                    [](fakes::FakeManager& m, const QString&) {
                        fakes::FakeAnswer a;
                        a.status = 503;
                        m.inject(QStringLiteral("cte"), QStringLiteral("resolve"), a);
                    },
                    "P"},
        CasoResolve{"ExcecaoDoServidor",
                    [](fakes::FakeManager& m, const QString&) {
                        m.injectException(QStringLiteral("cte"), QStringLiteral("resolve"), QStringLiteral("EspdManException"),
                                          QStringLiteral("Timeout na SEFAZ"));
                    },
                    "P"},
        CasoResolve{"ServidorNaoConheceOCTe",
                    [](fakes::FakeManager& m, const QString&) {
                        m.injectException(QStringLiteral("cte"), QStringLiteral("resolve"),
                                          QStringLiteral("EspdManCTeHandleNotFoundException"), QStringLiteral("Handle inexistente"));
                    },
                    "D"},
        CasoResolve{"RejeicaoExplicita",
                    [](fakes::FakeManager& m, const QString& chave) {
                        fakes::FakeManagerDocument r = *m.document(chave);
                        r.situacao = QStringLiteral("REJEITADA");
                        r.cstat = QStringLiteral("539");
                        r.motivo = QStringLiteral("Rejeicao: CFOP invalido");
                        m.put(r);
                    },
                    "D"}),
    [](const testing::TestParamInfo<CasoResolve>& i) { return std::string(i.param.nome); });

TEST_F(EnvioCTe, XmlComExceptionNaoSobrescreveOGuardado)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ARQUIVO_CTE = '<cteProc>antigo</cteProc>' WHERE ID_CTE = :id"),
            {{"id", ids[0]}});
    abrir([&](test::FormDriver&) {});
    TRetornoManager r;
    r.id_documento = double(ids[0]);
    r.chaveAcesso = chave(ids[0]);
    r.xmlDestinatario = QStringLiteral("EXCEPTION|EspdManException|Falha");
    tela->gravarXmlCTe(r);
    EXPECT_EQ(coluna(ids[0], "ARQUIVO_CTE"), QStringLiteral("<cteProc>antigo</cteProc>"));
    r.xmlDestinatario = QStringLiteral("<cteProc>novo</cteProc>");
    tela->gravarXmlCTe(r);
    EXPECT_EQ(coluna(ids[0], "ARQUIVO_CTE"), QStringLiteral("<cteProc>novo</cteProc>"));
}

TEST_F(EnvioCTe, SelecionarTodosMarcaPeloIdEInverterDesmarca)
{
    const QList<qint64> ids = emDigitacao(2);
    entregar(ids);
    // Two CT-es with the same number (another series): select-all ticks both.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SERIE = 9, NUMERO_DOCUMENTO = (SELECT NUMERO_DOCUMENTO FROM "
                           "ZORVA_FIS.CTE WHERE ID_CTE = :a) WHERE ID_CTE = :b"),
            {{"a", ids[0]}, {"b", ids[1]}});
    abrir([&](test::FormDriver& f) {
        f.click(QStringLiteral("b_DesmarcarTodos"));
        EXPECT_FALSE(tela->cxGridDBTCTeAvulso->CellChecked(0, 0));
        EXPECT_FALSE(tela->cxGridDBTCTeAvulso->CellChecked(1, 0));
        EXPECT_FALSE(tela->btnEnvia->isEnabled());
        f.click(QStringLiteral("b_SelecionarTodos"));
        EXPECT_TRUE(tela->cxGridDBTCTeAvulso->CellChecked(0, 0));
        EXPECT_TRUE(tela->cxGridDBTCTeAvulso->CellChecked(1, 0));
        EXPECT_TRUE(tela->btnEnvia->isEnabled());
        f.click(QStringLiteral("b_InverterSelecao"));
        EXPECT_FALSE(tela->cxGridDBTCTeAvulso->CellChecked(0, 0));
        EXPECT_FALSE(tela->cxGridDBTCTeAvulso->CellChecked(1, 0));
    });
}

TEST_F(EnvioCTe, EnvioDeCTeEmProcessamentoAvisa)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'P' WHERE ID_CTE = :id"), {{"id", ids[0]}});
    abrir([&](test::FormDriver& f) {
        interacao.acknowledge(QStringLiteral("Atenção! Somente é permitido enviar CTe fechado e em Digitação!\n"
                                             "Utilize o botão resolver caso tenha CTe em Processamento."));
        f.click(QStringLiteral("btnEnvia"));
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(manager.lots().isEmpty());
}

// Each answer applied to the CT-e row is its own committed write: a failure at any of them
// leaves the database as it was before that write, and a second send stores what an undisturbed
// one would.
class FalhaAoGravar : public EnvioCTe, public testing::WithParamInterface<int> {};

TEST_P(FalhaAoGravar, ReenvioGuardaOMesmoQueSemFalha)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    test::FaultInjector falhas(db);
    falhas.failAt(GetParam());
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnEnvia"));
    });
    if (!falhas.fired())
        GTEST_SKIP() << "the send has fewer writes";
    falhas.clear();
    // A write that failed left the CT-e in the state of the last committed one: resolve or
    // send again settles it.
    // (A failed copy of the TX2 text is only what the support sees: the send goes on.)
    const QString situacao = coluna(ids[0], "SITUACAO");
    EXPECT_TRUE(situacao == QLatin1String("D") || situacao == QLatin1String("P") || situacao == QLatin1String("A"))
        << situacao.toStdString();
    if (situacao == QLatin1String("P")) {
        abrir([&](test::FormDriver& f) {
            marcar(ids);
            f.click(QStringLiteral("btnResolve"));
        });
    } else if (situacao == QLatin1String("D")) {
        abrir([&](test::FormDriver& f) {
            marcar(ids);
            f.click(QStringLiteral("btnEnvia"));
        });
    }
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
    EXPECT_FALSE(coluna(ids[0], "NUMERO_PROTOCOLO").isEmpty());
    EXPECT_TRUE(coluna(ids[0], "ARQUIVO_CTE").startsWith(QStringLiteral("<cteProc")));
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaAoGravar, testing::Range(1, 7),
                         [](const testing::TestParamInfo<int>& i) { return "Escrita" + std::to_string(i.param); });

} // namespace
} // namespace zorva::edoc_test
