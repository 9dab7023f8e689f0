// The endorsement of one CT-e against the fake insurer: what is sent (envelope, encoding,
// SOAPAction), how each kind of answer is read, and what a failed exchange raises.
#include "fakes/FakeSeguradora.h"
#include "fakes/FakeSoap.h"
#include "integrations/Integracoes.h"
#include "integrations/U_AverbacaoSeguro.h"

#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva::integracoes_test {
namespace {

// The characters are picked for the Latin-1 request. ç and ã have a byte of their own there (E7
// and E3), € has none and must go out as the character reference &#8364;, and the &amp; already in
// the document has to be escaped once more, to &amp;amp;.
const QString kXmlCte = QStringLiteral("<CTe><infCte><ide><nCT>1001</nCT></ide><xObs>Frete ç/ã &amp; €</xObs></infCte></CTe>");
// Shares the document number 1001 with kXmlCte but has another root, so a test can tell which of
// the two columns was sent.
const QString kXmlCancelamento = QStringLiteral("<procEventoCTe><nCT>1001</nCT><xJust>cancelado</xJust></procEventoCTe>");

// Gives a test one CT-e that is ready to be endorsed, a fake insurer to receive it and the address
// that joins them. A test then changes one thing, such as the answer, a column or the address, and
// calls AverbarCTe.
class Averbacao : public testing::Test {
protected:
    Averbacao()
    {
        RegistraIntegracoes();
        db.loadDemoData();
        dbside::loadCteDemoData(db);
        // The address reaches the code through the process environment, so it has to be set before
        // AverbarCTe is called. Two tests further down overwrite it with an address of their own.
        qputenv("ZORVA_AVERBACAO_URL", seguradora.url(fakes::FakeSeguradora::Path).toUtf8());
        // A fixed clock for the fake, so that the endorsement's date and time can be compared
        // literally: LidaNoRegistro expects 17/12/2026 and 10:20:30.
        seguradora.setDataHora(QDateTime(QDate(2026, 12, 17), QTime(10, 20, 30)));
        // The lowest CT-e that meets the conditions for being endorsed: responsible party 4 and
        // type 0. SemChamada breaks these same conditions one at a time. With no such row MIN
        // gives NULL and the id ends up 0.
        id = db.scalar(QStringLiteral("SELECT MIN(c.ID_CTE) FROM ZORVA_FIS.CTE c, ZORVA_FIS.CTE_SEGURO s "
                                      "WHERE s.ID_CTE = c.ID_CTE AND s.RESPONSAVEL_SEGURO = 4 AND c.TIPO_CTE = 0"))
                 .toLongLong();
        // Both documents are stored on the same CT-e, so the mode passed to AverbarCTe is what
        // decides which one goes out.
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ARQUIVO_CTE = :xml, XML_CANCELAMENTO = :canc WHERE ID_CTE = :id"),
                {{"xml", kXmlCte}, {"canc", kXmlCancelamento}, {"id", id}});
        // These values come back in the envelope as usuario, senha and codatm. The demo CT-e
        // chosen above has to belong to insurer 1, otherwise the expected request would not match.
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.SEGURADORA SET UTILIZA_WEB_SERVICE = 1, CODIGO_ATM = 'ATM77', "
                               "USUARIO_WEB_SERVICE = 'transp', SENHA_WEB_SERVICE = 's3gr3d0' WHERE ID_SEGURADORA = 1"));
    }
    // The environment outlives the fixture. Left set, the variable would point later tests of the
    // process at a fake that is gone.
    ~Averbacao() override { qunsetenv("ZORVA_AVERBACAO_URL"); }

    test::TestDatabase db;
    fakes::FakeSeguradora seguradora;
    // Handed to AverbarCTe as a double, which holds whole numbers exactly up to 2^53.
    qint64 id = 0;
};

