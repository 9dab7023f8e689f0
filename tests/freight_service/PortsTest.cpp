// Calls on the four ports against the fake freight service on 127.0.0.1: what the request carries,
// how the answer is read, and what becomes of a fault or an answer that cannot be read.
#include "ContractsSupport.h"

#include "fakes/FakeFrete.h"
#include "fakes/FakeSoap.h"
#include "main/CaseName.h"
#include "platform/soap/SoapError.h"
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

namespace zorva::frete::test {
namespace {

namespace xml = zorva::xml;
using fakes::FakeFrete;

// gtest builds a new fixture for each test, so the fake's scripted answers and recorded calls
// start afresh and cannot leak from one test into the next.
class FreightPorts : public ::testing::Test {
protected:
    // Runs before the first port of the suite is built. The other suites below call registerOnce
    // too, because a filter may run any one of them alone.
    static void SetUpTestSuite() { registerOnce(); }

    QString urlOf(const QString& port) const { return fake.url(QString::fromUtf8(FakeFrete::pathOf(port))); }

    // The operation element of the last request.
    pugi::xml_node lastOperation()
    {
        // The document is kept in last_ because a pugi node is only a handle into it. The next
        // call replaces the document, so nodes taken earlier must not be used after it. At least
        // one request must have been recorded.
        last_ = xml::parse(fake.calls().last().body);
        // Steps from the envelope to its Body by local name, whatever prefix the port chose, and
        // from there to the element inside.
        return xml::child(xml::child(last_->document_element(), "Body"));
    }

    FakeFrete fake{NamespacesFrete::servico(), contractNs("ZOD.WebService")};

private:
    xml::Document last_;
};

TEST_F(FreightPorts, AnOperationWithoutParametersSendsAnEmptyElementAndItsAction)
{
    // The fragment declares b but not a, so the element that the fake wraps around it has to bind
    // that prefix.
    fake.answer("BuscarCargasPorTransportador",
                "<a:CodigoMensagem>200</a:CodigoMensagem><a:Mensagem>Nenhuma carga</a:Mensagem>"
                "<a:Objeto xmlns:b=\"" + contractNs("Dominio.ObjetosDeValor.WebService.Carga").toUtf8() + "\"/>"
                "<a:Status>true</a:Status>");
    ICargas cargas(urlOf("ICargas"));

    const auto answer = cargas.BuscarCargasPorTransportador();

    const pugi::xml_node op = lastOperation();
    EXPECT_EQ(xml::localName(op), "BuscarCargasPorTransportador");
    EXPECT_EQ(xml::namespaceUri(op), NamespacesFrete::servico());
    EXPECT_TRUE(xml::children(op).empty());
    EXPECT_EQ(fake.calls().last().soapAction, NamespacesFrete::servico() + "ICargas/BuscarCargasPorTransportador");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->CodigoMensagem.value(), 200);
    EXPECT_EQ(answer->Mensagem.value(), "Nenhuma carga");
    // An empty Objeto element still counts as sent: specified() is true and the list has no items,
    // which differs from an answer that leaves the field out.
    ASSERT_TRUE(answer->Objeto.specified());
    EXPECT_TRUE(answer->Objeto.value().empty());
}

TEST_F(FreightPorts, AnEnumerationTravelsAsItsNameAndAPageComesBack)
{
    const QByteArray cte = contractNs("Dominio.ObjetosDeValor.WebService.CTe").toUtf8();
    fake.answer("BuscarCTes", "<a:Objeto><a:Itens xmlns:b=\"" + cte + "\"><b:CTe><b:Chave>351</b:Chave></b:CTe>"
                              "<b:CTe i:nil=\"true\"/><b:CTe><b:Chave>352</b:Chave></b:CTe></a:Itens>"
                              "<a:NumeroTotalDeRegistro>3</a:NumeroTotalDeRegistro></a:Objeto><a:Status>true</a:Status>");
    ICTe ctes(urlOf("ICTe"));
    WSCarga::Protocolos protocolo;
    protocolo.protocoloIntegracaoCarga = 41;

    // The enumeration is built from the number 1, yet the request must carry the name PDF. The 0
    // and 50 travel as inicio and limite, in that order.
    const auto answer = ctes.BuscarCTes(&protocolo, Enumeradores::TipoDocumentoRetorno(1), 0, 50);

    const pugi::xml_node op = lastOperation();
    EXPECT_EQ(xml::childText(op, "tipoDocumentoRetorno"), "PDF");
    EXPECT_EQ(xml::childText(op, "inicio"), "0");
    EXPECT_EQ(xml::childText(op, "limite"), "50");
    const pugi::xml_node sent = xml::child(op, "protocolo");
    // The parameter element belongs to the service namespace, while the field inside it belongs to
    // the namespace of the record's own contract.
    EXPECT_EQ(xml::namespaceUri(sent), NamespacesFrete::servico());
    EXPECT_EQ(xml::namespaceUri(xml::child(sent, "protocoloIntegracaoCarga")), contractNs("Dominio.ObjetosDeValor.WebService.Carga"));
    EXPECT_EQ(xml::childText(sent, "protocoloIntegracaoCarga"), "41");

    ASSERT_NE(answer, nullptr);
    const auto& page = answer->Objeto.value();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->NumeroTotalDeRegistro.value(), 3);
    const auto& itens = page->Itens.value();
    // A nil item keeps its place: the three CTe elements give 351, a null pointer and 352 at
    // indexes 0, 1 and 2. The size is asserted because the indexing below would run past the end
    // of a shorter list.
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(itens[0]->Chave.value(), "351");
    EXPECT_EQ(itens[1], nullptr);
    EXPECT_EQ(itens[2]->Chave.value(), "352");
}

