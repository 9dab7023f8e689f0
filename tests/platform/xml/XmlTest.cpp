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

TEST(XmlParseTest, MalformedTextReportsWhere)
{
    for (const char* text : {"<a><b></a>", "", "texto solto", "<a>"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parse(QByteArray(text)), XmlError);
    }
    try {
        parse(QByteArray("<a><b></a>"));
    } catch (const XmlError& e) {
        EXPECT_TRUE(e.message().startsWith("Invalid XML at offset")) << e.what();
    }
}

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
