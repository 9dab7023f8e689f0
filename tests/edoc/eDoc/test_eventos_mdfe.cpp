// The MDF-e events against the fake manager, driven from the page's buttons: cancellation with
// the dialog's justification, closing of the trip, two driver inclusions with sequences 1 and 2,
// events that fail and leave the manifest as it was (the fault injector at the driver's row);
// then the e-mail to the parties, the XML export, the preview, the print and the observations.
#include "TelaMDFeFixture.h"

#include "database/FaultInjector.h"
#include "platform/ui/DBCtrls.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_Rotinas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zorva::edoc_test {
namespace {

using dbside::kDemoMDFeCompleto;
using dbside::kDemoMDFeSimples;

const QString kCarlos = QStringLiteral("456.789.123-64");
const QString kJose = QStringLiteral("987.654.321-00");
const QString kJustificativa = QStringLiteral("Manifesto emitido com placa errada");

class EventosMDFe : public TelaMDFeFixture {
protected:
    // The question and the dialog of a cancellation: the justification typed, OK or Sair.
    void roteiroCancelamento(bool confirmar = true, const std::function<void()>& depoisDoDialogo = {})
    {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar esta(s) MDFe(s)?"));
        interacao.onModal(QStringLiteral("F_eDocCancelamento"), [=](test::FormDriver& d) {
            d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
            d.click(confirmar ? QStringLiteral("B_Sair") : QStringLiteral("SpeedButton3"));
            if (depoisDoDialogo)
                depoisDoDialogo();
        });
    }

    // Ticks the manifests, clicks "Cancela", confirms and types the justification.
    void cancelar(const QList<int>& ids, bool confirmar = true)
    {
        entregar(ids);
        abrir([&](test::FormDriver& f) {
            marcar(ids);
            roteiroCancelamento(confirmar);
            f.click(QStringLiteral("btnCancela"));
        });
    }

    void encerrar(const QList<int>& ids, const std::function<void()>& antes = {})
    {
        entregar(ids);
        abrir([&](test::FormDriver& f) {
            marcar(ids);
            interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Encerrar esta(s) MDFe(s)?"));
            if (antes)
                antes();
            f.click(QStringLiteral("btnEncerra"));
        });
    }

    // The driver lookup answered with an employee code (empty: cancelled).
    void escolherCondutor(const QString& codigo)
    {
        interacao.onModal(QStringLiteral("F_PesquisaGlobal5"), [codigo](test::FormDriver& f) {
            if (codigo.isEmpty()) {
                f.click(QStringLiteral("B_Cancela"));
                return;
            }
            f.type(QStringLiteral("Word_Search"), codigo);
            f.pressKey(Qt::Key_F3);
            if (f.isOpen())
                f.click(QStringLiteral("B_OK"));
        });
    }

    // The lookup searches its default field, the CPF.
    void incluirCondutor(test::FormDriver& f, const QString& cpf, const QString& aviso = {})
    {
        tela->btnInserirCondutor->setVisible(true);
        escolherCondutor(cpf);
        if (!aviso.isEmpty())
            interacao.acknowledge(aviso);
        f.click(QStringLiteral("btnInserirCondutor"));
    }