// Compares the request byte by byte, so a change in attribute order, namespace prefixes or spacing
// fails here even if the XML still means the same.
TEST_F(Averbacao, PedidoRpcCodificadoEmLatin1)
{
    const TXMLAverbacao r = AverbarCTe(0, double(id));
    // An ASSERT, since first() on an empty list is not allowed: with no call received the test
    // must stop here.
    ASSERT_EQ(seguradora.chamadas().size(), 1);
    const fakes::FakeSeguradoraChamada c = seguradora.chamadas().first();
    EXPECT_EQ(c.soapAction, QStringLiteral("urn:ATMWebSvr#averbaCTe20"));
    EXPECT_EQ(c.contentType, QByteArray("text/xml; charset=ISO-8859-1"));
    // The CT-e travels as text inside xmlCTe, so its markup is escaped one level. In the literal,
    // \xe7 is followed by a slash and \xe3 by a space; a hex digit right after either would be
    // taken into the escape and change the byte.
    const QByteArray esperado =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:ns1=\"urn:ATMWebSvr\">"
        "<SOAP-ENV:Body><ns1:averbaCTe20 SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
        "<usuario xsi:type=\"xsd:string\">transp</usuario>"
        "<senha xsi:type=\"xsd:string\">s3gr3d0</senha>"
        "<codatm xsi:type=\"xsd:string\">ATM77</codatm>"
        "<xmlCTe xsi:type=\"xsd:string\">&lt;CTe&gt;&lt;infCte&gt;&lt;ide&gt;&lt;nCT&gt;1001&lt;/nCT&gt;&lt;/ide&gt;"
        "&lt;xObs&gt;Frete \xe7/\xe3 &amp;amp; &#8364;&lt;/xObs&gt;&lt;/infCte&gt;&lt;/CTe&gt;</xmlCTe>"
        "</ns1:averbaCTe20></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    EXPECT_EQ(c.corpo.toStdString(), esperado.toStdString());
    // The order of the arguments is checked along with their names.
    EXPECT_EQ(c.nomesArgs, (QStringList{"usuario", "senha", "codatm", "xmlCTe"}));
    EXPECT_EQ(r.tipoRetorno, trAverbado);
}

// Mode 1 takes the XML from XML_CANCELAMENTO instead of ARQUIVO_CTE. The argument is compared
// after the fake has decoded it, so the escaping seen in the envelope test plays no part here.
TEST_F(Averbacao, CancelamentoEnviaOXmlDoCancelamento)
{
    AverbarCTe(1, double(id));
    ASSERT_EQ(seguradora.chamadas().size(), 1);
    EXPECT_EQ(seguradora.chamadas().first().args.value("xmlCTe"), kXmlCancelamento);
}

// One answer of the insurer and the record it must become. comProtocolo chooses between checking
// protocol, date and time against the fake's fixed values and checking that the protocol stayed
// empty.
struct CasoResposta {
    const char* nome;
    fakes::FakeSeguradora::Resposta resposta;
    const char* codigo;
    TTipoRetorno tipo;
    bool comProtocolo;
    const char* descricao; // the refusal's description, or the mend's own text
};

class RespostaDaSeguradora : public Averbacao, public testing::WithParamInterface<CasoResposta> {};

TEST_P(RespostaDaSeguradora, LidaNoRegistro)
{
    const CasoResposta& caso = GetParam();
    // The description is passed in all the cases, but what is expected back differs: the Erro row
    // gets this text, while JaAverbado001 expects "Documento já averbado".
    seguradora.responde(caso.resposta, QString::fromLatin1(caso.codigo), QStringLiteral("Apólice vencida"));
    const TXMLAverbacao r = AverbarCTe(0, double(id));
    EXPECT_EQ(r.tipoRetorno, caso.tipo);
    EXPECT_EQ(r.NumDoc, QStringLiteral("1001"));
    EXPECT_EQ(r.CNPJEmissor, QStringLiteral("11222333000181"));
    // The record keeps the insurer's own document, starting at its root, without the SOAP envelope
    // around it.
    EXPECT_TRUE(r.XML.startsWith(QStringLiteral("<Resposta>"))) << r.XML.toStdString();
    if (caso.comProtocolo) {
        EXPECT_EQ(r.ProtocoloAverbacao, QStringLiteral("0654321000000001"));
        EXPECT_EQ(r.DataAverbacao, QStringLiteral("17/12/2026"));
        EXPECT_EQ(r.HoraAverbacao, QStringLiteral("10:20:30"));
    } else {
        // Qt treats a null and an empty QString as equal, so either one passes.
        EXPECT_EQ(r.ProtocoloAverbacao, QString());
    }
    EXPECT_EQ(r.DescCompletaErro, QString::fromUtf8(caso.descricao));
}