TEST_F(FreightPorts, AStreamBodyTravelsAsBase64AndItsTokenComesBack)
{
    fake.answer("EnviarStreamImagemCanhoto", "<a:Objeto>token-7</a:Objeto><a:Status>true</a:Status>");
    INFe nfe(urlOf("INFe"));
    // The length is explicit because the bytes include a zero. Measured as a C string, the image
    // would end after 8 bytes and lose the last two.
    const QByteArray image("\x89PNG\r\n\x1a\n\0\xff", 10);

    const auto answer = nfe.EnviarStreamImagemCanhoto(soap::StreamBody{image});

    const pugi::xml_node imagem = xml::child(lastOperation(), "imagem");
    EXPECT_EQ(QByteArray::fromBase64(xml::text(imagem).toLatin1()), image);
    // The Base64 text sits directly in the parameter element, with no wrapper element around it.
    EXPECT_TRUE(xml::children(imagem).empty());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->Objeto.value(), "token-7");
}

TEST_F(FreightPorts, AnArrayOfIntWritesIntItemsOfTheArraysNamespace)
{
    fake.answer("AgruparCargas", "<a:Objeto>42</a:Objeto><a:Status>true</a:Status>");
    ICargas cargas(urlOf("ICargas"));

    const auto answer = cargas.AgruparCargas(std::vector<qint32>{7, 8, -9});

    const pugi::xml_node lista = xml::child(lastOperation(), "ProtocoloCargas");
    QStringList texts;
    for (const pugi::xml_node& item : xml::children(lista)) {
        EXPECT_EQ(xml::localName(item), "int");
        EXPECT_EQ(xml::namespaceUri(item), NamespacesFrete::arrays());
        texts << xml::text(item);
    }
    // Comparing the whole list also catches missing or reordered items; with an empty array the
    // checks inside the loop would never run.
    EXPECT_EQ(texts, QStringList({"7", "8", "-9"}));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->Objeto.value(), 42);
}

TEST_F(FreightPorts, ADecimalKeepsItsDigits)
{
    ICargas cargas(urlOf("ICargas"));

    // The second number has 19 significant digits. Passed through a double it would become
    // 123456789012345680 and lose its fraction, so the digits must travel as decimal text.
    cargas.CriarFaixaTemperatura("FX", "Congelados", soap::TXSDecimal::fromXS("-18.25"),
                                 soap::TXSDecimal::fromXS("123456789012345678.5"));

    const pugi::xml_node op = lastOperation();
    EXPECT_EQ(xml::childText(op, "faixaInicial"), "-18.25");
    EXPECT_EQ(xml::childText(op, "faixaFinal"), "123456789012345678.5");
}

TEST_F(FreightPorts, ARecordParameterOfNoObjectIsNil)
{
    ICargas cargas(urlOf("ICargas"));

    cargas.ConfirmarFrete(nullptr);

    const pugi::xml_node protocolo = xml::child(lastOperation(), "protocolo");
    // A null record is still written as an element, marked nil, and not left out. The attribute is
    // looked up by namespace, so its prefix does not matter.
    ASSERT_TRUE(protocolo);
    EXPECT_TRUE(xml::attribute(protocolo, "nil", soap::ns::Xsi).as_bool());
}

TEST_F(FreightPorts, AFaultBecomesATypedError)
{
    fake.answerWith(fakes::soapFault("s:Client", QStringLiteral("Protocolo da carga não encontrado")));
    IMDFe mdfe(urlOf("IMDFe"));

    try {
        mdfe.BuscarMDFes(12, Enumeradores::TipoDocumentoRetorno(0), 0, 10);
        // Reached only if the call returns normally. An exception of a type other than SoapFault
        // is not caught here and fails the test as well.
        FAIL() << "a fault was taken for an answer";
    } catch (const soap::SoapFault& fault) {
        EXPECT_EQ(fault.faultCode(), "s:Client");
        EXPECT_EQ(fault.faultString(), "Protocolo da carga não encontrado");
    }
}

TEST_F(FreightPorts, ABookingMissingARequiredDateIsNotSent)
{
    ICargas cargas(urlOf("ICargas"));
    WSCarga::Booking booking;
    // The nested records exist but none of StatusAir's fields is set, so writing the request has
    // to fail. The empty call list then shows that it failed before anything reached the service.
    booking.Status = std::make_unique<WSCarga::BookingStatus>();
    booking.Status->StatusAir = std::make_unique<WSCarga::BookingStatusAir>();

    EXPECT_THROW(cargas.RecebimentoBooking(&booking), soap::SoapError);
    EXPECT_TRUE(fake.calls().isEmpty());
}