    QStringList condutores(int id)
    {
        QStringList r;
        db::Query q(db.connection(), QStringLiteral("SELECT NOME, NVL(TO_CHAR(SEQUENCIA_EVENTO), '-') FROM ZORVA_FIS.MDFE_MOTORISTA "
                                                    "WHERE ID_MDFE = :id ORDER BY ID_MDFE_MOTORISTA"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        return r;
    }
};

TEST_F(EventosMDFe, CancelaComAJustificativaDoDialogo)
{
    autorizado(kDemoMDFeSimples);
    cancelar({kDemoMDFeSimples});
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("C")) << vermelho.join('\n').toStdString();
    EXPECT_EQ(coluna(kDemoMDFeSimples, "NUMERO_PROTOCOLO_CANCELAMENTO"),
              manager.document(coluna(kDemoMDFeSimples, "CHAVE_ACESSO"))->protocoloCancelamento);
    EXPECT_EQ(coluna(kDemoMDFeSimples, "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
    EXPECT_EQ(coluna(kDemoMDFeSimples, "USUARIO_CANCELAMENTO"), QStringLiteral("DEMO"));
    EXPECT_TRUE(verde.contains(QStringLiteral("Evento registrado e vinculado a MDF-e")));
    ASSERT_EQ(pedidos("cancela").size(), 1);
    const QString corpo = QString::fromUtf8(pedidos("cancela").first().body);
    EXPECT_TRUE(corpo.startsWith(QStringLiteral("ChaveNota=") + coluna(kDemoMDFeSimples, "CHAVE_ACESSO")
                                 + QStringLiteral("&Justificativa=Manifesto+emitido+com+placa+errada&DHEvento=")))
        << corpo.toStdString();
    EXPECT_TRUE(corpo.endsWith(QStringLiteral("-03%3A00"))) << "the event's time with the session's time zone";
    EXPECT_EQ(vRetornoCancelamentoMDFe, QStringLiteral("Evento registrado e vinculado a MDF-e"));
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(EventosMDFe, DialogoSemConfirmarNaoEnviaNemMuda)
{
    autorizado(kDemoMDFeSimples);
    cancelar({kDemoMDFeSimples}, false);
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("A"));
    EXPECT_TRUE(pedidos("cancela").isEmpty());
}

TEST_F(EventosMDFe, CanceladoERecusadoComSeuNumeroEEncerradoPeloTesteDeCadaUm)
{
    autorizado(kDemoMDFeSimples);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_MDFE = 'C' WHERE ID_MDFE = 2"));
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        interacao.acknowledge(QStringLiteral("Não é permitido o cancelamento da(s) MDFe(s) 102 pois somente é permitido o "
                                             "cancelamento de MDFe Autorizadas! "));
        f.click(QStringLiteral("btnCancela"));
    });
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_MDFE = 'E' WHERE ID_MDFE = 2"));
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        roteiroCancelamento();
        interacao.acknowledge(QStringLiteral("Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!"));
        f.click(QStringLiteral("btnCancela"));
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("E"));
    EXPECT_TRUE(pedidos("cancela").isEmpty());
}

TEST_F(EventosMDFe, CancelamentoRecusadoPeloManagerFicaEmProcessamento)
{
    autorizado(kDemoMDFeSimples);
    fakes::FakeAnswer recusa;
    recusa.body = "|573|Rejeicao: Duplicidade de evento";
    manager.inject(QStringLiteral("mdfe"), QStringLiteral("cancela"), recusa);
    cancelar({kDemoMDFeSimples});
    EXPECT_TRUE(vermelho.contains(QStringLiteral("Rejeicao: Duplicidade de evento"))) << vermelho.join('\n').toStdString();
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("P")) << "for the resolve";
    EXPECT_TRUE(coluna(kDemoMDFeSimples, "NUMERO_PROTOCOLO_CANCELAMENTO").isEmpty());
}

