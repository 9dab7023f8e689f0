/*
 * Sends calls through real ports to a fake HTTP server and checks both directions: the XML that
 * was sent and the objects or errors made from the answer. The fixture registers the sample
 * contract once for the suite, and each test then installs an echo handler or a scripted answer
 * before it calls. Requests are read back from the server, parsed and inspected by namespace and
 * local name. The document and RPC ports share one record type, so differences in the XML come
 * from the envelope style and the registration.
 */
#include "SoapTestSupport.h"

#include "fakes/FakeSoap.h"
#include "platform/xml/Xml.h"

using namespace zorva::soap;
using zorva::fakes::FakeAnswer;
using zorva::fakes::FakeRequest;
using zorva::fakes::FakeServer;
namespace xml = zorva::xml;

namespace {

// Declares UTF-8 in the header whatever the bytes of the body are; the multi-reference test
// depends on that.
FakeAnswer xmlAnswer(int status, const QByteArray& body)
{
    FakeAnswer a;
    a.status = status;
    a.body = body;
    a.contentType = "text/xml; charset=utf-8";
    return a;
}

class SoapCallTest : public ::testing::Test {
protected:
    // Runs once, ahead of the first test of the suite, because the ports look up their interface
    // and types in the registries.
    static void SetUpTestSuite() { sample::registerContract(); }

    // Builds a new port on each call, so no port state passes from one call to the next.
    sample::AmostraPort docPort() { return sample::AmostraPort("IAmostraDoc", server.url("/doc")); }
    sample::AmostraPort rpcPort() { return sample::AmostraPort("IAmostraRpc", server.url("/rpc")); }

    // The two styles name the result element differently: the document port registers
    // "EcoarResult", while the RPC answer uses "return".
    void echoBothStyles()
    {
        server.handle("/doc", [](const FakeRequest& r) { return sample::echo(r, "EcoarResult"); });
        server.handle("/rpc", [](const FakeRequest& r) { return sample::echo(r, "return"); });
    }

    // Nodes taken from the result point into the document, so callers keep it in a local variable
    // for as long as they use them.
    xml::Document lastRequestXml() const { return xml::parse(server.lastRequest().body); }

