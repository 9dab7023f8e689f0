// Follow-up of a coupon, its NF-e form and the emission modes, through the screen's public
// methods against the fake manager; the readers of the manager's status and consult answers.
#include "CupomFixture.h"

#include "database/FaultInjector.h"
#include "edoc/pdv/U_SAT.h"
#include "main/CaseName.h"
#include "platform/ui/Abort.h"

#include <QComboBox>
#include <QDir>

namespace zorva::edoc_test {
namespace {

using Operacoes = CupomFixture;

// ---- NF-e form of the coupon ----

TEST_F(Operacoes, CupomComoNFeNoLayout310)
{
    // Both updates come before setarParametrosEDocNFCe, so the screen is given its parameters with
    // layout 3.10 and the coupon's NF-e type, number and series already stored.
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PARAMETROS SET VERSAO_XML = '3.10'"));
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET TIPO_NOTA = 'NFE', NUMERO_DOCUMENTO = 555, SERIE_NFE = '2',\n"
                           " INSCRICAO_ESTADUAL = 'ISENTO' WHERE ID_CUPOM = 11"));
    tela->setarParametrosEDocNFCe(1, tcDBE, 1, oePDV);
    // The coupon is an ordinary consumer coupon whose row was turned into an NF-e above; TeNFE
    // selects the NF-e form of the send, while the method is the same one that NFC-e uses.
    EXPECT_TRUE(tela->EnviarNFCe(kCupomConsumidor, &fita, normal(), TeNFE));
    ASSERT_EQ(manager.lots().size(), 1);
    ASSERT_TRUE(manager.document(kChaveConsumidor).has_value());
    EXPECT_EQ(manager.document(kChaveConsumidor)->kind, QStringLiteral("nfe")) << "the manager's nfe paths";
    // SkipEmptyParts drops the empty piece that a closing line break leaves, so last() further
    // down is the last line with content. This local list hides the fixture's linhas(colour) for
    // the rest of the test.
    const QStringList linhas = manager.lots().first().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const char* linha : {"ID_A03=NFE50250612345678000195650010000001241000000115", "VERSAO_A02=3.10", "SERIE_B07=2",
                              "NNF_B08=555", "TPIMP_B21=1", "INDPAG_B05=0", "INDIEDEST_E16A=9", "CENQ_O06=999"})
        EXPECT_TRUE(linhas.contains(QLatin1String(linha))) << linha;
    // The pattern is anchored at the start and ends in "=", so it finds whole keys:
    // INDIEDEST_E16A=9, expected above, does not count as an IE_E17 line. The expectation is that
    // no line matches, which makes size() 0 and so false.
    EXPECT_FALSE(linhas.filter(QRegularExpression(QStringLiteral("^(IE_E17|INCLUIRPARTE|Impressora|VFCPST_W06A)="))).size())
        << "an exempt registration, no payments in 3.10, no printer line for NF-e";
    // contains() compares whole lines, so the blank after "Assunto=" is part of what is expected.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Assunto= Você recebeu uma NF-e!")));
    EXPECT_EQ(linhas.last(), QStringLiteral("VALORTROCO=0.00")) << "the 3.10 change line after SALVAR";
    EXPECT_TRUE(tela->RichProgresso->Lines().isEmpty()) << "the NF-e send empties the screen's panel";
}

// ---- Cancellation ----

TEST_F(Operacoes, CancelamentoConfirmadoGravaProtocolo)
{
    ASSERT_TRUE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    db.insert("ZORVA_PDV.FORMA_PAGAMENTO", {{"ID_FORMA_PAGAMENTO", 5}, {"DESCRICAO", "Crediário"}, {"CODIGO_FORMA_PGTO_SEFAZ", "05"}, {"ATIVO", 1}});
    // The receipts are marked as sent first, so that the 0 read after the cancellation can only
    // come from a reset and not from a value that was never set.
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM_RECEBIMENTO SET RECEBIMENTO_ENVIADO = 1"));
    tela->CancelarNFCe(kCupomAnonimo, kChaveAnonimo, QStringLiteral("Desistência do cliente na loja"), &fita, QStringLiteral("ANA"), teNFCE);
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("C"));
    // The protocol is compared with the one the fake holds for the document, so the test does not
    // depend on how the fake numbers its cancellations.
    EXPECT_EQ(coluna(kCupomAnonimo, "CANCELAMENTO_PROTOCOLO").toString(), manager.document(kChaveAnonimo)->protocoloCancelamento);
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO_WS_OFFLINE").toString(), QStringLiteral("P"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT RECEBIMENTO_ENVIADO FROM ZORVA_PDV.CUPOM_RECEBIMENTO WHERE ID_CUPOM_RECEBIMENTO = 201")).toInt(), 0);
    EXPECT_EQ(linhas(ui::clGreen).last(), QStringLiteral("   Evento Registrado e Vinculado a NFCe!"));
    // A successful cancellation must also end its transaction; one left open would hold the
    // coupon's changes uncommitted behind correct-looking reads on the same connection.
    EXPECT_FALSE(db.connection().inTransaction());
}