// The cancellation's own write fails after the manager cancelled: the manifest stays in
// processing (written before the request, as the resolve needs it), the user reads the error once
// in the log, and the resolve then stores the cancellation with its event XML and date.
TEST_F(EventosMDFe, FalhaAoGravarOCancelamentoFicaParaOResolve)
{
    autorizado(kDemoMDFeSimples);
    entregar({kDemoMDFeSimples});
    test::FaultInjector falhas(db);
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        roteiroCancelamento(true, [&falhas] { falhas.failAt(2); }); // the first write is the state "P"
        f.click(QStringLiteral("btnCancela"));
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(linhas(ui::clRed).count(test::FaultInjector::message()), 1) << linhas(ui::clRed).join('\n').toStdString();
        EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("P"));
        EXPECT_TRUE(coluna(kDemoMDFeSimples, "NUMERO_PROTOCOLO_CANCELAMENTO").isEmpty());
        falhas.clear();
        tela->btnAtualizaStatus->setEnabled(false);
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("C")) << vermelho.join('\n').toStdString();
    EXPECT_TRUE(coluna(kDemoMDFeSimples, "XML_CANCELAMENTO").startsWith(QStringLiteral("<procCancMDFe>")));
    EXPECT_FALSE(coluna(kDemoMDFeSimples, "DATA_CANCELAMENTO").isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(EventosMDFe, EncerraNoMunicipioDoEmitente)
{
    autorizado(kDemoMDFeSimples);
    encerrar({kDemoMDFeSimples});
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("E")) << vermelho.join('\n').toStdString();
    EXPECT_EQ(coluna(kDemoMDFeSimples, "NUMERO_PROTOCOLO_ENCERRAMENTO"),
              manager.document(coluna(kDemoMDFeSimples, "CHAVE_ACESSO"))->protocoloEncerramento);
    EXPECT_EQ(coluna(kDemoMDFeSimples, "USUARIO_ENCERRAMENTO"), QStringLiteral("DEMO"));
    // The closing date is the manager's, to the second.
    EXPECT_EQ(coluna(kDemoMDFeSimples, "TO_CHAR(DATA_ENCERRAMENTO, 'DD/MM/YYYY HH24:MI:SS')"),
              manager.document(coluna(kDemoMDFeSimples, "CHAVE_ACESSO"))->dtEncerramento);
    ASSERT_EQ(pedidos("encerra").size(), 1);
    const auto p = pedidos("encerra").first();
    EXPECT_EQ(p.param(QStringLiteral("NumProtocolo")), QStringLiteral("958250000000001"));
    EXPECT_EQ(p.param(QStringLiteral("SequenciaEvento")), QStringLiteral("1"));
    EXPECT_EQ(p.param(QStringLiteral("CodUfEncerramento")), QStringLiteral("42"));
    EXPECT_EQ(p.param(QStringLiteral("CodMunicipioEncerramento")), QStringLiteral("4204202"));
    const QString hoje = db.scalar(QStringLiteral("SELECT TO_CHAR(SYSDATE, 'YYYY-MM-DD') FROM DUAL")).toString();
    EXPECT_EQ(p.param(QStringLiteral("DataEncerramento")), hoje) << "no closing date stored: the server's date";
    EXPECT_TRUE(QString::fromUtf8(p.body).startsWith(QStringLiteral("ChaveNota=")));
}

// Closings that fail leave the manifest as it was.
struct FalhaEncerramento {
    const char* nome;
    std::function<void(test::TestDatabase&, fakes::FakeManager&)> preparar;
    bool pedido;
    QString mensagem;
};

class EncerramentoRecusado : public EventosMDFe, public testing::WithParamInterface<FalhaEncerramento> {};

TEST_P(EncerramentoRecusado, ManifestoFicaAutorizado)
{
    autorizado(kDemoMDFeSimples);
    GetParam().preparar(db, manager);
    encerrar({kDemoMDFeSimples}, [&] {
        if (GetParam().pedido)
            interacao.acknowledge(QStringLiteral("Ocorreu um erro durante o Encerramento da MDFe."));
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("A"));
    EXPECT_TRUE(coluna(kDemoMDFeSimples, "DATA_ENCERRAMENTO").isEmpty());
    EXPECT_EQ(pedidos("encerra").size(), GetParam().pedido ? 1 : 0);
    EXPECT_TRUE(vermelho.join(QLatin1Char('\n')).contains(GetParam().mensagem)) << vermelho.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EncerramentoRecusado,
    testing::Values(
        FalhaEncerramento{"ManagerRecusa",
                          [](test::TestDatabase&, fakes::FakeManager& m) {
                              m.injectException(QStringLiteral("mdfe"), QStringLiteral("encerra"),
                                                QStringLiteral("EspdManMDFeEventoException"),
                                                QStringLiteral("Rejeicao: MDF-e ja encerrado"));
                          },
                          true, QStringLiteral("EspdManMDFeEventoException Rejeicao: MDF-e ja encerrado")},
        FalhaEncerramento{"SemMunicipioDeEncerramento",
                          [](test::TestDatabase& db, fakes::FakeManager&) {
                              db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET EMITENTE_MUNICIPIO_CODIGO = NULL WHERE ID_MDFE = 2"));
                          },
                          false, QStringLiteral("não tem a UF e o município de encerramento")}),
    test::CaseName());

TEST_F(EventosMDFe, DoisCondutoresComSequencias1E2)
{
    autorizado(kDemoMDFeSimples);
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        incluirCondutor(f, kCarlos);
        incluirCondutor(f, kJose);
    });
    const auto eventos = manager.driverEvents();
    ASSERT_EQ(eventos.size(), 2) << vermelho.join('\n').toStdString();
    EXPECT_EQ(eventos[0].sequencia, 1);
    EXPECT_EQ(eventos[0].nome, QStringLiteral("CARLOS PEREIRA"));
    EXPECT_EQ(eventos[0].cpf, QStringLiteral("45678912364"));
    EXPECT_EQ(eventos[1].sequencia, 2) << "the second driver is a new event, not a duplicate of the first";
    EXPECT_EQ(condutores(kDemoMDFeSimples),
              (QStringList{QStringLiteral("JOSÉ DA SILVA/-"), QStringLiteral("CARLOS PEREIRA/1"), QStringLiteral("JOSÉ DA SILVA/2")}));
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("A"));
    const QString corpo = QString::fromUtf8(pedidos("inccond").first().body);
    EXPECT_TRUE(corpo.contains(QStringLiteral("&SequenciaEvento=1&Documento=ICO&NomeCondutor=CARLOS+PEREIRA&CPFCondutor=45678912364")))
        << corpo.toStdString();
}