using R = fakes::FakeSeguradora::Resposta;
// The result follows the content and not just the element that was found. An endorsement without a
// protocol number is turned into trErroAverbacao with a text written on this side, while error 001
// counts as endorsed because it brings the earlier protocol.
INSTANTIATE_TEST_SUITE_P(
    Casos, RespostaDaSeguradora,
    testing::Values(CasoResposta{"Averbado", R::Averbado, "", trAverbado, true, ""},
                    CasoResposta{"Teste", R::Teste, "", trTeste, true, ""},
                    CasoResposta{"Erro", R::Erro, "105", trErroAverbacao, false, "Apólice vencida"},
                    // 001: endorsed before; the earlier protocol comes back, the error fields kept.
                    CasoResposta{"JaAverbado001", R::Erro001, "001", trAverbado, true, "Documento já averbado"},
                    CasoResposta{"AverbadoSemProtocolo", R::AverbadoSemProtocolo, "", trErroAverbacao, false,
                                 "A seguradora respondeu averbado sem o número do protocolo."}),
    test::CaseName());

// The result type alone would hide that the document had been endorsed before, as it is trAverbado
// in both situations; the code 001 kept in the record is what tells them apart.
TEST_F(Averbacao, Erro001GuardaOCodigo)
{
    seguradora.responde(R::Erro001);
    const TXMLAverbacao r = AverbarCTe(0, double(id));
    EXPECT_EQ(r.CodigoErro, QStringLiteral("001"));
}

// A change to the database that takes away one reason to call the insurer, and the result
// AverbarCTe must then give in both modes.
struct CasoSemChamada {
    const char* nome;
    const char* sql;
    TTipoRetorno tipo;
};

class SemChamada : public Averbacao, public testing::WithParamInterface<CasoSemChamada> {};

TEST_P(SemChamada, NadaEEnviado)
{
    db.exec(QString::fromUtf8(GetParam().sql), {{"id", id}});
    // Endorsement and cancellation run against the same fake, so the one check after the loop
    // covers both.
    for (quint8 modo : {0, 1})
        EXPECT_EQ(AverbarCTe(modo, double(id)).tipoRetorno, GetParam().tipo) << int(modo);
    EXPECT_TRUE(seguradora.chamadas().isEmpty());
}

// All the statements are run with :id bound, so the two that change the insurer use it in a
// condition that holds for any positive id and hits the whole table. A NULL flag must count as 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, SemChamada,
    testing::Values(
        CasoSemChamada{"SeguradoraSemWebService", "UPDATE ZORVA_FIS.SEGURADORA SET UTILIZA_WEB_SERVICE = 0 WHERE :id > 0",
                       trNaoUtilizaWebService},
        CasoSemChamada{"WebServiceNulo", "UPDATE ZORVA_FIS.SEGURADORA SET UTILIZA_WEB_SERVICE = NULL WHERE :id > 0",
                       trNaoUtilizaWebService},
        CasoSemChamada{"OutroResponsavel", "UPDATE ZORVA_FIS.CTE_SEGURO SET RESPONSAVEL_SEGURO = 0 WHERE ID_CTE = :id",
                       trNaoPossuiSeguradora},
        CasoSemChamada{"AverbacaoJaCancelada", "UPDATE ZORVA_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'C' WHERE ID_CTE = :id",
                       trNaoPossuiSeguradora},
        CasoSemChamada{"CTeComplementar", "UPDATE ZORVA_FIS.CTE SET TIPO_CTE = 1 WHERE ID_CTE = :id", trNaoPossuiSeguradora}),
    test::CaseName());

struct CasoFalha {
    const char* nome;
    fakes::FakeAnswer resposta;
    const char* trecho; // part of the raised message
};

// Answers with the body as it is, without a SOAP envelope, for failures that occur before there is
// any envelope to read.
fakes::FakeAnswer respostaBruta(int status, const QByteArray& corpo)
{
    fakes::FakeAnswer a;
    a.status = status;
    a.body = corpo;
    a.contentType = "text/xml; charset=utf-8";
    return a;
}

// Wraps a text as the string result of the call. It has to be escaped because it is a document
// carried inside another: <r> becomes &lt;r&gt;. That keeps the envelope well formed even when the
// inner text is broken, so the failure comes from reading the inner one.
fakes::FakeAnswer retornoSoap(const QString& texto)
{
    return fakes::soapAnswer("<ns1:averbaCTe20Response xmlns:ns1=\"urn:ATMWebSvr\"><return xsi:type=\"xsd:string\">"
                             + texto.toHtmlEscaped().toUtf8() + "</return></ns1:averbaCTe20Response>");
}