// The coupon is authorised first, so its state is A before the cancellation is tried. The refusal
// must bring it back to A with no cancellation date, and not leave it cancelled here while the
// manager still holds it as authorised.
TEST_F(Operacoes, CancelamentoQueOManagerNaoConfirmaDesfazOCupom)
{
    ASSERT_TRUE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    // The canned answer replaces the manager's reply to "cancela". Its first field, where a
    // protocol would stand, is empty; 573 is the code and the rest is the text that the screen
    // shows in red.
    manager.inject(QStringLiteral("nfce"), QStringLiteral("cancela"), [] {
        fakes::FakeAnswer a;
        a.body = "|573|Rejeicao: Duplicidade de Evento";
        return a;
    }());
    tela->CancelarNFCe(kCupomAnonimo, kChaveAnonimo, QStringLiteral("Desistência do cliente"), &fita, QStringLiteral("ANA"), teNFCE);
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    // The state alone would not show a complete undo: the date belongs to the same cancellation
    // and must be gone with it.
    EXPECT_TRUE(coluna(kCupomAnonimo, "CANCELAMENTO_DATA").isNull());
    EXPECT_EQ(linhas(ui::clRed).last(), QStringLiteral("   Rejeicao: Duplicidade de Evento"));
    EXPECT_FALSE(db.connection().inTransaction());
}

// A closing of the till recorded after the sale blocks the cancellation. The check has to come
// before any call to the manager, because a document cancelled there could not be put back by
// undoing the local rows.
TEST_F(Operacoes, CancelamentoDepoisDoFechamentoDeCaixa)
{
    ASSERT_TRUE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    db.insert("ZORVA_PDV.FECHAMENTO", {{"ID_FECHAMENTO", 1}, {"SEQUENCIAL_PDV", 1}, {"DATA_FECHAMENTO", QDateTime(QDate(2025, 6, 10), QTime(22, 0))}});
    // The reply to the message box is queued before the call, since the box is opened from inside
    // CancelarNFCe.
    interacao.answer(ui::mrOk);
    // The failure reaches the caller as ui::Abort after the message has been shown. The one-letter
    // reason brings no message of its own: the list below holds just the one about the closing.
    EXPECT_THROW(tela->CancelarNFCe(kCupomAnonimo, kChaveAnonimo, QStringLiteral("x"), &fita, QStringLiteral("ANA"), teNFCE), ui::Abort);
    EXPECT_EQ(interacao.messages(), QStringList{QStringLiteral("Ocorreu um erro durante o cancelamento do Cupom! Fechamento de caixa já realizado.")});
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(manager.document(kChaveAnonimo)->situacao, QStringLiteral("AUTORIZADA")) << "nothing went to the manager";
}

// ---- Resend ----

TEST_F(Operacoes, ReenvioDeChaveDesconhecidaDeCupomIgnoradoAnula)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET SITUACAO = 'I', SITUACAO_CUPOM_IGNORADO = 'N' WHERE ID_CUPOM = 10"));
    EXPECT_FALSE(tela->ReenviarNFCe(kCupomAnonimo, &fita, normal(), QStringLiteral("ANA"), teNFCE, 0));
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("B"));
    EXPECT_TRUE(manager.lots().isEmpty());
    EXPECT_TRUE(fita.Lines().contains(QStringLiteral("   Documento Não encontrado. Cupom foi ANULADA")));
}

TEST_F(Operacoes, ReenvioDeChaveDesconhecidaEmProcessamentoEnviaDeNovo)
{
    // The key is as unknown to the manager as in the test above; the coupon's state makes the
    // difference. In state P the resend issues the document again, which gives one lot and state
    // A.
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET SITUACAO = 'P' WHERE ID_CUPOM = 10"));
    EXPECT_TRUE(tela->ReenviarNFCe(kCupomAnonimo, &fita, normal(), QStringLiteral("ANA"), teNFCE, 0));
    EXPECT_EQ(manager.lots().size(), 1);
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
}

TEST_F(Operacoes, ReenvioDeCupomAutorizadoNoManagerAtualizaSemEnviar)
{
    // The document is put straight into the fake without a send. An empty list of lots afterwards
    // therefore shows that the resend found it by its key and copied the answer, instead of
    // issuing it again.
    fakes::FakeManagerDocument autorizado;
    autorizado.kind = QStringLiteral("nfce");
    autorizado.chave = kChaveAnonimo;
    autorizado.protocolo = QStringLiteral("150250000099999");
    autorizado.dtAutorizacao = QStringLiteral("10/06/2025 14:40:00");
    manager.put(autorizado);
    EXPECT_TRUE(tela->ReenviarNFCe(kCupomAnonimo, &fita, normal(), QStringLiteral("ANA"), teNFCE, 0));
    EXPECT_TRUE(manager.lots().isEmpty());
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    // The protocol in the coupon is the one from the manager's document, so the local row now
    // agrees with an authorisation that it had missed.
    EXPECT_EQ(coluna(kCupomAnonimo, "NUMERO_PROTOCOLO").toString(), QStringLiteral("150250000099999"));
    EXPECT_TRUE(fita.Lines().contains(QStringLiteral("   Atualização realizada!")));
    EXPECT_TRUE(fita.Lines().contains(QStringLiteral("   Autorizado o uso da NFCe")));

    // Second resend, with the coupon now authorised on both sides: it still reports success, but
    // the line count has to stay where it was. The count is taken here because the first resend
    // has already written to the same log.
    const int linhasAntes = fita.Lines().size();
    EXPECT_TRUE(tela->ReenviarNFCe(kCupomAnonimo, &fita, normal(), QStringLiteral("ANA"), teNFCE, 0));
    EXPECT_EQ(fita.Lines().size(), linhasAntes) << "authorised in both places: nothing to log";
}

