// A request written by the runtime must be what the service's schema describes: elements in their
// order and namespaces, values in their lexical forms, nil only where allowed. xmllint checks it
// against a schema written for the sample contract.
#include "SoapTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Body takes exactly one element from another namespace. Strict processing demands a declaration
// for it, which the import supplies. The schemas import one another in a chain, from envelope to
// service to types to arrays, by relative file name, so these names must match the ones SetUp
// writes.
const char* EnvelopeSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://schemas.xmlsoap.org/soap/envelope/"
           elementFormDefault="qualified">
  <xs:import namespace="urn:zorva:teste:servico" schemaLocation="servico.xsd"/>
  <xs:element name="Envelope">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="Body">
          <xs:complexType>
            <xs:sequence><xs:any namespace="##other" processContents="strict"/></xs:sequence>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>)";

// Qualified form puts valor itself in the service namespace, while the content of its type belongs
// to the types namespace.
const char* ServiceSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:zorva:teste:servico"
           xmlns:t="urn:zorva:teste:tipos" elementFormDefault="qualified">
  <xs:import namespace="urn:zorva:teste:tipos" schemaLocation="tipos.xsd"/>
  <xs:element name="Ecoar">
    <xs:complexType>
      <xs:sequence><xs:element name="valor" type="t:Amostra" nillable="true" minOccurs="0"/></xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>)";

// xs:sequence makes the field order binding. Absence and nil are separate permissions: Decimal
// must be present but may be nil, Opcional may be absent but not nil, and Inteiro must be present
// with a value. A new field in the sample record needs its element here at the same position.
const char* TypesSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:zorva:teste:tipos"
           xmlns:t="urn:zorva:teste:tipos" xmlns:a="urn:zorva:teste:arrays" elementFormDefault="qualified">
  <xs:import namespace="urn:zorva:teste:arrays" schemaLocation="arrays.xsd"/>
  <xs:simpleType name="Cor">
    <xs:restriction base="xs:string">
      <xs:enumeration value="Azul"/><xs:enumeration value="Verde"/><xs:enumeration value="Vermelho"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:complexType name="Parte">
    <xs:sequence>
      <xs:element name="Nome" type="xs:string" minOccurs="0"/>
      <xs:element name="Quantidade" type="xs:int"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="ArrayOfParte">
    <xs:sequence>
      <xs:element name="Parte" type="t:Parte" nillable="true" minOccurs="0" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="Amostra">
    <xs:sequence>
      <xs:element name="Texto" type="xs:string" nillable="true" minOccurs="0"/>
      <xs:element name="Inteiro" type="xs:int"/>
      <xs:element name="Longo" type="xs:long"/>
      <xs:element name="Real" type="xs:double"/>
      <xs:element name="Logico" type="xs:boolean"/>
      <xs:element name="Decimal" type="xs:decimal" nillable="true"/>
      <xs:element name="DataHora" type="xs:dateTime" nillable="true"/>
      <xs:element name="Binario" type="xs:base64Binary"/>
      <xs:element name="Variante" type="xs:anyType" nillable="true"/>
      <xs:element name="Cor" type="t:Cor"/>
      <xs:element name="Parte" type="t:Parte" nillable="true"/>
      <xs:element name="Partes" type="t:ArrayOfParte" nillable="true" minOccurs="0"/>
      <xs:element name="Codigos" type="a:ArrayOfstring" nillable="true" minOccurs="0"/>
      <xs:element name="Opcional" type="xs:int" minOccurs="0"/>
    </xs:sequence>
  </xs:complexType>
</xs:schema>)";

// The string items live in this namespace, although the Codigos element around them belongs to the
// types namespace.
const char* ArraysSchema = R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:zorva:teste:arrays"
           elementFormDefault="qualified">
  <xs:complexType name="ArrayOfstring">
    <xs:sequence>
      <xs:element name="string" type="xs:string" nillable="true" minOccurs="0" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
</xs:schema>)";

// Each test gets a fresh directory and server, so no schema file, request or handler carries over
// from one test to the next.
class SoapSchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sample::registerContract();
        write("envelope.xsd", EnvelopeSchema);
        write("servico.xsd", ServiceSchema);
        write("tipos.xsd", TypesSchema);
        write("arrays.xsd", ArraysSchema);
        // Gives the call an answer to return; the tests here look only at the request body the
        // server recorded.
        server.handle("/doc", [](const zorva::fakes::FakeRequest& r) { return sample::echo(r, "EcoarResult"); });
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. The file is closed
    // when it goes out of scope, so xmllint later finds the full content on disk.
    void write(const QString& name, const QByteArray& content)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // xmllint's verdict: empty when the document is valid, else its complaints.
    QString validate(const QByteArray& document)
    {
        write("request.xml", document);
        QProcess xmllint;
        // xmllint writes its complaints to standard error; merging the channels lets readAll()
        // pick them up.
        xmllint.setProcessChannelMode(QProcess::MergedChannels);
        // Only the envelope schema is named, since the others are reached through its imports.
        // --noout keeps the document itself out of the output, and --nonet keeps xmllint off the
        // network.
        xmllint.start("xmllint", {"--noout", "--nonet", "--schema", dir.filePath("envelope.xsd"), dir.filePath("request.xml")});
        // Covers a missing program as well as one that takes over a minute. The text returned is
        // not empty, so the run cannot pass for a valid document.
        if (!xmllint.waitForFinished(60000))
            return "xmllint did not run: " + xmllint.errorString();
        const QString output = QString::fromUtf8(xmllint.readAll());
        // The exit code means something only after a normal exit. Output is dropped on success
        // because xmllint prints a line for valid documents too.
        return xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0 ? QString() : output;
    }

    QTemporaryDir dir;
    zorva::fakes::FakeServer server;
};

TEST_F(SoapSchemaTest, DocumentRequestsValidateAgainstTheServiceSchema)
{
    for (const auto& [name, amostra] : sample::samples()) {
        SCOPED_TRACE(name);
        sample::AmostraPort("IAmostraDoc", server.url("/doc")).Ecoar(*amostra);
        EXPECT_EQ(validate(server.lastRequest().body), "");
    }
}

// Guards the test above: if validate() accepted anything, that test would pass without checking a
// thing.
TEST_F(SoapSchemaTest, SchemaCheckNoticesAFieldOutOfPlace)
{
    // The vector owns the records, so it is kept in a variable while one of them is sent.
    const auto all = sample::samples();
    sample::AmostraPort("IAmostraDoc", server.url("/doc")).Ecoar(*all.front().second);
    QByteArray swapped = server.lastRequest().body;
    const qsizetype inteiro = swapped.indexOf("<ns2:Inteiro>");
    const qsizetype longo = swapped.indexOf("<ns2:Longo>");
    // indexOf gives -1 for a missing tag. These checks stop the test if the writer picks another
    // prefix than ns2 or another order, before the cut below works on wrong positions.
    ASSERT_GT(inteiro, 0);
    ASSERT_GT(longo, inteiro);
    // Runs from the start of Inteiro to the start of Longo, so it takes the whole element with its
    // closing tag.
    const QByteArray inteiroElement = swapped.mid(inteiro, longo - inteiro);
    swapped.remove(inteiro, inteiroElement.size());
    // The position of Real is looked up after the removal, which shifted it. The order becomes
    // Longo, Inteiro, Real: still well-formed, but against the sequence.
    swapped.insert(swapped.indexOf("<ns2:Real>"), inteiroElement);

    // The complaint has to name the moved element, so a failure for some other reason, such as
    // xmllint not starting, does not count.
    EXPECT_TRUE(validate(swapped).contains("Inteiro"));
}

} // namespace
