// Values at the edges of what contracts exchange: an always-written value that was never given,
// nil where a number or enumeration was expected, whole numbers held as double, and byte streams.
#include "platform/soap/Remotable.h"
#include "platform/soap/SoapContext.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/StreamBody.h"
#include "platform/xml/Xml.h"

#include "fakes/QtPrinters.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

using namespace zorva::soap;
namespace xml = zorva::xml;

namespace {

const QString ValoresNs = QStringLiteral("urn:valores:Teste");
const QString MensagemNs = QStringLiteral("urn:valores:Message");

// The order must match the names given in registerTypes(), which pair with the enumerators by
// position: Cancelada is 1 and takes the second name.
enum class Situacao { Autorizada, Cancelada };

// Here a null pointer or an empty std::optional means not given. The flags decide what follows on
// writing: Required makes Quando fail, Nillable makes Local go out as nil.
class Agenda : public Record<Agenda> {
public:
    std::unique_ptr<TXSDateTime> Quando;
    std::optional<QString> Local;

    static void fields(Fields<Agenda>& f)
    {
        f("Quando", &Agenda::Quando, {.flags = Occurs::Required})("Local", &Agenda::Local, {.flags = Occurs::Nillable});
    }
};

// Uses Optional, which keeps a specified() state beside the value, so a test can tell nil or
// absent from a value that equals the default.
class Leitura : public Record<Leitura> {
public:
    Optional<qint32> Numero;
    Optional<bool> Ativo;
    Optional<Situacao> Estado;
    Optional<QString> Texto;
    Optional<double> Codigo;
    Optional<StreamBody> Arquivo;

    static void fields(Fields<Leitura>& f)
    {
        f("Numero", &Leitura::Numero, {.flags = Occurs::Nillable})("Ativo", &Leitura::Ativo, {.flags = Occurs::Nillable})
         ("Estado", &Leitura::Estado, {.flags = Occurs::Nillable})("Texto", &Leitura::Texto, {.flags = Occurs::Nillable})
         ("Codigo", &Leitura::Codigo)("Arquivo", &Leitura::Arquivo);
    }
};

// Both fixtures call this, so it has to bear running twice in one process.
void registerTypes()
{
    RemClassRegistry().registerXSClass<Agenda>(ValoresNs, "Agenda");
    RemClassRegistry().registerXSClass<Leitura>(ValoresNs, "Leitura");
    RemClassRegistry().registerXSInfo<Situacao>(ValoresNs, "Situacao", {}, {"Autorizada", "Cancelada"});
    RemClassRegistry().registerXSInfo<StreamBody>(MensagemNs, "StreamBody");
}

// The element is only a handle into the document, so the two are kept together and the node stays
// valid as long as the caller holds this. A pugi document cannot be copied, which is why write()
// fills one passed in.
struct Written {
    pugi::xml_document document;
    pugi::xml_node element;
};

// Goes straight to writeRecord() without a port or a server, so a test sees the record's own
// output under a single Registro element.
void write(const TRemotable& record, Written& w)
{
    pugi::xml_node envelope = w.document.append_child("SOAP-ENV:Envelope");
    WriteContext context(Style::Document, envelope);
    w.element = context.addElement(envelope, ValoresNs, QStringLiteral("Registro"));
    writeRecord(context, w.element, record);
}

// The children are spliced in as raw XML, so they must be well-formed. They can use v: for the
// record's namespace and i: for nil, both bound on the wrapper element.
void read(const QByteArray& children, TRemotable& record)
{
    const xml::Document doc = xml::parse("<v:Registro xmlns:v=\"" + ValoresNs.toUtf8()
                                         + "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + children
                                         + "</v:Registro>");
    ReadContext context(doc->document_element());
    readRecord(context, doc->document_element(), record);
}

class SoapValuesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerTypes(); }
};

TEST_F(SoapValuesTest, ARequiredValueNeverGivenFailsNamingItsElement)
{
    Agenda agenda;
    Written w;
    try {
        write(agenda, w);
        // Reached only if write() did not throw. FAIL returns from the test and throws nothing by
        // default, so the catch below does not swallow it.
        FAIL() << "written without its required value";
    } catch (const SoapError& e) {
        EXPECT_TRUE(e.message().contains("Quando")) << e.message().toStdString();
    }

    agenda.Quando = std::make_unique<TXSDateTime>(QDate(2026, 5, 4), QTime(3, 2, 1));
    // A fresh document, because the failed attempt may have left a partial Registro in the first
    // one.
    Written again;
    write(agenda, again);
    // Milliseconds are written even when zero, and no offset appears for a time built without one.
    EXPECT_EQ(xml::childText(again.element, "Quando"), "2026-05-04T03:02:01.000");
    // A nillable value that was never given is written nil, not left out.
    EXPECT_TRUE(xml::attribute(xml::child(again.element, "Local"), "nil", ns::Xsi).as_bool());
}

