#include "Xml.h"

#include <QFile>
#include <cstring>

namespace zorva::xml {

XmlError::XmlError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

namespace {

// Whitespace-only text that is an element's only content is data ("<nome> </nome>"), not layout.
constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype;

Document parseBuffer(const void* data, size_t size, pugi::xml_encoding encoding)
{
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = doc->load_buffer(data, size, parseOptions, encoding);
    if (!result)
        throw XmlError(QStringLiteral("Invalid XML at offset %1: %2")
                           .arg(result.offset)
                           .arg(QString::fromUtf8(result.description())));
    for (const pugi::xml_node& node : doc->children())
        if (node.type() == pugi::node_doctype)
            throw XmlError(QStringLiteral("XML with a document type declaration (DOCTYPE) is not accepted"));
    if (!doc->document_element())
        throw XmlError(QStringLiteral("XML without a document element"));
    return doc;
}

bool sameName(const pugi::xml_node& node, const QString& name)
{
    return name.isEmpty() || localName(node) == name;
}

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
    QByteArray out;
};

} // namespace

Document parse(const QByteArray& bytes)
{
    return parseBuffer(bytes.constData(), size_t(bytes.size()), pugi::encoding_auto);
}

Document parse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return parseBuffer(utf8.constData(), size_t(utf8.size()), pugi::encoding_utf8);
}

Document loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XmlError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    return parse(file.readAll());
}

QString toQString(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}

std::string toStd(const QString& text)
{
    return text.toStdString();
}

QString localName(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return QString::fromUtf8(colon ? colon + 1 : name);
}

QString localName(const pugi::xml_attribute& attribute)
{
    const char* name = attribute.name();
    const char* colon = std::strchr(name, ':');
    return QString::fromUtf8(colon ? colon + 1 : name);
}

QString prefix(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? QString::fromUtf8(name, colon - name) : QString();
}

QString lookupNamespace(const pugi::xml_node& node, const QString& prefix)
{
    if (prefix == QLatin1String("xml"))
        return QStringLiteral("http://www.w3.org/XML/1998/namespace");
    const std::string declaration = prefix.isEmpty() ? std::string("xmlns") : "xmlns:" + prefix.toStdString();
    for (pugi::xml_node n = node; n; n = n.parent()) {
        if (n.type() != pugi::node_element)
            continue;
        if (const pugi::xml_attribute a = n.attribute(declaration.c_str()))
            return QString::fromUtf8(a.value());
    }
    return {};
}

QString namespaceUri(const pugi::xml_node& node)
{
    return lookupNamespace(node, prefix(node));
}

pugi::xml_node child(const pugi::xml_node& parent, const QString& localName)
{
    for (const pugi::xml_node& c : parent.children())
        if (c.type() == pugi::node_element && sameName(c, localName))
            return c;
    return {};
}

std::vector<pugi::xml_node> children(const pugi::xml_node& parent, const QString& localName)
{
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node& c : parent.children())
        if (c.type() == pugi::node_element && sameName(c, localName))
            found.push_back(c);
    return found;
}

pugi::xml_node descendant(const pugi::xml_node& node, const QString& localName)
{
    return node.find_node([&](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && sameName(n, localName);
    });
}

QString text(const pugi::xml_node& element)
{
    QByteArray all;
    for (const pugi::xml_node& c : element.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            all.append(c.value());
    return QString::fromUtf8(all);
}

QString childText(const pugi::xml_node& parent, const QString& localName)
{
    return text(child(parent, localName));
}

pugi::xml_attribute attribute(const pugi::xml_node& element, const QString& localName,
                              const QString& namespaceUri)
{
    for (const pugi::xml_attribute& a : element.attributes()) {
        const QString qualified = QString::fromUtf8(a.name());
        if (qualified == QLatin1String("xmlns") || qualified.startsWith(QLatin1String("xmlns:")))
            continue;
        if (xml::localName(a) != localName)
            continue;
        if (namespaceUri.isEmpty())
            return a;
        const qsizetype colon = qualified.indexOf(u':');
        if (colon > 0 && lookupNamespace(element, qualified.left(colon)) == namespaceUri)
            return a;
    }
    return {};
}

QByteArray toUtf8(const pugi::xml_node& node, bool indent)
{
    StringWriter writer;
    node.print(writer, "  ", indent ? pugi::format_indent : pugi::format_raw, pugi::encoding_utf8);
    return writer.out;
}

QString toString(const pugi::xml_node& node, bool indent)
{
    return QString::fromUtf8(toUtf8(node, indent));
}

} // namespace zorva::xml