TEST_F(Operacoes, RejeicaoOfflineLiberaOCupom)
{
    // The update has no WHERE, so both coupons carry the flag. That lets the last check show that
    // the release touches just the coupon whose number was passed.
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET RESOLVER_CONTINGENCIA_OFFLINE = 1"));
    // A rejection with some other text must leave the flag at 1; the call below, whose text speaks
    // of a late issue date and time, sets it to 0. The text of the rejection is what decides.
    tela->TratarRejeicaoManagerNFCe(QStringLiteral("Rejeicao: outra coisa"), kCupomAnonimo);
    EXPECT_EQ(coluna(kCupomAnonimo, "RESOLVER_CONTINGENCIA_OFFLINE").toInt(), 1);
    tela->TratarRejeicaoManagerNFCe(QStringLiteral("Rejeicao: Data-Hora de Emissao atrasada"), kCupomAnonimo);
    EXPECT_EQ(coluna(kCupomAnonimo, "RESOLVER_CONTINGENCIA_OFFLINE").toInt(), 0);
    EXPECT_EQ(coluna(kCupomConsumidor, "RESOLVER_CONTINGENCIA_OFFLINE").toInt(), 1);
}

TEST_F(Operacoes, ResolverComFalhaHandleNotFoundNaoDescartaEVoltaADigitacao)
{
    fakes::FakeManagerDocument processando;
    processando.situacao = QStringLiteral("ENVIADA");
    processando.motivo = QStringLiteral("Lote em processamento");
    // The outcome is set before the send, so the document ends up as ENVIADA, still in processing,
    // and there is something left to resolve.
    manager.setOutcome(kChaveAnonimo, processando);
    tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE);
    // Makes the resolve answer with the manager's "handle not found" exception, named by its
    // class. For this one the coupon goes to state D and the manager's document has to survive, so
    // resolving must not discard it.
    manager.injectException(QStringLiteral("nfce"), QStringLiteral("resolve"), QStringLiteral("EspdManNFCeHandleNotFoundException"),
                            QStringLiteral("Handle não encontrado"));
    tela->ResolverNFCe(kCupomAnonimo, kChaveAnonimo, &fita, teNFCE);
    EXPECT_TRUE(manager.document(kChaveAnonimo).has_value()) << "the manager's copy stays";
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("D"));
}

// ---- Consult, e-mail, XML, discard, voiding, reasons, liveness ----