    // googletest creates a new fixture object for each test, so handlers and recorded requests
    // start out empty every time.
    FakeServer server;
};

TEST_F(SoapCallTest, EveryValueTypeSurvivesTheRoundTripInBothStyles)
{
    echoBothStyles();
    sample::AmostraPort doc = docPort();
    sample::AmostraPort rpc = rpcPort();
    for (const auto& [name, amostra] : sample::samples()) {
        // Loops over pointers because an initializer list of ports would hold copies.
        for (sample::AmostraPort* port : {&doc, &rpc}) {
            SCOPED_TRACE(std::string(name) + " / " + port->interfaceName().toStdString());
            const std::unique_ptr<sample::Amostra> back = port->Ecoar(*amostra);
            // Asserted, since the comparison below dereferences the result.
            ASSERT_NE(back, nullptr);
            sample::expectSame(*amostra, *back);
        }
    }
}

TEST_F(SoapCallTest, OptionalFieldsAreWrittenOnlyOnceAssigned)
{
    echoBothStyles();
    sample::Amostra a;
    // Assigning a null string still counts as assigning: the element is written empty and without
    // xsi:nil.
    a.Texto = QString();
    // Zero is also the default of a qint32, so only the act of assigning can make this field
    // appear.
    a.Opcional = 0;
    docPort().Ecoar(a);

    const xml::Document request = lastRequestXml();
    const pugi::xml_node valor = xml::descendant(request->document_element(), "valor");
    ASSERT_TRUE(valor);
    QStringList written;
    for (const pugi::xml_node& field : xml::children(valor))
        written << xml::localName(field);
    // The order is that of Amostra::fields(). Partes and Codigos are missing because they are
    // optional and were not assigned; plain members appear even with their default values.
    EXPECT_EQ(written.join(','), "Texto,Inteiro,Longo,Real,Logico,Decimal,DataHora,Binario,Variante,Cor,Parte,Opcional");
    EXPECT_EQ(xml::childText(valor, "Texto"), "");
    EXPECT_FALSE(xml::attribute(xml::child(valor, "Texto"), "nil"));
    EXPECT_EQ(xml::childText(valor, "Opcional"), "0");
    // Null pointers and an empty variant outside Optional are not left out but written as nil, as
    // their fields are registered as nillable.
    for (const char* nil : {"Decimal", "DataHora", "Variante", "Parte"})
        EXPECT_STREQ(xml::attribute(xml::child(valor, nil), "nil", ns::Xsi).value(), "true") << nil;
}

TEST_F(SoapCallTest, ANullRecordArgumentIsWrittenAsNilInBothStyles)
{
    // The RPC port registers nothing about "valor": its peers expect xsi:nil for an absent object
    // whatever the registration says. The document port registers it as nillable.
    echoBothStyles();
    for (const auto& [iface, path] : {std::pair{"IAmostraDoc", "/doc"}, std::pair{"IAmostraRpc", "/rpc"}}) {
        SCOPED_TRACE(iface);
        // Uses the general call() because Ecoar() takes a reference and so cannot be given an
        // absent object.
        Port port(iface, server.url(path));
        const std::unique_ptr<sample::Amostra> nothing;
        // The server echoes the nil argument, so the same call also shows that a nil result is
        // read as a null pointer.
        EXPECT_EQ(port.call<std::unique_ptr<sample::Amostra>>("Ecoar", {{"valor", nothing}}), nullptr);

        const xml::Document request = lastRequestXml();
        const pugi::xml_node operation = xml::child(xml::child(request->document_element(), "Body"));
        const pugi::xml_node valor = xml::child(operation, "valor");
        ASSERT_TRUE(valor) << server.lastRequest().body.constData();
        EXPECT_STREQ(xml::attribute(valor, "nil", ns::Xsi).value(), "true");
        // A nil element must be empty; no fields may be written inside it.
        EXPECT_FALSE(xml::child(valor));
    }
}

TEST_F(SoapCallTest, DocumentStyleQualifiesEachElementWithItsTypesNamespace)
{
    echoBothStyles();
    // Holds the samples for the whole test. The counts of three and the xsd:long below depend on
    // what the first sample contains.
    const auto all = sample::samples();
    docPort().Ecoar(*all.front().second);

    const FakeRequest sent = server.lastRequest();
    EXPECT_EQ(zorva::fakes::soapAction(sent), sample::ServiceNs + "/IAmostraDoc/Ecoar");
    // SOAP 1.1 wants the action in quotes, and soapAction() above compares it without them.
    EXPECT_TRUE(sent.header("SOAPAction").startsWith('"'));
    EXPECT_EQ(sent.header("Content-Type"), "text/xml; charset=utf-8");

    const xml::Document request = xml::parse(sent.body);
    const pugi::xml_node envelope = request->document_element();
    EXPECT_EQ(xml::namespaceUri(envelope), ns::Envelope);
    const pugi::xml_node operation = xml::child(xml::child(envelope, "Body"));
    EXPECT_EQ(xml::localName(operation), "Ecoar");
    EXPECT_EQ(xml::namespaceUri(operation), sample::ServiceNs);
    const pugi::xml_node valor = xml::child(operation, "valor");
    // The parameter element takes the service namespace although its registration names TypesNs;
    // the type namespace starts with the fields inside it.
    EXPECT_EQ(xml::namespaceUri(valor), sample::ServiceNs);
    EXPECT_EQ(xml::namespaceUri(xml::child(valor, "Inteiro")), sample::TypesNs);
    EXPECT_EQ(xml::namespaceUri(xml::child(xml::child(valor, "Parte"), "Nome")), sample::TypesNs);
    const pugi::xml_node partes = xml::child(valor, "Partes");
    EXPECT_EQ(xml::children(partes, "Parte").size(), 3u);
    EXPECT_EQ(xml::namespaceUri(xml::child(partes)), sample::TypesNs);
    const pugi::xml_node codigos = xml::child(valor, "Codigos");
    EXPECT_EQ(xml::children(codigos, "string").size(), 3u);
    // The itemNamespace of the Codigos field applies to the string items of this array, whereas
    // the items of Partes stay in the namespace of their type.
    EXPECT_EQ(xml::namespaceUri(xml::child(codigos)), sample::ArraysNs);
    // Document style leaves xsi:type off a field whose type is fixed by the contract. A variant
    // needs it, because the receiver cannot otherwise tell what it holds.
    EXPECT_FALSE(xml::attribute(xml::child(valor, "Inteiro"), "type", ns::Xsi));
    EXPECT_STREQ(xml::attribute(xml::child(valor, "Variante"), "type", ns::Xsi).value(), "xsd:long");
}

TEST_F(SoapCallTest, RpcStyleTypesEveryPartAndWritesTheRegisteredEncoding)
{
    echoBothStyles();
    const auto all = sample::samples();
    rpcPort().Ecoar(*all.front().second);

    const FakeRequest sent = server.lastRequest();
    EXPECT_EQ(zorva::fakes::soapAction(sent), sample::RpcNs + "#Ecoar");
    EXPECT_EQ(sent.header("Content-Type"), "text/xml; charset=ISO-8859-1");
    EXPECT_TRUE(sent.body.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // Latin-1 has one byte each for the two accented letters but none for the euro sign, U+20AC,
    // which has to become the character reference 8364 instead of being lost.
    EXPECT_TRUE(sent.body.contains("a\xe7\xe3o &#8364;")) << sent.body.constData();

    const xml::Document request = xml::parse(sent.body);
    const pugi::xml_node operation = xml::child(xml::child(request->document_element(), "Body"));
    EXPECT_EQ(xml::namespaceUri(operation), sample::RpcNs);
    EXPECT_STREQ(xml::attribute(operation, "encodingStyle", ns::Envelope).value(), ns::Encoding.toUtf8().constData());
    const pugi::xml_node valor = xml::child(operation, "valor");
    EXPECT_EQ(xml::prefix(valor), "");
    // Resolves the prefix of xsi:type to its namespace, so the test does not depend on the prefix
    // chosen: with xsd bound to the schema namespace, "xsd:int" gives that namespace, a blank and
    // "int".
    const auto typeOf = [](const pugi::xml_node& e) {
        const QString qualified = QString::fromUtf8(xml::attribute(e, "type", ns::Xsi).value());
        const QString prefix = qualified.section(':', 0, 0);
        return xml::lookupNamespace(e, prefix) + ' ' + qualified.section(':', 1);
    };
    EXPECT_EQ(typeOf(valor), sample::TypesNs + " Amostra");
    EXPECT_EQ(typeOf(xml::child(valor, "Inteiro")), ns::Xsd + " int");
    EXPECT_EQ(typeOf(xml::child(valor, "Longo")), ns::Xsd + " long");
    EXPECT_EQ(typeOf(xml::child(valor, "Decimal")), ns::Xsd + " decimal");
    // The registered XML name counts, not the C++ name TCor.
    EXPECT_EQ(typeOf(xml::child(valor, "Cor")), sample::TypesNs + " Cor");
    const pugi::xml_node partes = xml::child(valor, "Partes");
    EXPECT_EQ(typeOf(partes), ns::Encoding + " Array");
    // A value such as "p:Parte[3]" carries three facts: the prefix of the item type, its name and
    // the number of items. The prefix is looked up and the rest is compared as text.
    const QString arrayType = QString::fromUtf8(xml::attribute(partes, "arrayType", ns::Encoding).value());
    EXPECT_EQ(xml::lookupNamespace(partes, arrayType.section(':', 0, 0)), sample::TypesNs);
    EXPECT_EQ(arrayType.section(':', 1), "Parte[3]");
    // Encoded arrays name their entries "item", where the document style uses the type name
    // "Parte".
    EXPECT_EQ(xml::children(partes, "item").size(), 3u);
}

TEST_F(SoapCallTest, RecordedFaultsBecomeErrorsCarryingTheFaultText)
{
    // One recorded answer with the code, text and detail that the exception must carry; detail is
    // empty when the fault has none.
    struct Case {
        const char* name;
        FakeAnswer answer;
        const char* code;
        QString text;
        const char* detail;
    };
    // The envelope decides, not the HTTP status: the second case is a fault sent with 200. The
    // cases also vary the envelope prefix and the attributes on faultcode and faultstring.
    const Case cases[] = {
        {"500 soap", zorva::fakes::soapFault("soap:Server", QStringLiteral("Usuário ou senha inválidos")), "soap:Server",
         QStringLiteral("Usuário ou senha inválidos"), ""},
        {"200 SOAP-ENV with detail",
         xmlAnswer(200, zorva::fakes::soapEnvelope(
                            "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>CEP inexistente</faultstring>"
                            "<faultactor>urn:cep</faultactor><detail><erro><codigo>17</codigo></erro></detail></SOAP-ENV:Fault>",
                            "SOAP-ENV")),
         "SOAP-ENV:Client", QStringLiteral("CEP inexistente"), "<erro><codigo>17</codigo></erro>"},
        {"500 s with language",
         xmlAnswer(500, "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                        "<faultcode xmlns:a=\"urn:x\">a:InternalServiceFault</faultcode>"
                        "<faultstring xml:lang=\"pt-BR\">Objeto n\xc3\xa3o encontrado</faultstring>"
                        "</s:Fault></s:Body></s:Envelope>"),
         "a:InternalServiceFault", QStringLiteral("Objeto não encontrado"), ""},
    };
    sample::Amostra a;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("/doc", c.answer);
        try {
            docPort().Ecoar(a);
            FAIL() << "no fault";
        } catch (const SoapFault& fault) {
            EXPECT_EQ(fault.message(), c.text);
            // what() must give the same text encoded as UTF-8, so accents survive for callers that
            // only know std::exception.
            EXPECT_EQ(QString::fromUtf8(fault.what()), c.text);
            // The code is kept as sent, prefix included.
            EXPECT_EQ(fault.faultCode(), c.code);
            // Detail is the XML inside the detail element, without that element itself.
            EXPECT_EQ(fault.detail(), c.detail);
        }
        // Removes the scripted answer so that the next case meets only its own.
        server.clear();
    }
}

TEST_F(SoapCallTest, AnswersAreReadWhateverThePrefixesWithNilsAndUnknownElements)
{
    // Mixes prefixes that differ from those the port writes, elements the contract does not know,
    // nil values and missing fields. Novidade holds an Inteiro of its own, which must not be taken
    // for the field of the record.
    server.script("/doc", xmlAnswer(200, R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>
        <EcoarResponse xmlns="urn:zorva:teste:servico">
          <Desconhecido>nada</Desconhecido>
          <EcoarResult xmlns:a="urn:zorva:teste:tipos" xmlns:i="http://www.w3.org/2001/XMLSchema-instance">
            <a:Texto i:nil="true"/>
            <a:Novidade><a:Inteiro>99</a:Inteiro></a:Novidade>
            <a:Inteiro>12</a:Inteiro>
            <a:Decimal i:nil="true"/>
            <a:Parte i:nil="true"/>
            <a:Partes><a:Parte><a:Quantidade>3</a:Quantidade></a:Parte><a:Parte i:nil="true"/></a:Partes>
            <a:Cor>Verde</a:Cor>
          </EcoarResult>
        </EcoarResponse></s:Body></s:Envelope>)"));
    const std::unique_ptr<sample::Amostra> back = docPort().Ecoar(sample::Amostra());

    ASSERT_NE(back, nullptr);
    // A nil element counts as present, so the optional is specified but holds an empty text.
    // Codigos, which is missing from the answer, stays unspecified.
    EXPECT_TRUE(back->Texto.specified());
    EXPECT_EQ(back->Texto.value(), "");
    // The value 12 comes from the direct child; 99 would mean that the reader had searched inside
    // the unknown element.
    EXPECT_EQ(back->Inteiro, 12);
    EXPECT_EQ(back->Decimal, nullptr);
    EXPECT_EQ(back->Parte, nullptr);
    ASSERT_TRUE(back->Partes.specified());
    ASSERT_EQ(back->Partes.value().size(), 2u);
    EXPECT_EQ(back->Partes.value()[0]->Quantidade, 3);
    EXPECT_FALSE(back->Partes.value()[0]->Nome.specified());
    // A nil entry keeps its place in the array as a null pointer, so users of the list must check
    // each entry.
    EXPECT_EQ(back->Partes.value()[1], nullptr);
    EXPECT_EQ(back->Cor, sample::TCor::Verde);
    EXPECT_FALSE(back->Codigos.specified());
    EXPECT_FALSE(back->Opcional.specified());
    EXPECT_EQ(back->Longo, 0);
}

TEST_F(SoapCallTest, AnswerWithoutResultGivesNoObject)
{
    server.script("/doc", zorva::fakes::soapAnswer("<EcoarResponse xmlns=\"urn:zorva:teste:servico\"/>"));
    // The response element is there but has no EcoarResult in it; this gives a null pointer, not
    // an error.
    EXPECT_EQ(docPort().Ecoar(sample::Amostra()), nullptr);
    EXPECT_NO_THROW(docPort().call("Ecoar"));
}

TEST_F(SoapCallTest, RpcAnswerWithMultiReferenceValuesIsFollowed)
{
    // The result is reached by following references: return points to #1, the array, whose items
    // point to #2 and #3, the two records. All targets are siblings of the response element in the
    // body. The literal is split after \xe7 because a hex escape takes in every hex digit that
    // follows, and the "a" of "Praça" is one.
    const QByteArray answer =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
        "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""
        " xmlns:NS1=\"urn:ZorvaTeste-IAmostraRpc\" xmlns:NS2=\"urn:ActionWebService\">"
        "<NS1:ConsultaCepResponse><return href=\"#1\"/></NS1:ConsultaCepResponse>"
        "<NS2:CepStructArray id=\"1\" xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:CepStruct[2]\">"
        "<item href=\"#2\"/><item href=\"#3\"/></NS2:CepStructArray>"
        "<NS2:CepStruct id=\"2\" xsi:type=\"NS2:CepStruct\"><cod_munic xsi:type=\"xsd:string\">3550308</cod_munic>"
        "<cep xsi:type=\"xsd:string\">01001000</cep><endereco xsi:type=\"xsd:string\">Pra\xe7" "a da S\xe9</endereco>"
        "<uf xsi:type=\"xsd:string\">SP</uf><nome_munic xsi:type=\"xsd:string\">S\xe3o Paulo</nome_munic>"
        "<bairro xsi:type=\"xsd:string\">S\xe9</bairro></NS2:CepStruct>"
        "<NS2:CepStruct id=\"3\" xsi:type=\"NS2:CepStruct\"><cep xsi:type=\"xsd:string\">01001001</cep></NS2:CepStruct>"
        "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    // The header says UTF-8 while the XML declaration says ISO-8859-1, and the bytes are Latin-1.
    // The declaration has to win for the accents below to come out right.
    server.script("/rpc", xmlAnswer(200, answer));
    Port port("IAmostraRpc", server.url("/rpc"));

    const QString cep = "01001000";
    // The contract registers no ConsultaCep; the method name and the arguments are passed directly
    // to call().
    const sample::CepStructArray found =
        port.call<sample::CepStructArray>("ConsultaCep", {{"pHashAut", QString("h")}, {"cep", cep}, {"limit", 30}});

    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->cod_munic, "3550308");
    EXPECT_EQ(found[0]->endereco, QStringLiteral("Praça da Sé"));
    EXPECT_EQ(found[0]->nome_munic, QStringLiteral("São Paulo"));
    EXPECT_EQ(found[1]->cep, "01001001");
    // The second record sends only its cep, and the other fields keep their empty defaults.
    EXPECT_EQ(found[1]->uf, "");

    const xml::Document request = lastRequestXml();
    const pugi::xml_node operation = xml::child(xml::child(request->document_element(), "Body"));
    QStringList parts;
    for (const pugi::xml_node& part : xml::children(operation))
        parts << xml::localName(part) + '=' + xml::text(part) + ':' + xml::attribute(part, "type", ns::Xsi).value();
    // Parts keep the order of the argument list, and their types follow from the C++ values: 30 is
    // an int, hence xsd:int.
    EXPECT_EQ(parts.join(' '), "pHashAut=h:xsd:string cep=01001000:xsd:string limit=30:xsd:int");
    EXPECT_EQ(zorva::fakes::soapOperation(server.lastRequest()), "ConsultaCep");
}

// Each answer must raise a SoapError that names the trouble, and must not pass for a SoapFault
// sent by the service.
TEST_F(SoapCallTest, AnswersThatAreNoSoapAnswerAreErrors)
{
    struct Case {
        const char* name;
        FakeAnswer answer;
        // A fragment that the error message must contain; the rest of the wording is free.
        const char* messagePart;
    };
    // EcoarResponse has no namespace here, yet the cases about single fields rely on the reader
    // getting as far as those fields.
    const QByteArray envelopeStart = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                     "<EcoarResponse><EcoarResult>";
    const QByteArray envelopeEnd = "</EcoarResult></EcoarResponse></s:Body></s:Envelope>";
    // The first cases fail before a result is read, the later ones inside it. 9223372036854775808
    // is 2^63, one more than a qint64 can hold. A well-formed envelope with status 500 and no
    // fault is an error too, and a DOCTYPE is refused whatever its entities would expand to.
    const Case cases[] = {
        {"html error page", xmlAnswer(500, "<html><body><h1>Erro interno</h1></body></html>"), "not a SOAP envelope"},
        {"plain gateway error", xmlAnswer(502, "Bad Gateway"), "HTTP 502: Bad Gateway"},
        {"not xml", xmlAnswer(200, "OK"), "not XML"},
        {"empty 404", xmlAnswer(404, ""), "HTTP 404"},
        {"doctype with entities",
         xmlAnswer(200, "<!DOCTYPE s:Envelope [<!ENTITY x \"xx\"><!ENTITY y \"&x;&x;&x;\">]>" + envelopeStart
                            + "<Inteiro>&y;</Inteiro>" + envelopeEnd),
         "DOCTYPE"},
        {"500 without fault", xmlAnswer(500, envelopeStart + envelopeEnd), "HTTP 500 without a SOAP fault"},
        {"int that is text", xmlAnswer(200, envelopeStart + "<Inteiro>doze</Inteiro>" + envelopeEnd), "Inteiro holds 'doze'"},
        {"long out of range", xmlAnswer(200, envelopeStart + "<Longo>9223372036854775808</Longo>" + envelopeEnd), "Longo"},
        {"unknown enumeration value", xmlAnswer(200, envelopeStart + "<Cor>Roxo</Cor>" + envelopeEnd), "'Roxo'"},
        {"broken base64", xmlAnswer(200, envelopeStart + "<Binario>**</Binario>" + envelopeEnd), "Binario"},
        {"dangling reference", xmlAnswer(200, envelopeStart + "<Parte href=\"#9\"/>" + envelopeEnd), "#9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("/doc", c.answer);
        try {
            docPort().Ecoar(sample::Amostra());
            FAIL() << "accepted";
        } catch (const SoapFault& fault) {
            // Handlers are tried in order, so a SoapFault ends here as a failure before the
            // SoapError handler is considered.
            FAIL() << "read as a fault: " << fault.what();
        } catch (const SoapError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << e.what();
        }
        server.clear();
    }
}

TEST_F(SoapCallTest, TransportFailureReachesTheCallerAsHttpError)
{
    // Nothing listens on this local port, so the connection fails before any SOAP is exchanged.
    sample::AmostraPort port("IAmostraDoc", QStringLiteral("http://127.0.0.1:%1/doc").arg(FakeServer::unusedPort()));
    try {
        port.Ecoar(sample::Amostra());
        FAIL() << "no failure";
    } catch (const zorva::net::HttpError& e) {
        EXPECT_EQ(e.code(), 10061);
    }
}

TEST_F(SoapCallTest, PortUsesTheClientItIsGiven)
{
    // Declared before the port, which receives only a pointer to it; the client has to live as
    // long as the port uses it.
    zorva::net::HttpClient client;
    client.setUserAgent("Cliente SOAP de teste");
    server.handle("/doc", [](const FakeRequest& r) { return sample::echo(r, "EcoarResult"); });
    sample::AmostraPort port("IAmostraDoc", server.url("/doc"), &client);
    // Compares addresses: the port must work with this very client and not with a copy, and the
    // User-Agent below confirms it on the wire.
    EXPECT_EQ(&port.httpClient(), &client);
    port.Ecoar(sample::Amostra());
    EXPECT_EQ(server.lastRequest().header("User-Agent"), "Cliente SOAP de teste");
}

} // namespace
