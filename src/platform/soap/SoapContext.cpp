/*
 * Builds the outgoing envelope and looks things up in an incoming one. On the write side, every
 * prefixed name goes through one prefix table, and a namespace's first use also declares it on the
 * envelope element. On the read side, the constructor indexes elements by id, and resolve() uses
 * that index to follow href references. The caller has to resolve an element before asking for its
 * nil state, type or text, because those methods look only at the node they are given.
 */
#include "SoapContext.h"

#include "SoapError.h"

#include "platform/xml/Xml.h"

namespace zorva::soap {

namespace {

// Callers use c_str() on the temporary this returns; that works because pugixml copies names and
// values before the full expression ends.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

bool isTrue(const pugi::xml_attribute& attribute)
{
    // A missing attribute reads as an empty string and so counts as false.
    const QString value = QString::fromUtf8(attribute.value()).trimmed();
    return value == QLatin1String("true") || value == QLatin1String("1");
}

} // namespace

WriteContext::WriteContext(Style style, pugi::xml_node envelope) : style_(style), envelope_(envelope)
{
    // Registering these first gives them their fixed prefixes; otherwise prefixFor() would number
    // them like content namespaces.
    declare(ns::Envelope, QStringLiteral("SOAP-ENV"));
    declare(ns::Xsd, QStringLiteral("xsd"));
    declare(ns::Xsi, QStringLiteral("xsi"));
    if (encoded())
        declare(ns::Encoding, QStringLiteral("SOAP-ENC"));
}

void WriteContext::declare(const QString& ns, const QString& prefix)
{
    prefixes_.insert(ns, prefix);
    envelope_.append_attribute(utf8("xmlns:" + prefix).c_str()).set_value(utf8(ns).c_str());
}

QString WriteContext::prefixFor(const QString& ns)
{
    if (const auto it = prefixes_.constFind(ns); it != prefixes_.cend())
        return it.value();
    // The first content namespace becomes ns1, the second ns2; later uses find the stored prefix,
    // so each is declared once.
    const QString prefix = QStringLiteral("ns%1").arg(++contentNamespaces_);
    declare(ns, prefix);
    return prefix;
}

QString WriteContext::qualifiedName(const QString& ns, const QString& name)
{
    return ns.isEmpty() ? name : prefixFor(ns) + u':' + name;
}

pugi::xml_node WriteContext::addQualified(pugi::xml_node parent, const QString& ns, const QString& name)
{
    return parent.append_child(utf8(qualifiedName(ns, name)).c_str());
}

pugi::xml_node WriteContext::addElement(pugi::xml_node parent, const QString& ns, const QString& name)
{
    return addQualified(parent, encoded() ? QString() : ns, name);
}

void WriteContext::setNil(pugi::xml_node element)
{
    element.append_attribute(utf8(qualifiedName(ns::Xsi, QStringLiteral("nil"))).c_str()).set_value("true");
}

void WriteContext::setXsiType(pugi::xml_node element, const XmlTypeName& type)
{
    const std::string attribute = utf8(qualifiedName(ns::Xsi, QStringLiteral("type")));
    // An array in RPC style gets its type twice, from writeElement() and then from declareArray();
    // reusing the attribute avoids a duplicate, which XML forbids.
    pugi::xml_attribute a = element.attribute(attribute.c_str());
    if (!a)
        a = element.append_attribute(attribute.c_str());
    a.set_value(utf8(qualifiedName(type.ns, type.name)).c_str());
}

void WriteContext::declareArray(pugi::xml_node element, const XmlTypeName& itemType, size_t count)
{
    setXsiType(element, {ns::Encoding, QStringLiteral("Array")});
    // Three strings give "xsd:string[3]".
    const QString arrayType = QStringLiteral("%1[%2]").arg(qualifiedName(itemType.ns, itemType.name)).arg(count);
    element.append_attribute(utf8(qualifiedName(ns::Encoding, QStringLiteral("arrayType"))).c_str())
        .set_value(utf8(arrayType).c_str());
}

void WriteContext::setText(pugi::xml_node element, const QString& text)
{
    element.text().set(utf8(text).c_str());
}

ReadContext::ReadContext(pugi::xml_node envelope)
{
    envelope.find_node([this](const pugi::xml_node& n) {
        if (n.type() == pugi::node_element)
            if (const pugi::xml_attribute id = n.attribute("id"))
                byId_.insert(QString::fromUtf8(id.value()), n);
        // Returning false keeps find_node() going, so it visits every descendant; if an id
        // repeats, the last element wins.
        return false;
    });
}

pugi::xml_node ReadContext::resolve(pugi::xml_node element) const
{
    // A chain of references is followed a bounded number of times, so a loop cannot hang the reader.
    for (int hops = 0; hops < 16; ++hops) {
        const QString href = QString::fromUtf8(element.attribute("href").value());
        // No href, or one that isn't a local "#id", ends the chain here.
        if (!href.startsWith(u'#'))
            return element;
        const pugi::xml_node target = byId_.value(href.mid(1));
        if (!target)
            throw SoapError(QStringLiteral("Reference %1 of element %2 points to nothing")
                                .arg(href, xml::localName(element)));
        element = target;
    }
    // Fifteen references in a row still resolve; following a sixteenth ends here.
    throw SoapError(QStringLiteral("References of element %1 go round in a loop").arg(xml::localName(element)));
}

bool ReadContext::isNil(pugi::xml_node element) const
{
    for (const QString& xsi : {ns::Xsi, ns::Xsi1999})
        for (const char* name : {"nil", "null"})
            if (isTrue(xml::attribute(element, QString::fromLatin1(name), xsi)))
                return true;
    return false;
}

QString ReadContext::xsiTypeName(pugi::xml_node element) const
{
    for (const QString& xsi : {ns::Xsi, ns::Xsi1999}) {
        const QString type = QString::fromUtf8(xml::attribute(element, QStringLiteral("type"), xsi).value());
        // "xsd:int" gives "int"; without a colon indexOf() is -1, so mid(0) keeps the whole name.
        if (!type.isEmpty())
            return type.mid(type.indexOf(u':') + 1);
    }
    return {};
}

QString ReadContext::text(pugi::xml_node element) const
{
    return xml::text(element);
}

} // namespace zorva::soap