TEST_F(Operacoes, ConsultaEmailXmlEDescarte)
{
    ASSERT_TRUE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    // The steps of this test share one authorised document and their order matters: the consult,
    // the e-mail and the XML need it in the manager, so the discard comes last.
    const TRetornoManager r = tela->ConsultarNFCe(kCupomAnonimo, kChaveAnonimo, &fita, teNFCE);
    EXPECT_EQ(r.situacao, QStringLiteral("A"));
    EXPECT_EQ(r.descricaoRetorno, QStringLiteral("Autorizado o uso da NFCe"));

    tela->EnviarEmailNFCe(kCupomAnonimo, QStringLiteral("a@b.com.br;c@d.com.br"), kChaveAnonimo, &fita, teNFCE);
    // Taken right after the e-mail call, because the XML request that follows would become the
    // last one.
    const fakes::FakeRequest email = manager.lastRequest();
    EXPECT_EQ(email.path, QByteArray("/ManagerAPIWeb/nfce/email"));
    EXPECT_TRUE(fita.Lines().contains(QStringLiteral("      E-mail enviado para: a@b.com.br;c@d.com.br")));

    // The No is tied to the text of the question, so that the file is written but not opened for
    // viewing. The question names the coupon by its number, 10.
    interacao.answer(ui::mrNo, QStringLiteral("Deseja visualizar o arquivo XML referente ao cupom nº 10?"));
    tela->RecuperarXMLNFCe(kChaveAnonimo, &fita, kCupomAnonimo, teNFCE);
    // The file is named after the key and lies in the screen's temporary folder. The name is put
    // together without a separator, so GetNomeDiretorioTemp() has to end in one.
    QFile xml(tela->GetNomeDiretorioTemp() + kChaveAnonimo + QStringLiteral(".xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().startsWith("<cteProc")) << "the CDATA wrapper is cut";
    // QFile::remove() closes the open file before deleting it, so nothing stays in the temporary
    // folder for a later run to find.
    xml.remove();

    tela->DescartarNFCe(kCupomAnonimo, kChaveAnonimo, &fita, teNFCE);
    EXPECT_FALSE(manager.document(kChaveAnonimo).has_value());
    try {
        tela->DescartarNFCe(kCupomAnonimo, kChaveAnonimo, &fita, teNFCE);
        // FAIL() records the failure and returns from the test; it does not throw, so the catch
        // below cannot take it for the expected error.
        FAIL() << "a document the manager does not hold";
    } catch (const std::exception& e) {
        // Just the prefix is compared, since the text after it is the detail of the particular
        // failure.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Problemas ao descartar no Manager e-Doc! "))) << e.what();
    }
}

TEST_F(Operacoes, XmlDeChaveQueNaoEhNumeroDeArquivoNaoEhGravado)
{
    // The document is held by the manager, under this key and with an XML, so the refusal cannot
    // be put down to a missing document. What is wrong with it is that the key holds path parts
    // instead of digits.
    fakes::FakeManagerDocument estranho;
    estranho.kind = QStringLiteral("nfce");
    estranho.chave = QStringLiteral("../../etc/passwd");
    estranho.xml = QStringLiteral("<nfeProc/>");
    manager.put(estranho);
    EXPECT_THROW(tela->RecuperarXMLNFCe(estranho.chave, &fita, kCupomAnonimo, teNFCE), std::runtime_error);
    // The path is built the way a plain concatenation of folder, key and ".xml" would build it,
    // which is where the file would have landed had the key been taken as it is.
    EXPECT_FALSE(QFile::exists(tela->GetNomeDiretorioTemp() + QStringLiteral("../../etc/passwd.xml")));
}

// One answer of the manager to a request to void a range of numbers, and what the caller gets from
// it.
struct CasoInutilizacao {
    const char* nome;
    const char* resposta;
    // True when the answer has to reach the caller as an exception instead of a TRetornoManager.
    bool erro;
    // The description in the result or, when erro is true, the whole text of the exception.
    const char* texto;
};

// CupomFixture is already a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in testing::Test a second time.
class InutilizacaoNFCe : public CupomFixture, public testing::WithParamInterface<CasoInutilizacao> {};

// The three shapes of answer: protocol, code and reason; the same with an empty protocol; and
// EXCEPTION, class and message. In "|241|Rejeicao: ..." the code is 241, so the reason becomes the
// text of an exception, whereas 102 gives a normal result.
const CasoInutilizacao kInutilizacoes[] = {
    {"Homologada102", "135250000001234|102|Inutilizacao de numero homologado", false, "Inutilizacao de numero homologado"},
    {"Rejeitada", "|241|Rejeicao: Um numero da faixa ja foi utilizado", true, "Rejeicao: Um numero da faixa ja foi utilizado"},
    {"Excecao", "EXCEPTION|EspdManNFCeException|Serie invalida", true, "Serie invalida"},
};

// One body serves both outcomes. Each branch checks erro first, so a case that returns when it
// should throw, or throws when it should return, fails instead of passing unnoticed.
TEST_P(InutilizacaoNFCe, RetornoOuErro)
{
    fakes::FakeAnswer a;
    a.body = QByteArray(GetParam().resposta);
    manager.inject(QStringLiteral("nfce"), QStringLiteral("inutiliza"), a);
    try {
        const TRetornoManager r = tela->InutilizarNFCe(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12"),
                                                       QStringLiteral("Falha no sistema de numeração"), true, teNFCE);
        EXPECT_FALSE(GetParam().erro);
        // 102 is written out because one row alone ends without an error; a further successful row
        // with another code would need the code as a field of the case.
        EXPECT_EQ(r.codigoRetorno, QStringLiteral("102"));
        EXPECT_EQ(r.descricaoRetorno.toStdString(), GetParam().texto);
        EXPECT_EQ(r.retorno_completo.toStdString(), GetParam().resposta);
    } catch (const std::exception& e) {
        EXPECT_TRUE(GetParam().erro);
        EXPECT_STREQ(e.what(), GetParam().texto);
    }
    // Read after the try block, so the request is checked for rejected ranges as well: the first
    // number and the company's CNPJ must have been sent whatever the answer.
    const fakes::FakeRequest pedido = manager.lastRequest();
    EXPECT_EQ(pedido.param(QStringLiteral("NFIni")), QStringLiteral("10"));
    EXPECT_EQ(pedido.param(QStringLiteral("CNPJ")), QStringLiteral("12345678000195"));
}

INSTANTIATE_TEST_SUITE_P(Respostas, InutilizacaoNFCe, testing::ValuesIn(kInutilizacoes), test::CaseName());

TEST_F(Operacoes, MotivosDeContingenciaEManagerAtivo)
{
    ui::TComboBox combo;
    tela->CarregarMotivosContingenciaNFCe(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Sem internet"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Falha na SEFAZ"));
    // A QComboBox selects its first item by itself when items are added to an empty list. The
    // loader has to undo that, or "Sem internet" would stand as a reason that nobody chose.
    EXPECT_EQ(combo.currentIndex(), -1);

    EXPECT_TRUE(tela->verificarManagerAtivoNFCe());
    // The liveness check asks for the manager's mode. An exception in the answer has to come back
    // as false and not be thrown at the caller.
    manager.injectException(QStringLiteral("nfce"), QStringLiteral("modo"), QStringLiteral("EspdManException"), QStringLiteral("parado"));
    EXPECT_FALSE(tela->verificarManagerAtivoNFCe());
}

// ---- Modes ----

TEST_F(Operacoes, TrocaDeModoGravadaNosPdvsAtivosComLog)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PDV SET MODO_INTEGRACAO = 'OFFLINE' WHERE SEQUENCIAL_PDV = 3"));
    tela->SetarModoManagerNFCe(QStringLiteral("9"));
    // The emission type and the manager's mode have different numbers: type 9 goes out as mode 10,
    // while the point-of-sale rows below keep 9.
    EXPECT_EQ(manager.lastRequest().param(QStringLiteral("modo")), QStringLiteral("10"));
    // A fixed moment, so the stored dates can be compared exactly.
    const QDateTime quando(QDate(2026, 12, 18), QTime(9, 15, 0));
    tela->AtualizarTipoEmissaoPDVs(QStringLiteral("9"), tcDBE, 1, QStringLiteral("Sem internet"), quando);
    // The log is written after the update on purpose. This call is given no date, yet the log's
    // DATA is expected to equal quando further down, so it depends on what
    // AtualizarTipoEmissaoPDVs left behind.
    tela->InserirLogTipoEmissao(1, 9, 7, 1, QStringLiteral("Sem internet"), QStringLiteral("ANA"), QStringLiteral("OFFLINE"), tcDBE);

    for (int pdv : {1, 2}) {
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT TIPO_EMISSAO FROM ZORVA_PDV.PDV WHERE SEQUENCIAL_PDV = :p"), {{"p", pdv}}).toString(),
                  QStringLiteral("9"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT CONTINGENCIA_DATA FROM ZORVA_PDV.PDV WHERE SEQUENCIAL_PDV = :p"), {{"p", pdv}}).toDateTime(),
                  quando);
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TIPO_EMISSAO FROM ZORVA_PDV.PDV WHERE SEQUENCIAL_PDV = 3")).toString(), QStringLiteral("1"))
        << "an inactive point of sale keeps its mode";
    // One row for point of sale 1 and one for 2. Number 3 gets none, although it was given the
    // same OFFLINE integration mode that is passed to the log call.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_PDV.PDV_LOG_TIPO_EMISSAO")), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MOTIVO FROM ZORVA_PDV.PDV_LOG_TIPO_EMISSAO WHERE SEQUENCIAL_PDV = 1")).toString(),
              QStringLiteral("Sem internet"));
    // The point of sale that made the change logs the bare reason, as checked above; the other one
    // logs the reason behind a prefix that names number 1 as the origin.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MOTIVO FROM ZORVA_PDV.PDV_LOG_TIPO_EMISSAO WHERE SEQUENCIAL_PDV = 2")).toString(),
              QStringLiteral("Tipo Emissão Alterado pelo PDV:  1 Motivo: Sem internet"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DATA FROM ZORVA_PDV.PDV_LOG_TIPO_EMISSAO WHERE SEQUENCIAL_PDV = 2")).toDateTime(), quando);

    // Going back to type 1 with an empty reason and a null date clears the contingency date, so no
    // old moment stays beside the normal mode.
    tela->AtualizarTipoEmissaoPDVs(QStringLiteral("1"), tcDBE, 1, QString(), QDateTime());
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT CONTINGENCIA_DATA FROM ZORVA_PDV.PDV WHERE SEQUENCIAL_PDV = 1")).isNull());

    // The log is emptied so that the query below can find just the row of the next call for point
    // of sale 1.
    db.exec(QStringLiteral("DELETE ZORVA_PDV.PDV_LOG_TIPO_EMISSAO"));
    const QString longo(300, QLatin1Char('m'));
    // The origin is 99, so point of sale 1 counts as another one and gets the prefixed text. The
    // reason is already 300 characters long, and prefix and reason together are cut to 256.
    tela->InserirLogTipoEmissao(99, 1, 7, 1, longo, QStringLiteral("ANA"), QString(), tcDBE);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MOTIVO FROM ZORVA_PDV.PDV_LOG_TIPO_EMISSAO WHERE SEQUENCIAL_PDV = 1")).toString().size(), 256)
        << "the prefixed reason is cut at 256 characters";
}

TEST_F(Operacoes, TrocaDeModoNaoGravaNadaQuandoUmaEscritaFalha)
{
    const QDateTime quando(QDate(2026, 12, 18), QTime(9, 15, 0));
    // There is one write for each of the two active points of sale. Failing at the second is the
    // telling case: the first row has been written by then and has to be rolled back.
    for (int ponto : {1, 2}) {
        // Each pass starts again from type 1, because the pass before ended with type 9 stored. It
        // runs before the injector exists, so the reset itself cannot fail.
        db.exec(QStringLiteral("UPDATE ZORVA_PDV.PDV SET TIPO_EMISSAO = '1', CONTINGENCIA_MOTIVO = NULL"));
        test::FaultInjector falhas(db);
        falhas.failAt(ponto);
        EXPECT_ANY_THROW(tela->AtualizarTipoEmissaoPDVs(QStringLiteral("9"), tcDBE, 1, QStringLiteral("Sem internet"), quando));
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_PDV.PDV"), QStringLiteral("TIPO_EMISSAO = '9'")), 0) << ponto;
        // With the fault gone the same call must work at once, which also shows that the failed
        // one left nothing behind that blocks the next. Two rows change, those of the active
        // points of sale.
        falhas.clear();
        tela->AtualizarTipoEmissaoPDVs(QStringLiteral("9"), tcDBE, 1, QStringLiteral("Sem internet"), quando);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_PDV.PDV"), QStringLiteral("TIPO_EMISSAO = '9'")), 2) << ponto;
    }
    // The same for the log: a failure at the second row must take the first one with it, since
    // half a log would show the change for one point of sale and not for the other.
    for (int ponto : {1, 2}) {
        db.exec(QStringLiteral("DELETE ZORVA_PDV.PDV_LOG_TIPO_EMISSAO"));
        test::FaultInjector falhas(db);
        falhas.failAt(ponto);
        EXPECT_ANY_THROW(tela->InserirLogTipoEmissao(1, 9, 7, 1, QStringLiteral("x"), QStringLiteral("ANA"), QString(), tcDBE));
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_PDV.PDV_LOG_TIPO_EMISSAO")), 0) << ponto;
    }
}

TEST_F(Operacoes, ModoDaNFeAnunciado)
{
    // Two answers are queued because each of the two mode changes announces itself with a message
    // box.
    interacao.answer(ui::mrOk).answer(ui::mrOk);
    tela->AlterarModoNFeParametros(QStringLiteral("FS-DA"));
    // The name shown on the screen has a hyphen and the manager's parameter does not: "FS-DA" is
    // sent as "FSDA".
    EXPECT_EQ(manager.lastRequest().param(QStringLiteral("Modo")), QStringLiteral("FSDA"));
    tela->AlterarModoNFeParametros(QStringLiteral("Normal"));
    // The contingency message ends in a line break and the normal one does not. The extra
    // parentheses keep the commas between the braces from splitting the macro's arguments.
    EXPECT_EQ(interacao.messages(), (QStringList{QStringLiteral("Modo de Emissão alterado com sucesso para Contingência FS-DA\n"),
                                                 QStringLiteral("Modo de Emissão alterado com sucesso para Normal")}));
}

// ---- Readers ----

struct CasoStatus {
    const char* nome;
    const char* resposta;
    // Selects the NF-e reading of the answer; false selects the NFC-e one.
    bool nfe;
    const char* ambiente;
    // 77 means that the reader left the mode it was given.
    int modo;
    // The NFC-e rows expect the name of the current mode here; the NF-e row expects the text that
    // follows the SCAN code.
    const char* scan;
    const char* sefaz;
};

class LeituraStatusNFCe : public testing::TestWithParam<CasoStatus> {};

// The rows vary the separators as well as the modes: a bar, a line break, a semicolon or a blank
// may end a value. In the NF-e row EPEC gives mode 4, "107|         Parado" gives "Parado" for
// SCAN and the NORMAL part gives "Em operação". SVCAN is read as a name but does not change the
// number, and an answer without markers leaves the texts empty.
const CasoStatus kStatus[] = {
    {"NFCeNormal", "AMBIENTE=Homologação|MODOATUAL=Normal|NORMAL=107 |Serviço em Operação|[Estatística]|x=1", false,
     "Homologação", 0, "Normal", "Serviço em Operação"},
    {"NFCeSvcanDeixaOModo", "AMBIENTE=Produção\r\nMODOATUAL=SVCAN;NORMAL=107 Ok[Estatística]", false, "Produção", 77, "SVCAN", "Ok"},
    {"NFeEpec", "AMBIENTE=Produção|MODOATUAL=EPEC|SCAN=107|         Parado|NORMAL=107|         Em operação|[Estatística]", true,
     "Produção", 4, "Parado", "Em operação"},
    {"SemMarcadores", "qualquer coisa", true, "", 77, "", ""},
};

TEST_P(LeituraStatusNFCe, Campos)
{
    TStatusNFCe anterior;
    // A value that none of the answers can produce, so that a mode left alone can be told from one
    // read as 0.
    anterior.Modo = 77;
    const TStatusNFCe s = lerStatusNFCe(QString::fromUtf8(GetParam().resposta), GetParam().nfe, anterior);
    EXPECT_EQ(s.Ambiente.toStdString(), GetParam().ambiente);
    EXPECT_EQ(s.Modo, GetParam().modo);
    EXPECT_EQ(s.SitScan.toStdString(), GetParam().scan);
    EXPECT_EQ(s.SitSefaz.toStdString(), GetParam().sefaz);
}

INSTANTIATE_TEST_SUITE_P(Respostas, LeituraStatusNFCe, testing::ValuesIn(kStatus), test::CaseName());

TEST(LeituraConsultaNFCe, CamposEstadoEPendencias)
{
    // Traced by position: 1502 is the protocol, the last character of KEY9 is the check digit,
    // AUTORIZADA with code 100 gives state A, and 123 after the date is the document number. The
    // XML comes last, still in its CDATA wrapper, which limparXMLRetorno removes.
    const TRetornoManager r = lerLinhaConsultaNFCe(
        QStringLiteral("1502|KEY9|100|Autorizado o uso|AUTORIZADA|N|a@b|| 10/06/2025 14:35:00|123|1||<![CDATA[<nfeProc/>]]>"),
        QStringLiteral("|"), 10);
    EXPECT_EQ(r.protocolo, QStringLiteral("1502"));
    EXPECT_EQ(r.digitoChaveAcesso, QStringLiteral("9"));
    EXPECT_EQ(r.situacao, QStringLiteral("A"));
    EXPECT_EQ(r.numero_documento, QStringLiteral("123"));
    EXPECT_EQ(limparXMLRetorno(r.xmlDestinatario), QStringLiteral("<nfeProc/>"));
    // The state word does not decide alone: with code 204, a duplicate, even AUTORIZADA is read as
    // P. The next two cases give P as well, for code 217 with REJEITADA and for a NULL reason with
    // no state.
    EXPECT_EQ(lerLinhaConsultaNFCe(QStringLiteral("|K|204|Rejeicao: Duplicidade de NF-e|AUTORIZADA"), QStringLiteral("|"), 1).situacao,
              QStringLiteral("P"));
    EXPECT_EQ(lerLinhaConsultaNFCe(QStringLiteral("|K|217|NFC-e não consta na base de dados da SEFAZ|REJEITADA"), QStringLiteral("|"), 1).situacao,
              QStringLiteral("P"));
    EXPECT_EQ(lerLinhaConsultaNFCe(QStringLiteral("|K|0|NULL|"), QStringLiteral("|"), 1).situacao, QStringLiteral("P"));
    // An empty answer gives an empty state, so it can be told from a pending document.
    EXPECT_EQ(lerLinhaConsultaNFCe(QString(), QStringLiteral("|"), 1).situacao, QString());
}

} // namespace
} // namespace zorva::edoc_test