class FalhaDaTroca : public Averbacao, public testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaDaTroca, SobeComAMensagemSemASenha)
{
    seguradora.respondeCom(GetParam().resposta);
    try {
        AverbarCTe(0, double(id));
        // FAIL returns from the test, so a call that raises nothing cannot pass by skipping the
        // checks in the handler.
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        const QString mensagem = QString::fromUtf8(e.what());
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(GetParam().trecho))) << mensagem.toStdString();
        EXPECT_FALSE(mensagem.contains(QStringLiteral("s3gr3d0"))) << mensagem.toStdString();
    }
}

// The cases go from the outside in: a SOAP fault, an HTTP status, a body that is no XML, then a
// sound envelope with an unusable result inside. In AverbadoSemOElemento a lower-case averbado
// sits under the root and the upper-case one a level deeper; neither is taken as an endorsement.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDaTroca,
    testing::Values(
        CasoFalha{"FalhaSoap", fakes::soapFault("SOAP-ENV:Server", QStringLiteral("Usuário ou senha inválidos")),
                  "Usuário ou senha inválidos"},
        // A fault that echoes the password back never shows it.
        CasoFalha{"FalhaQueEcoaASenha", fakes::soapFault("SOAP-ENV:Server", QStringLiteral("senha s3gr3d0 recusada")),
                  "senha **** recusada"},
        CasoFalha{"Http500", respostaBruta(500, "Internal Server Error"), "500"},
        CasoFalha{"NaoEXml", respostaBruta(200, "isto não é xml"), "not XML"},
        CasoFalha{"RetornoNaoEXml", retornoSoap(QStringLiteral("<AVERBADO>sem fim")), ""},
        CasoFalha{"RetornoComDtd",
                  retornoSoap(QStringLiteral("<!DOCTYPE r [<!ENTITY x \"y\">]><r><AVERBADO><NUMDOC>&x;</NUMDOC></AVERBADO></r>")),
                  ""},
        CasoFalha{"AverbadoSemOElemento", retornoSoap(QStringLiteral("<r><averbado><AVERBADO/></averbado></r>")),
                  "AVERBADO"},
        CasoFalha{"ErroSemOElemento", retornoSoap(QStringLiteral("<r><falha/></r>")), "ERRO"}),
    test::CaseName());

// Replaces the fixture's address with a port where nothing listens. The destructor still clears
// the variable.
TEST_F(Averbacao, ConexaoRecusada)
{
    qputenv("ZORVA_AVERBACAO_URL",
            QByteArray("http://127.0.0.1:") + QByteArray::number(fakes::FakeServer::unusedPort()) + "/index.soap");
    EXPECT_THROW(AverbarCTe(0, double(id)), std::exception);
}

TEST_F(Averbacao, RespostaDeDezMegabytes)
{
    // The filler is 10 × 1024 × 1024 = 10,485,760 characters and the protocol comes after it. An
    // answer cut short anywhere would lose the 77, and the size check below shows that the stored
    // text is whole too.
    const QString grande = QStringLiteral("<r><AVERBADO><NUMDOC>1001</NUMDOC><OBS>") + QString(10 * 1024 * 1024, u'x')
                           + QStringLiteral("</OBS><PROTOCOLO><PROTOCOLONUMERO>77</PROTOCOLONUMERO></PROTOCOLO></AVERBADO></r>");
    seguradora.respondeCom(retornoSoap(grande));
    const TXMLAverbacao r = AverbarCTe(0, double(id));
    EXPECT_EQ(r.tipoRetorno, trAverbado);
    EXPECT_EQ(r.ProtocoloAverbacao, QStringLiteral("77"));
    EXPECT_EQ(r.XML.size(), grande.size());
}

struct CasoLeitura {
    const char* nome;
    const char* resposta;
    TTipoRetorno tipo;
    const char* protocolo;
};

// Does not build on Averbacao: LerRetornoAverbacao works on a text alone, so neither database nor
// server is needed.
class Leitura : public testing::TestWithParam<CasoLeitura> {};

TEST_P(Leitura, DoTextoDaSeguradora)
{
    const TXMLAverbacao r = LerRetornoAverbacao(QString::fromUtf8(GetParam().resposta));
    EXPECT_EQ(r.tipoRetorno, GetParam().tipo);
    EXPECT_EQ(r.ProtocoloAverbacao, QString::fromUtf8(GetParam().protocolo));
    EXPECT_EQ(r.XML, QString::fromUtf8(GetParam().resposta));
}