TEST_F(EventosMDFe, CondutorParaAutorizadosParaNoEncerrado)
{
    autorizado(kDemoMDFeCompleto);
    autorizado(kDemoMDFeSimples);
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SITUACAO_MDFE, SITUACAO_FECHAMENTO, "
                           "CHAVE_ACESSO) VALUES (3, 1, 103, 'E', 'F', '42250311222333000181580010000001031000000039')"));
    entregar({kDemoMDFeCompleto, kDemoMDFeSimples, 3});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeCompleto, kDemoMDFeSimples, 3});
        incluirCondutor(f, kCarlos,
                        QStringLiteral("Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação "
                                       "\"Autorizada\"!"));
        EXPECT_TRUE(tela->RichProgresso->Lines().join(QString()).isEmpty()) << "the log is cleared at the refusal";
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(manager.driverEvents().size(), 2);
    EXPECT_TRUE(condutores(3).isEmpty());
}

TEST_F(EventosMDFe, PesquisaCanceladaNaoEnviaNemEscreve)
{
    autorizado(kDemoMDFeSimples);
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        incluirCondutor(f, QString());
        EXPECT_TRUE(tela->RichProgresso->Lines().join(QString()).isEmpty());
    });
    EXPECT_TRUE(pedidos("inccond").isEmpty());
}

// The driver's row at each of its writes: the event is not sent, the manifest keeps its drivers,
// the user sees the error once, and the retry stores what an undisturbed inclusion does.
TEST_F(EventosMDFe, FalhaAoGravarOCondutorNaoEnviaOEventoEORepeteIgual)
{
    autorizado(kDemoMDFeSimples);
    entregar({kDemoMDFeSimples});
    test::FaultInjector falhas(db);
    const test::Snapshot antes = test::snapshot(db);
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        falhas.failAt(1);
        incluirCondutor(f, kCarlos, QStringLiteral("Ocorreu um erro durante a Inserção do Condutor da MDFe."));
        EXPECT_TRUE(falhas.fired());
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
        EXPECT_TRUE(manager.driverEvents().isEmpty());
        falhas.clear();
        incluirCondutor(f, kCarlos);
    });
    EXPECT_TRUE(interacao.scriptDone());
    ASSERT_EQ(manager.driverEvents().size(), 1);
    EXPECT_EQ(manager.driverEvents().first().sequencia, 1);
    EXPECT_EQ(condutores(kDemoMDFeSimples), (QStringList{QStringLiteral("JOSÉ DA SILVA/-"), QStringLiteral("CARLOS PEREIRA/1")}));
}

TEST_F(EventosMDFe, EventoDeCondutorRecusadoNaoGravaOCondutor)
{
    autorizado(kDemoMDFeSimples);
    manager.injectException(QStringLiteral("mdfe"), QStringLiteral("inccond"), QStringLiteral("EspdManMDFeEventoException"),
                            QStringLiteral("Rejeicao: CPF do condutor invalido"));
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        incluirCondutor(f, kCarlos, QStringLiteral("Ocorreu um erro durante a Inserção do Condutor da MDFe."));
    });
    EXPECT_TRUE(vermelho.contains(QStringLiteral("EspdManMDFeEventoException Rejeicao: CPF do condutor invalido")));
    EXPECT_EQ(condutores(kDemoMDFeSimples), QStringList{QStringLiteral("JOSÉ DA SILVA/-")});
}

// ---- Outputs ----