struct RefusedAnswer {
    std::string name;
    QByteArray body;
    int status;
};

// Three of the four rows come with status 200, so the status alone cannot reveal them. In the
// first, \xc3 opens a two-byte UTF-8 sequence that \x28 cannot continue. In the last, the XML is
// well formed but Objeto, an integer for this operation, holds a word.
const RefusedAnswer kRefused[] = {
    {"malformed UTF-8", fakes::soapEnvelope("<AgruparCargasResponse><AgruparCargasResult><a:Mensagem xmlns:a=\"urn:a\">\xc3\x28</a:Mensagem>"
                                            "</AgruparCargasResult></AgruparCargasResponse>"),
     200},
    {"a DOCTYPE", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"boom\">]><x>&e;</x>", 200},
    {"an error page", "<html><body>Service Unavailable</body></html>", 503},
    {"a result that is no number",
     fakes::soapEnvelope("<AgruparCargasResponse><AgruparCargasResult>"
                         "<a:Objeto xmlns:a=\"urn:a\">talvez</a:Objeto></AgruparCargasResult></AgruparCargasResponse>"),
     200},
};

class FreightRefusedAnswer : public ::testing::TestWithParam<RefusedAnswer> {
protected:
    static void SetUpTestSuite() { registerOnce(); }
};

TEST_P(FreightRefusedAnswer, IsAnErrorNotAnAnswer)
{
    fakes::FakeFrete fake(NamespacesFrete::servico(), contractNs("ZOD.WebService"));
    fakes::FakeAnswer answer;
    answer.status = GetParam().status;
    answer.body = GetParam().body;
    // Every row is labelled as XML, the HTML page included, so the refusal must come from the
    // status or the body.
    answer.contentType = "text/xml; charset=utf-8";
    fake.answerWith(answer);
    ICargas cargas(fake.url(QString::fromUtf8(FakeFrete::pathOf("ICargas"))));

    EXPECT_THROW(cargas.AgruparCargas(std::vector<qint32>{1}), soap::SoapError);
}

// The row names contain spaces and a hyphen, which gtest does not accept in test names, so a name
// generator is passed along.
INSTANTIATE_TEST_SUITE_P(Answers, FreightRefusedAnswer, ::testing::ValuesIn(kRefused), zorva::test::CaseName());

// Kept outside the test because Qt takes a plain function pointer as message handler, which cannot
// capture a local list.
QStringList warnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

TEST(FreightPortAddress, APlainHttpAddressIsWarnedOfAndAnHttpsOneIsNot)
{
    registerOnce();
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    { IMDFe plain(QStringLiteral("http://127.0.0.1:9/Frete/IMDFe.svc")); }
    { IMDFe encrypted(QStringLiteral("https://127.0.0.1:9/Frete/IMDFe.svc")); }
    // The handler is restored before the assertions: a failing ASSERT leaves the test at once and
    // would keep keepWarning installed for later tests.
    qInstallMessageHandler(previous);
    // Both ports are only constructed, never called, so the warning comes from the constructor.
    // Exactly one entry means that the https address added none.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains("IMDFe")) << warnings.first().toStdString();
    EXPECT_TRUE(warnings.first().contains("unencrypted")) << warnings.first().toStdString();
}

TEST(FreightAnswerReader, ReadsAnAnswerAsTheEnvelopeOfItsOperation)
{
    registerOnce();
    // Objeto and Chave both sit in urn:a here, while the page test above puts them in two contract
    // namespaces. Both are read, so fields are found by local name.
    const QByteArray body = fakes::soapEnvelope("<BuscarCTePorProtocoloResponse><BuscarCTePorProtocoloResult xmlns:a=\"urn:a\">"
                                                "<a:Objeto><a:Chave>35</a:Chave></a:Objeto><a:Status>true</a:Status>"
                                                "</BuscarCTePorProtocoloResult></BuscarCTePorProtocoloResponse>");

    const auto read = ICTe::lerResposta("BuscarCTePorProtocolo", body, 200);

    // The reader returns a general pointer, and the cast checks that the operation name selected
    // the right envelope type. read keeps ownership, so envelope is valid only as long as it
    // lives.
    const auto* envelope = dynamic_cast<const ZOD::RetornoOfCTepIzbOyUQ*>(read.get());
    ASSERT_NE(envelope, nullptr);
    ASSERT_NE(envelope->Objeto.value(), nullptr);
    EXPECT_EQ(envelope->Objeto.value()->Chave.value(), "35");
    EXPECT_THROW(ICTe::lerResposta("OperacaoQueNaoExiste", body, 200), soap::SoapError);
    // Pins the number of operations: adding or removing one on this port means changing this
    // figure.
    EXPECT_EQ(ICargas::operacoes().size(), 101);
}

} // namespace
} // namespace zorva::frete::test