namespace zorva::edoc_test {
namespace {

// ---- Printing by the point of sale's print form ----

struct CasoImpressao {
    const char* nome;
    const char* forma;
    const char* caminho; // the request the reprint makes
    const char* contem;  // in its query or body
    // True when the PDF goes to the workstation's own printer; otherwise nothing is printed
    // locally.
    bool imprimePdf;
};

class Impressao : public CupomFixture, public testing::WithParamInterface<CasoImpressao> {};

// Forms E and L make their request to the same path. What tells them apart is url=1, which goes
// with the PDF being fetched and printed at the workstation. Blanks in the free text are expected
// percent-encoded.
const CasoImpressao kImpressoes[] = {
    {"ImpressoraDoManager", "E", "/ManagerAPIWeb/nfce/imprime", "TextoLivre=SEGUNDA%20VIA", false},
    {"GerenciadorDeImpressao", "P", "/ManagerAPIWeb/printmanager", "Visao=TspdNFCe", false},
    {"PdfNaEstacao", "L", "/ManagerAPIWeb/nfce/imprime", "url=1&TextoLivre=SEGUNDA%20VIA", true},
};

TEST_P(Impressao, SegundaVia)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PDV SET FORMA_IMPRESSAO = :f"), {{"f", GetParam().forma}});
    // The parameters are set again after the update, so the screen works with the print form of
    // this case.
    tela->setarParametrosEDocNFCe(1, tcDBE, 1, oePDV);
    ASSERT_TRUE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    fakes::FakeAnswer pdf;
    pdf.body = "%PDF-1.4 segunda via";
    pdf.contentType = "application/pdf";
    // Answers the download of the PDF by its key. Just form L ends with that file being printed;
    // for the other two the script changes nothing that is checked.
    manager.script(("/pdf/" + kChaveAnonimo + ".pdf").toUtf8(), pdf);
    // The send has made requests of its own. Counting them first lets mid(antes) leave just those
    // of the reprint, so first() is the print request.
    const int antes = manager.requests().size();