// When AVERBADO and TESTE are both present, AVERBADO wins and its protocol 9 is read. A TESTE
// without a protocol stays a test, unlike the endorsement without one in the cases further up,
// which becomes an error.
INSTANTIATE_TEST_SUITE_P(
    Casos, Leitura,
    testing::Values(
        CasoLeitura{"AverbadoETesteLidoComoAverbado",
                    "<r><AVERBADO><PROTOCOLO><PROTOCOLONUMERO>9</PROTOCOLONUMERO></PROTOCOLO></AVERBADO><TESTE/></r>",
                    trAverbado, "9"},
        CasoLeitura{"TesteSemProtocoloContinuaTeste", "<r><TESTE><NUMDOC>5</NUMDOC></TESTE></r>", trTeste, ""},
        CasoLeitura{"ErroSemDetalhe", "<r><ERRO><NUMDOC>5</NUMDOC></ERRO></r>", trErroAverbacao, ""},
        CasoLeitura{"RaizDeQualquerNome", "<qualquer><TESTE><PROTOCOLO><PROTOCOLONUMERO>3</PROTOCOLONUMERO></PROTOCOLO>"
                                          "</TESTE></qualquer>", trTeste, "3"}),
    test::CaseName());

// The insurer endorsed and its answer was lost or cannot be read: the endorsement raises a failure
// that says nobody knows whether the CT-e was endorsed (the screen then leaves its rows as they
// were), never a refusal.
class AverbacaoSemResposta : public Averbacao, public testing::WithParamInterface<fakes::CasoHostil> {};

TEST_P(AverbacaoSemResposta, DesfechoDesconhecido)
{
    // Declared before the call and kept to the end of the test, so the whole exchange takes place
    // while it is alive.
    const fakes::PrazosCurtos prazos;
    seguradora.estraga(GetParam().hostilidade);
    try {
        AverbarCTe(0, double(id));
        FAIL() << "taken as an answer";
    } catch (const std::exception& e) {
        const QString mensagem = QString::fromUtf8(e.what());
        // The message has to begin with these words, since they are what separates an unknown
        // outcome from a failure where nothing was endorsed.
        EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Sem resposta da seguradora: não se sabe se ela averbou"))) << mensagem.toStdString();
        EXPECT_FALSE(mensagem.contains(QStringLiteral("s3gr3d0")));
    }
    // A second request after a lost answer could endorse the same CT-e again, so exactly one may
    // have arrived.
    EXPECT_EQ(seguradora.chamadas().size(), 1) << "sent once";
}

INSTANTIATE_TEST_SUITE_P(Casos, AverbacaoSemResposta, testing::ValuesIn(fakes::kCasosHostis), test::CaseName());

// The observation carries the password twice, plain and in base64, and both must be gone from the
// stored XML. The protocol is checked as well, so that the masking does not damage what is read.
TEST_F(Averbacao, RespostaQueEcoaASenhaNaoAGuarda)
{
    // The insurer's answer is stored with the CT-e: the password it echoes is not.
    seguradora.respondeCom(retornoSoap(QStringLiteral(
        "<r><AVERBADO><NUMDOC>1001</NUMDOC><OBS>senha s3gr3d0 / czNncjNkMA==</OBS><PROTOCOLO><PROTOCOLONUMERO>77</PROTOCOLONUMERO>"
        "</PROTOCOLO></AVERBADO></r>")));
    const TXMLAverbacao r = AverbarCTe(0, double(id));
    EXPECT_EQ(r.ProtocoloAverbacao, QStringLiteral("77"));
    EXPECT_FALSE(r.XML.contains(QStringLiteral("s3gr3d0"))) << r.XML.toStdString();
    // base64 of "s3gr3d0", by hand from its bytes 73 33 67 72 33 64 30: czNncjNkMA==
    EXPECT_FALSE(r.XML.contains(QStringLiteral("czNncjNkMA=="))) << r.XML.toStdString();
}

// The refusal has to name the variable holding the address, and must not speak of a missing
// answer: nothing left the program, so the outcome is known.
TEST_F(Averbacao, EnderecoHttpRecusadoSemEnviar)
{
    qputenv("ZORVA_AVERBACAO_URL", QByteArray("http://127.0.0.2:") + QByteArray::number(seguradora.port()) + "/index.soap");
    try {
        AverbarCTe(0, double(id));
        FAIL() << "sent";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ZORVA_AVERBACAO_URL"))) << e.what();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("Sem resposta")));
    }
    EXPECT_TRUE(seguradora.chamadas().isEmpty());
}

} // namespace
} // namespace zorva::integracoes_test
