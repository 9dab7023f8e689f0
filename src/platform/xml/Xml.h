#pragma once
// XML helpers on pugixml shared by every reader and writer of the module.
//
// Documents come from outside (web services, imported files), so loading refuses a document type
// declaration outright: no DTD is read and no entity is ever expanded; only the five predefined
// entities and character references are decoded.
//
// Look-ups go by local name: the same answer may arrive with "soap:", "SOAP-ENV:", "s:" or a default
// namespace, and the readers must not care which prefix the sender chose.
#include <QByteArray>
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

namespace zorva::xml {

class XmlError : public std::runtime_error {
public:
    explicit XmlError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

using Document = std::unique_ptr<pugi::xml_document>;

// The text of XML bytes, decoded by their byte-order mark, else by the encoding their declaration
// names, else as UTF-8. Accepted: UTF-8, UTF-16 and UTF-32 (either byte order), ISO-8859-1 and
// US-ASCII. Throws XmlError, naming the line, for a byte that is not valid in that encoding, and
// for an encoding of another name.
QString decode(const QByteArray& bytes);

// Parses bytes decoded as decode() does. Throws XmlError for bytes not valid in their encoding,
// malformed text or a DOCTYPE; the message says the line ("linha 3: ...").
Document parse(const QByteArray& bytes);
Document parse(const QString& text);
Document loadFile(const QString& path);

QString toQString(const pugi::char_t* text);
std::string toStd(const QString& text);

// Name parts of an element or attribute: "ns1:Body" has prefix "ns1" and local name "Body".
QString localName(const pugi::xml_node& node);
QString localName(const pugi::xml_attribute& attribute);
QString prefix(const pugi::xml_node& node);

// The namespace a prefix is bound to in the scope of node ("" for the default namespace); empty
// when unbound.
QString lookupNamespace(const pugi::xml_node& node, const QString& prefix);
// The namespace of an element, resolved through the declarations in scope.
QString namespaceUri(const pugi::xml_node& node);

// Child elements by local name, whatever their prefix. An empty local name matches any element.
pugi::xml_node child(const pugi::xml_node& parent, const QString& localName = {});
std::vector<pugi::xml_node> children(const pugi::xml_node& parent, const QString& localName = {});
// First element below node (depth first, document order) with the local name.
pugi::xml_node descendant(const pugi::xml_node& node, const QString& localName);

// All character data directly inside the element (text and CDATA sections, in order).
QString text(const pugi::xml_node& element);
// Text of the first child element with that local name; empty when there is none.
QString childText(const pugi::xml_node& parent, const QString& localName);

// Attribute by local name, whatever its prefix; with a namespace, only one bound to it.
pugi::xml_attribute attribute(const pugi::xml_node& element, const QString& localName,
                              const QString& namespaceUri = {});

// Serialises a document or subtree as UTF-8; without indentation the text is written as it stands.
QByteArray toUtf8(const pugi::xml_node& node, bool indent = false);
QString toString(const pugi::xml_node& node, bool indent = false);

} // namespace zorva::xml