TEST_F(EventosMDFe, EmailParaOsEnderecosDasPartes)
{
    autorizado(kDemoMDFeCompleto);
    entregar({kDemoMDFeCompleto});
    abrir([&](test::FormDriver&) {
        marcar({kDemoMDFeCompleto});
        db::Dataset& selecao = *tela->selecionarMDFe();
        ASSERT_TRUE(tela->verificaSelecaoReenviarEmailMDFe(selecao));
        tela->gerenciaReenvioEmailsMDFe(selecao);
    });
    const auto emails = pedidos("email");
    QStringList destinatarios;
    for (const auto& p : emails) {
        // The body is one URL-encoded text of name=value lines.
        const QString texto = fakes::decodeFormValue(p.body);
        for (const QString& linha : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (linha.startsWith(QStringLiteral("EmailDestinatario=")))
                destinatarios << fakes::decodeFormValue(linha.mid(18).toUtf8());
        EXPECT_TRUE(texto.contains(QStringLiteral("AnexaPDF=1")));
        EXPECT_FALSE(texto.contains(QStringLiteral("EmailCC")));
    }
    // The recipient named on the second CT-e row (entity 202) is among the parties.
    const QString fiscal = db.scalar(QStringLiteral("SELECT MIN(EMAIL) FROM ZORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = 202 "
                                                    "AND TIPO_MAIL = 'FA'")).toString();
    ASSERT_FALSE(fiscal.isEmpty());
    EXPECT_TRUE(destinatarios.contains(fiscal)) << destinatarios.join(' ').toStdString();
    EXPECT_EQ(destinatarios.removeDuplicates(), 0) << "each address once";
    EXPECT_TRUE(verde.contains(QStringLiteral("E-mail enviado! MDFe: 101 ! Destinatário :") + fiscal)) << verde.join('\n').toStdString();
}

TEST_F(EventosMDFe, EmailSoDeAutorizadasOuCanceladas)
{
    entregar({kDemoMDFeCompleto});
    abrir([&](test::FormDriver&) {
        marcar({kDemoMDFeCompleto});
        interacao.acknowledge(QStringLiteral("Para a(s) mdfe(s) 101 selecionada(s) não é permitido envio de email! Somente é "
                                             "permitido enviar e-mail de MDFes Autorizadas ou Canceladas! "));
        EXPECT_FALSE(tela->verificaSelecaoReenviarEmailMDFe(*tela->selecionarMDFe()));
    });
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(EventosMDFe, ExportaOXmlNaPastaComOsBytesDoManager)
{
    autorizado(kDemoMDFeSimples);
    const QString chave = coluna(kDemoMDFeSimples, "CHAVE_ACESSO");
    auto copia = *manager.document(chave);
    copia.xml = QStringLiteral("<mdfeProc>\n<xNome>JOSÉ</xNome>\n</mdfeProc>");
    manager.put(copia);
    QTemporaryDir pasta;
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver&) { tela->exportarXMLMDFe(chave, pasta.path()); });
    QFile arquivo(QDir(pasta.path()).filePath(chave + QStringLiteral(".xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The bytes as the manager sent them: UTF-8, its own line ends.
    EXPECT_EQ(arquivo.readAll(), copia.xml.toUtf8());
}

TEST_F(EventosMDFe, ExportacaoComErroDoManagerAvisaELevanta)
{
    entregar({kDemoMDFeSimples});
    QTemporaryDir pasta;
    abrir([&](test::FormDriver&) {
        interacao.acknowledge(QStringLiteral("Problemas ao exportar XML!\n"));
        EXPECT_THROW(tela->exportarXMLMDFe(coluna(kDemoMDFeSimples, "CHAVE_ACESSO"), pasta.path()), std::runtime_error);
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

TEST_F(EventosMDFe, PreviewAvisaDoEmDigitacaoEMostraOAutorizado)
{
    autorizado(kDemoMDFeSimples);
    const QString chave = coluna(kDemoMDFeSimples, "CHAVE_ACESSO");
    manager.handle("/pdf/" + chave.toLatin1() + ".pdf", [](const fakes::FakeRequest&) {
        fakes::FakeAnswer a;
        a.body = QByteArray("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj 2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj "
                            "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 10 10]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
        a.contentType = "application/pdf";
        return a;
    });
    entregar({kDemoMDFeCompleto, kDemoMDFeSimples});
    abrir([&](test::FormDriver&) {
        marcar({kDemoMDFeCompleto, kDemoMDFeSimples});
        interacao.acknowledge(QStringLiteral("Os Documentos 101 não serão impressos pois não se encontram Autorizados, Cancelados ou "
                                             "Denegados!\nOS outros Documentos Selecionados foram impressos!"));
        tela->previewMDFe();
    });
    EXPECT_TRUE(interacao.scriptDone());
    ASSERT_EQ(pedidos("imprime").size(), 1);
    EXPECT_EQ(pedidos("imprime").first().target,
              QByteArray("/ManagerAPIWeb/mdfe/imprime?ChaveNota=") + chave.toLatin1() + "&Url=1");
    ASSERT_FALSE(interacao.opened().isEmpty());
    EXPECT_TRUE(QFileInfo(interacao.opened().last()).fileName().startsWith(QStringLiteral("MDFe")));
}

// The manager answers this body at the PDF address of the manifest's print.
void servirPdf(fakes::FakeManager& manager, const QString& chave, const QByteArray& corpo)
{
    manager.handle("/pdf/" + chave.toLatin1() + ".pdf", [corpo](const fakes::FakeRequest&) {
        fakes::FakeAnswer a;
        a.body = corpo;
        a.contentType = "application/pdf";
        return a;
    });
}

// Of two authorised manifests the second's PDF does not arrive as a PDF: that manifest is named
// in red, nothing is opened, and no downloaded file stays after the screen closed.
struct CasoPdfMDFe {
    const char* nome;
    const char* corpo; // null: the address answers 404
    const char* motivo;
};

class PreviewMDFeComPdfRuim : public EventosMDFe, public testing::WithParamInterface<CasoPdfMDFe> {};

TEST_P(PreviewMDFeComPdfRuim, NadaAbertoEManifestoDito)
{
    autorizado(kDemoMDFeSimples);
    autorizado(kDemoMDFeCompleto);
    // The list shows the complete manifest first: its PDF arrives, then the other's does not.
    const QString boa = coluna(kDemoMDFeCompleto, "CHAVE_ACESSO");
    const QString ruim = coluna(kDemoMDFeSimples, "CHAVE_ACESSO");
    servirPdf(manager, boa, fakes::FakeManager::onePagePdf(boa));
    if (const char* corpo = GetParam().corpo)
        servirPdf(manager, ruim, corpo);
    entregar({kDemoMDFeSimples, kDemoMDFeCompleto});
    QString pasta;
    abrir([&](test::FormDriver&) {
        marcar({kDemoMDFeSimples, kDemoMDFeCompleto});
        pasta = tela->GetNomeDiretorioTemp();
        tela->previewMDFe();
    });
    EXPECT_TRUE(interacao.opened().isEmpty());
    EXPECT_EQ(pedidos("imprime").size(), 2);
    ASSERT_EQ(vermelho.size(), 1) << vermelho.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(vermelho[0].startsWith(QStringLiteral("MDFe ") + coluna(kDemoMDFeSimples, "NUMERO_MDFE") + QStringLiteral(": ")))
        << vermelho[0].toStdString();
    EXPECT_TRUE(vermelho[0].contains(QString::fromUtf8(GetParam().motivo))) << vermelho[0].toStdString();
    for (const QString& chave : {boa, ruim})
        EXPECT_FALSE(QFile::exists(pasta + SomenteNumeros(chave) + QStringLiteral(".pdf")));
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Respostas, PreviewMDFeComPdfRuim,
                         testing::Values(CasoPdfMDFe{"Http404", nullptr, "HTTP 404"},
                                         CasoPdfMDFe{"PaginaDeErro", "<html>Erro interno</html>", "não é um PDF"}),
                         test::CaseName());

// A desktop without a program for PDF files: the user is told which file could not be opened.
TEST_F(EventosMDFe, PreviewQueNaoAbreDizOArquivo)
{
    autorizado(kDemoMDFeSimples);
    const QString chave = coluna(kDemoMDFeSimples, "CHAVE_ACESSO");
    servirPdf(manager, chave, fakes::FakeManager::onePagePdf(chave));
    entregar({kDemoMDFeSimples});
    interacao.setShellResult(false);
    abrir([&](test::FormDriver&) {
        marcar({kDemoMDFeSimples});
        interacao.acknowledge(QStringLiteral("Não foi possível abrir o arquivo:\n"));
        tela->previewMDFe();
        ASSERT_EQ(interacao.opened().size(), 1);
        EXPECT_EQ(interacao.prompts().back().text,
                  QStringLiteral("Não foi possível abrir o arquivo:\n") + QDir::toNativeSeparators(interacao.opened().first()));
    });
    EXPECT_TRUE(interacao.scriptDone());
}

// The merged PDF and the downloads go with the screen.
TEST_F(EventosMDFe, PreviewNaoDeixaArquivosDepoisDeFechar)
{
    autorizado(kDemoMDFeSimples);
    const QString chave = coluna(kDemoMDFeSimples, "CHAVE_ACESSO");
    servirPdf(manager, chave, fakes::FakeManager::onePagePdf(chave));
    entregar({kDemoMDFeSimples});
    QString baixado;
    abrir([&](test::FormDriver&) {
        marcar({kDemoMDFeSimples});
        baixado = tela->GetNomeDiretorioTemp() + SomenteNumeros(chave) + QStringLiteral(".pdf");
        tela->previewMDFe();
        ASSERT_EQ(interacao.opened().size(), 1);
        EXPECT_TRUE(QFile::exists(interacao.opened().front()));
        EXPECT_TRUE(QFile::exists(baixado));
    });
    ASSERT_EQ(interacao.opened().size(), 1);
    EXPECT_FALSE(QFile::exists(interacao.opened().front()));
    EXPECT_FALSE(QFile::exists(baixado));
}

TEST_F(EventosMDFe, ImprimeNaImpressoraDoManagerEmContingenciaTambem)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_MDFE = 'P', FORMA_EMISSAO = 2 WHERE ID_MDFE = 2"));
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver&) {
        marcar({kDemoMDFeSimples});
        interacao.acknowledge(QStringLiteral("Documentos impressos na impressora padrão!"));
        tela->imprimirMDFe();
    });
    EXPECT_TRUE(interacao.scriptDone());
    ASSERT_EQ(pedidos("imprime").size(), 1);
    EXPECT_TRUE(pedidos("imprime").first().target.endsWith("&Impressora=&ModoImpressao=Impressora&quantidade=1&Url=0"));
}

TEST_F(EventosMDFe, ObservacoesSoDeManifestoEmDigitacao)
{
    autorizado(kDemoMDFeSimples);
    entregar({kDemoMDFeCompleto, kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeCompleto, kDemoMDFeSimples});
        interacao.acknowledge(QStringLiteral("Somente é permitido alterar observações de MDFe em digitaçao!"));
        f.click(QStringLiteral("btnObservacaoMDFe"));
        marcar({});
        interacao.acknowledge(QStringLiteral("Selecione um mdfe para prosseguir!"));
        f.click(QStringLiteral("btnObservacaoMDFe"));
    });
    EXPECT_TRUE(interacao.scriptDone());
}

// The observations editor on the manifests in typing: its text goes to every selected one, as
// the layout's infCpl.
TEST_F(EventosMDFe, ObservacoesDosManifestosEmDigitacao)
{
    entregar({kDemoMDFeCompleto, kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeCompleto, kDemoMDFeSimples});
        interacao.onModal(QStringLiteral("F_eDocObservacao"), [&](test::FormDriver& d) {
            EXPECT_EQ(d.find<ui::TDBMemo>(QStringLiteral("DBMemo1")).Text(), QStringLiteral("CARGA COM LONA; ENTREGA EM DOIS PONTOS"));
            d.type(QStringLiteral("DBMemo1"), QStringLiteral(" - DOCA 3")); // the cursor stands at the end
            interacao.answer(ui::mrYes, QStringLiteral("Atenção! Existe mais de uma MDFe selecionada."));
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("btnObservacaoMDFe"));
    });
    EXPECT_TRUE(interacao.scriptDone());
    const QString texto = QStringLiteral("CARGA COM LONA; ENTREGA EM DOIS PONTOS - DOCA 3\r\n");
    EXPECT_EQ(coluna(kDemoMDFeCompleto, "INFORMACAO_COMPLEMENTAR"), texto);
    EXPECT_EQ(coluna(kDemoMDFeSimples, "INFORMACAO_COMPLEMENTAR"), texto);
}

} // namespace
} // namespace zorva::edoc_test
