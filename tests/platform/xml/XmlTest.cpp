#include "platform/xml/Xml.h"

#include "fakes/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zorva::xml;

namespace {

const QString SoapNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString XsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

TEST(XmlParseTest, DocumentTypeDeclarationsAreRefused)
{
    const char* documents[] = {
        R"(<?xml version="1.0"?><!DOCTYPE a [<!ENTITY e "expandido">]><a>&e;</a>)",
        R"(<?xml version="1.0"?><!DOCTYPE a [<!ENTITY x SYSTEM "file:///etc/passwd">]><a>&x;</a>)",
        R"(<!DOCTYPE lol [<!ENTITY l "ha"><!ENTITY l2 "&l;&l;&l;&l;"><!ENTITY l3 "&l2;&l2;&l2;">]><lol>&l3;</lol>)",
        R"(<!DOCTYPE a SYSTEM "http://example.invalid/a.dtd"><a/>)",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        try {
            parse(QByteArray(document));
            FAIL() << "accepted";
        } catch (const XmlError& e) {
            EXPECT_TRUE(e.message().contains("DOCTYPE")) << e.what();
        }
    }
}

TEST(XmlParseTest, OnlyPredefinedEntitiesAndCharacterReferencesAreDecoded)
{
    const Document doc = parse(QByteArray("<a><b>&lt;&amp;&gt;&quot;&apos;&#233;&#x20AC;</b><c>&interno;</c></a>"));
    EXPECT_EQ(childText(doc->document_element(), "b"), QStringLiteral("<&>\"'é€"));
    EXPECT_EQ(childText(doc->document_element(), "c"), QStringLiteral("&interno;"));
}

// What the reader says of malformed text: the line, then the reason, in the user's language.
struct MalformedCase {
    const char* name;
    QByteArray bytes;
    const char* message;
};

class XmlMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(XmlMalformedTest, IsRefusedNamingTheLineAndTheReason)
{
    try {
        parse(GetParam().bytes);
        FAIL() << "accepted";
    } catch (const XmlError& e) {
        EXPECT_EQ(e.message().toStdString(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Xml, XmlMalformedTest,
    ::testing::Values(
        MalformedCase{"unclosed_element_on_the_third_line", QByteArray("<a>\n<b>\n</a>"),
                      "linha 3: a marca de fechamento não corresponde à de abertura, ou falta fechar um elemento"},
        MalformedCase{"cut_file", QByteArray("<a>\n  <b>texto</b>\n"),
                      "linha 2: a marca de fechamento não corresponde à de abertura, ou falta fechar um elemento"},
        MalformedCase{"bad_attribute", QByteArray("<a>\n<b x=1/></a>"), "linha 2: atributo mal formado"},
        MalformedCase{"empty", QByteArray(), "linha 1: o XML não tem elemento raiz"},
        MalformedCase{"loose_text", QByteArray("texto solto"), "linha 1: o XML não tem elemento raiz"},
        MalformedCase{"doctype_on_the_second_line", QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE a><a/>"),
                      "linha 2: o XML tem uma declaração de tipo de documento (DOCTYPE), que não é aceita"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// Bytes that are not text of the file's encoding, refused where they stand.
INSTANTIATE_TEST_SUITE_P(
    Encoding, XmlMalformedTest,
    ::testing::Values(
        MalformedCase{"latin1_without_declaration", QByteArray("<m>\n<n>S\xe3o Jo\xe3o</n></m>"),
                      "linha 2: o byte 0xe3 não é válido em UTF-8, a codificação do arquivo"},
        MalformedCase{"latin1_declared_utf8",
                      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<m>\r\n\r\nS\xe3o</m>"),
                      "linha 4: o byte 0xe3 não é válido em UTF-8, a codificação do arquivo"},
        MalformedCase{"overlong_utf8_slash", QByteArray("<m>\xc0\xaf</m>"),
                      "linha 1: o byte 0xc0 não é válido em UTF-8, a codificação do arquivo"},
        MalformedCase{"utf8_surrogate", QByteArray("<m>\xed\xa0\x80</m>"),
                      "linha 1: o byte 0xed não é válido em UTF-8, a codificação do arquivo"},
        MalformedCase{"utf8_cut_sequence", QByteArray("<m>\xc3</m>"),
                      "linha 1: o byte 0xc3 não é válido em UTF-8, a codificação do arquivo"},
        MalformedCase{"ascii_declared_high_byte",
                      QByteArray("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><m>\xe9</m>"),
                      "linha 1: o byte 0xe9 não é válido em US-ASCII, a codificação do arquivo"},
        MalformedCase{"utf16_lone_low_surrogate", QByteArray("\xff\xfe<\0m\0>\0\n\0\x00\xdc<\0/\0m\0>\0", 18),
                      "linha 2: o valor 0xdc00 não é válido em UTF-16, a codificação do arquivo"},
        MalformedCase{"utf16_odd_length", QByteArray("\xfe\xff\0<\0m\0/\0>\0", 11),
                      "linha 1: o byte 0x00 não é válido em UTF-16, a codificação do arquivo"},
        MalformedCase{"encoding_not_accepted",
                      QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><m/>"),
                      "linha 1: a codificação \"WINDOWS-1252\" declarada não é aceita (aceitas: UTF-8, UTF-16, "
                      "ISO-8859-1)"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(XmlParseTest, EncodingComesFromTheDeclarationOrTheByteOrderMark)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"latin-1 declared", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><m>S\xe3o Jo\xe3o</m>")},
        {"utf-8 declared", QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><m>S\xc3\xa3o Jo\xc3\xa3o</m>")},
        {"utf-8 with BOM", QByteArray("\xef\xbb\xbf<m>S\xc3\xa3o Jo\xc3\xa3o</m>")},
        {"no declaration", QByteArray("<m>S\xc3\xa3o Jo\xc3\xa3o</m>")},
        {"latin-1 declared in single quotes", QByteArray("<?xml version='1.0' encoding='latin1'?><m>S\xe3o Jo\xe3o</m>")},
        {"utf-16 little-endian with BOM", QByteArray("\xff\xfe<\0m\0>\0S\0\xe3\0o\0 \0J\0o\0\xe3\0o\0<\0/\0m\0>\0", 32)},
        {"utf-16 big-endian without BOM", QByteArray("\0<\0m\0>\0S\0\xe3\0o\0 \0J\0o\0\xe3\0o\0<\0/\0m\0>", 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(parse(c.bytes)->document_element()), QStringLiteral("São João"));
    }
}

TEST(XmlLookupTest, SenderPrefixesDoNotMatter)
{
    const char* answers[] = {
        R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body><r><v>1</v></r></soap:Body></soap:Envelope>)",
        R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"><SOAP-ENV:Body><NS1:r xmlns:NS1="urn:x"><v>1</v></NS1:r></SOAP-ENV:Body></SOAP-ENV:Envelope>)",
        R"(<Envelope xmlns="http://schemas.xmlsoap.org/soap/envelope/"><Body><r xmlns="urn:x"><v>1</v></r></Body></Envelope>)",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        const Document doc = parse(QByteArray(answer));
        const pugi::xml_node envelope = doc->document_element();
        EXPECT_EQ(localName(envelope), "Envelope");
        EXPECT_EQ(namespaceUri(envelope), SoapNs);
        const pugi::xml_node body = child(envelope, "Body");
        ASSERT_TRUE(body);
        EXPECT_EQ(namespaceUri(body), SoapNs);
        EXPECT_EQ(childText(child(body), "v"), "1");
        EXPECT_EQ(text(descendant(envelope, "v")), "1");
        EXPECT_FALSE(child(envelope, "Header"));
        EXPECT_EQ(childText(body, "ausente"), "");
    }
}

TEST(XmlLookupTest, NamespacesResolveThroughNestedDeclarations)
{
    const Document doc = parse(QByteArray(
        R"(<a:raiz xmlns:a="urn:um" xmlns="urn:padrao"><a:x xmlns:a="urn:dois"><y/></a:x><a:z/></a:raiz>)"));
    const pugi::xml_node root = doc->document_element();
    EXPECT_EQ(namespaceUri(root), "urn:um");
    EXPECT_EQ(namespaceUri(child(root, "x")), "urn:dois");
    EXPECT_EQ(namespaceUri(child(child(root, "x"), "y")), "urn:padrao");
    EXPECT_EQ(namespaceUri(child(root, "z")), "urn:um");
    EXPECT_EQ(lookupNamespace(child(root, "z"), "nenhum"), "");
    EXPECT_EQ(prefix(root), "a");
}

TEST(XmlLookupTest, AttributesAreFoundByLocalNameAndOptionalNamespace)
{
    const Document doc = parse(QByteArray(
        R"(<r xmlns:i="http://www.w3.org/2001/XMLSchema-instance" xmlns:o="urn:outro">)"
        R"(<a o:nil="false" i:nil="true" id="7"/></r>)"));
    const pugi::xml_node a = child(doc->document_element(), "a");
    EXPECT_STREQ(attribute(a, "nil", XsiNs).value(), "true");
    EXPECT_STREQ(attribute(a, "nil").value(), "false");
    EXPECT_STREQ(attribute(a, "id").value(), "7");
    EXPECT_FALSE(attribute(a, "id", XsiNs));
    EXPECT_FALSE(attribute(doc->document_element(), "i"));
}

TEST(XmlTextTest, TextJoinsCharacterDataAndKeepsLoneWhitespace)
{
    const Document doc = parse(QByteArray("<r><a>um <![CDATA[<dois>]]> tres</a><b> </b><c><d/></c></r>"));
    const pugi::xml_node r = doc->document_element();
    EXPECT_EQ(childText(r, "a"), "um <dois> tres");
    EXPECT_EQ(childText(r, "b"), " ");
    EXPECT_EQ(childText(r, "c"), "");
}

TEST(XmlTextTest, SerialisedTextParsesBackToTheSameContent)
{
    const Document doc = parse(QStringLiteral("<r a=\"x&quot;y\"><t>ação &amp; &lt;fim&gt;</t></r>"));
    const Document again = parse(toUtf8(*doc));
    EXPECT_EQ(childText(again->document_element(), "t"), QStringLiteral("ação & <fim>"));
    EXPECT_STREQ(again->document_element().attribute("a").value(), "x\"y");
    EXPECT_EQ(toString(*again), toString(*doc));
}

} // namespace