TEST_F(SoapValuesTest, NilLeavesANumberBooleanOrEnumerationUnsetAndATextSetToNothing)
{
    Leitura leitura;
    read("<v:Numero i:nil=\"true\"/><v:Ativo i:nil=\"true\"/><v:Estado i:nil=\"true\"/><v:Texto i:nil=\"true\"/>", leitura);
    EXPECT_FALSE(leitura.Numero.specified());
    EXPECT_FALSE(leitura.Ativo.specified());
    EXPECT_FALSE(leitura.Estado.specified());
    EXPECT_TRUE(leitura.Texto.specified());
    // Text differs from the other types: nil counts as given and yields a null string, where a
    // number, boolean or enumeration stays unspecified.
    EXPECT_TRUE(leitura.Texto.value().isNull());

    Leitura lida;
    read("<v:Numero>5</v:Numero><v:Estado>Cancelada</v:Estado>", lida);
    EXPECT_EQ(lida.Numero.value(), 5);
    EXPECT_EQ(lida.Estado.value(), Situacao::Cancelada);
    // Ativo is absent this time, not nil, and ends up unspecified all the same.
    EXPECT_FALSE(lida.Ativo.specified());
}

struct DoubleCase {
    const char* name;
    double value;
    const char* text;
};

// Whole numbers within the exact range must come out in plain digits, even where an exponent would
// be shorter: 11000000000000, not 1.1e+13. The limit case is 2^53 - 1 = 9007199254740991. Far
// above that, the exponent form is expected.
const DoubleCase kDoubles[] = {
    {"a CNPJ ending in zeros", 11000000000000.0, "11000000000000"},
    {"a CNPJ of fourteen digits", 12345678000195.0, "12345678000195"},
    {"a negative whole number", -3.0, "-3"},
    {"zero", 0.0, "0"},
    {"the largest whole number a double holds exactly, less one", 9007199254740991.0, "9007199254740991"},
    {"a fraction keeps its shortest form", 0.1, "0.1"},
    {"a number beyond exact whole numbers takes the exponent form", 1e300, "1e+300"},
};

class SoapDoubleTest : public ::testing::TestWithParam<DoubleCase> {
protected:
    static void SetUpTestSuite() { registerTypes(); }
};

// Checks both directions: the text must match exactly, and reading that text must give the same
// double, so a shorter form may not cost precision.
TEST_P(SoapDoubleTest, IsWrittenAsItsShortestExactText)
{
    Leitura leitura;
    leitura.Codigo = GetParam().value;
    Written w;
    write(leitura, w);
    const QString text = xml::childText(w.element, "Codigo");
    EXPECT_EQ(text, QString::fromLatin1(GetParam().text));
    Leitura back;
    read("<v:Codigo>" + text.toUtf8() + "</v:Codigo>", back);
    EXPECT_EQ(back.Codigo.value(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Doubles, SoapDoubleTest, ::testing::ValuesIn(kDoubles), zorva::test::CaseName());

TEST_F(SoapValuesTest, AByteStreamTravelsAsTheBase64OfItsBytes)
{
    // The length is explicit because the first byte is zero: four escaped bytes, a space and "PNG"
    // make 8.
    const QByteArray bytes("\x00\x01\xfe\xff PNG", 8);
    Leitura leitura;
    leitura.Arquivo = StreamBody{bytes};
    Written w;
    write(leitura, w);
    const pugi::xml_node arquivo = xml::child(w.element, "Arquivo");
    EXPECT_EQ(xml::text(arquivo), QString::fromLatin1(bytes.toBase64()));
    // The base64 text sits directly in the field's element, with no nested element for the
    // StreamBody type.
    EXPECT_TRUE(xml::children(arquivo).empty());

    Leitura back;
    read("<v:Arquivo>" + bytes.toBase64() + "</v:Arquivo>", back);
    EXPECT_EQ(back.Arquivo.value().bytes, bytes);
    // The escapes spell a letter in valid UTF-8, so the XML parses and the error has to come from
    // decoding the base64.
    EXPECT_THROW(read("<v:Arquivo>n\xc3\xa3o base64!</v:Arquivo>", back), SoapError);
}

} // namespace
