#pragma once
// The state shared while one envelope is written or read: which of the two envelope styles is in
// use, the namespace prefixes declared so far, and the multi-reference values of an answer.
#include <QHash>
#include <QString>
#include <pugixml.hpp>

namespace zorva::soap {

// RPC style with SOAP encoding (parts unqualified, each with xsi:type), or document style with
// literal use (every element qualified with its type's namespace, no type attributes).
enum class Style { Rpc, Document };

namespace ns {
inline const QString Envelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString Encoding = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString Xsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString Xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
// Schema-instance namespace of older SOAP 1.1 peers (they write xsi:null).
inline const QString Xsi1999 = QStringLiteral("http://www.w3.org/1999/XMLSchema-instance");
} // namespace ns

// An XML type: its namespace and name.
struct XmlTypeName {
    QString ns;
    QString name;

    static XmlTypeName xsd(const QString& name) { return {ns::Xsd, name}; }
    bool operator==(const XmlTypeName& other) const = default;
};

class WriteContext {
public:
    // The envelope element receives the declaration of every namespace the content uses.
    WriteContext(Style style, pugi::xml_node envelope);

    Style style() const { return style_; }
    bool encoded() const { return style_ == Style::Rpc; }

    // A child element: qualified with ns in document style, unqualified in RPC style.
    pugi::xml_node addElement(pugi::xml_node parent, const QString& ns, const QString& name);
    // A child element qualified with ns whatever the style (the operation element).
    pugi::xml_node addQualified(pugi::xml_node parent, const QString& ns, const QString& name);
    void setNil(pugi::xml_node element);
    // xsi:type, replacing one already set. RPC style states the type of every value; document style
    // only that of anyType values.
    void setXsiType(pugi::xml_node element, const XmlTypeName& type);
    // SOAP-encoded array: xsi:type and arrayType "prefix:item[count]".
    void declareArray(pugi::xml_node element, const XmlTypeName& itemType, size_t count);
    void setText(pugi::xml_node element, const QString& text);

    // "prefix:name" for a namespace, declaring the prefix on the envelope when first used.
    QString qualifiedName(const QString& ns, const QString& name);

private:
    QString prefixFor(const QString& ns);
    void declare(const QString& ns, const QString& prefix);

    Style style_;
    pugi::xml_node envelope_;
    QHash<QString, QString> prefixes_;
    int contentNamespaces_ = 0;
};

class ReadContext {
public:
    // Indexes the elements that carry an id, which href="#id" references point to.
    explicit ReadContext(pugi::xml_node envelope);

    // The element itself, or the one its href points to.
    pugi::xml_node resolve(pugi::xml_node element) const;
    // xsi:nil (or the older xsi:null) set to true.
    bool isNil(pugi::xml_node element) const;
    // Local name of the element's xsi:type; empty when it has none.
    QString xsiTypeName(pugi::xml_node element) const;
    QString text(pugi::xml_node element) const;

private:
    QHash<QString, pugi::xml_node> byId_;
};

} // namespace zorva::soap