    tela->ImprimirNFCe(kChaveAnonimo, &fita);

    const QList<fakes::FakeRequest> pedidos = manager.requests().mid(antes);
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_EQ(pedidos.first().path, QByteArray(GetParam().caminho));
    // Address and body are searched together, so a case need not say whether its parameters travel
    // in the query or in the body.
    EXPECT_TRUE((pedidos.first().target + pedidos.first().body).contains(GetParam().contem))
        << (pedidos.first().target + pedidos.first().body).toStdString();
    const QString arquivo = tela->GetNomeDiretorioTemp() + kChaveAnonimo + QStringLiteral(".pdf");
    EXPECT_EQ(interacao.printed(), GetParam().imprimePdf ? QStringList{arquivo} : QStringList());
    // For the forms that write no file this does nothing, as QFile::remove() just returns false.
    QFile::remove(arquivo);
}

INSTANTIATE_TEST_SUITE_P(Formas, Impressao, testing::ValuesIn(kImpressoes), test::CaseName());

// A key from an answer names the PDF of the coupon: one that holds "../", "/" or a NUL is refused
// before any file is written, by the NFC-e's PDF (the manager's) and by the CF-e's (the SAT's).
struct CasoChaveDoPdf {
    const char* nome;
    bool sat;
    const char* antes;  // before the coupon's 44 digits
    const char* depois; // after them
    // The length has to be given because a C string ends at its first NUL: "\0/../../fora" would
    // measure 0, while its characters are 1 + 1 + 2 + 1 + 2 + 1 + 4 = 12.
    int tamanhoDepois;  // it may hold a NUL
};

class ChaveDoPdf : public CupomFixture, public testing::WithParamInterface<CasoChaveDoPdf> {};

const CasoChaveDoPdf kChavesDoPdf[] = {
    {"NFCeSubindoDePasta", false, "../", "", 0},
    {"NFCeCaminhoAbsoluto", false, "/tmp/", "", 0},
    {"NFCeComNul", false, "", "\0/../../fora", 12},
    {"SatSubindoDePasta", true, "../", "", 0},
    {"SatCaminhoAbsoluto", true, "/tmp/", "", 0},
    {"SatComNul", true, "", "\0/../../fora", 12},
};

TEST_P(ChaveDoPdf, RecusadaSemArquivo)
{
    const CasoChaveDoPdf& c = GetParam();
    // fromLatin1 with an explicit length keeps the NUL and what follows it; without the length the
    // NUL cases would turn into the plain valid key.
    const QString chave = QString::fromLatin1(c.antes) + kChaveAnonimo
        + QString::fromLatin1(c.depois, c.tamanhoDepois);
    // Guards the test itself: a key that lost its "/" while being built would be an ordinary one
    // and prove nothing.
    ASSERT_TRUE(chave.contains(QLatin1Char('/')));
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PDV SET FORMA_IMPRESSAO = 'P'"));
    fakes::FakeAnswer pdf;
    pdf.body = "%PDF-1.4 fora da pasta";
    pdf.contentType = "application/pdf";
    manager.script(QByteArray("/pdf/fora.pdf"), pdf);
    const QString fora = QDir(tela->GetNomeDiretorioTemp()).filePath(QStringLiteral("../") + kChaveAnonimo + QStringLiteral(".pdf"));
    // A file left by an earlier run would make the check at the end fail for the wrong reason.
    QFile::remove(fora);
    try {
        // The SAT's client is used directly, without the screen; the NFC-e's key goes through the
        // screen's preview. Both have to refuse with the same text.
        if (c.sat) {
            TSAT cliente(kCupomAnonimo, tcDBE);
            cliente.ImprimirCFE(chave);
        } else {
            tela->PreviewNFCe(chave, &fita);
        }
        // ADD_FAILURE records the failure and goes on, unlike FAIL, so the checks below still tell
        // whether a file was opened, printed or written.
        ADD_FAILURE() << "the key was taken as a file name";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Chave de acesso inválida"))) << e.what();
    }
    EXPECT_TRUE(interacao.opened().isEmpty());
    EXPECT_TRUE(interacao.printed().isEmpty());
    // The two places where the file would appear: the parent of the temporary folder for "../",
    // and /tmp for the absolute key.
    EXPECT_FALSE(QFile::exists(fora));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/") + kChaveAnonimo + QStringLiteral(".pdf")));
    if (c.sat) {
        EXPECT_TRUE(sat.requests().isEmpty()) << "refused before anything is asked";
    }
}

INSTANTIATE_TEST_SUITE_P(Impressoes, ChaveDoPdf, testing::ValuesIn(kChavesDoPdf), test::CaseName());

TEST_F(Operacoes, PrimeiraImpressaoNaImpressoraDoManagerNaoPedeNada)
{
    ASSERT_TRUE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    // The requests of the whole send are looked through, not just the last one, since a print
    // request could stand anywhere among them.
    for (const fakes::FakeRequest& pedido : manager.requests())
        EXPECT_NE(pedido.path, QByteArray("/ManagerAPIWeb/nfce/imprime")) << "the manager printed at authorisation";
}

TEST_F(Operacoes, StatusDoServicoNFCeNoPainel)
{
    const TStatusNFCe status = tela->ConsultarStatusNFCe(&fita);
    EXPECT_EQ(status.Ambiente, QStringLiteral("2"));
    // Two lines: the announcement, and under it, with a deeper indent, the manager's answer.
    ASSERT_EQ(fita.Lines().size(), 2);
    EXPECT_EQ(fita.Lines().first(), QStringLiteral("   Consultando Status do Serviço..."));
    EXPECT_TRUE(fita.Lines().last().startsWith(QStringLiteral("      AMBIENTE=2")));
    EXPECT_TRUE(tela->ConsultaFormaEmissaoNFCE().startsWith(QStringLiteral("NumeroAutomatico=0")));
}

TEST_F(Operacoes, ClienteSatDoPdv)
{
    // Building the client is what reads the point of sale's SAT settings, so missing ones show up
    // in the constructor, before any command is given.
    EXPECT_NO_THROW(TSAT(1.0));
    try {
        TSAT semPdv(99.0);
        FAIL() << "a point of sale without SAT settings";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT.");
    }
}

} // namespace
} // namespace zorva::edoc_test
