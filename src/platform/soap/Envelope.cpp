#include "Envelope.h"

namespace zorva::soap {

namespace {

bool isLatin1(const QString& encoding)
{
    static const QStringList names = {"iso-8859-1", "iso8859-1", "latin1", "latin-1"};
    return names.contains(encoding.toLower());
}

QByteArray toLatin1WithReferences(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xff)
            out.append(char(c));
        else
            out.append("&#" + QByteArray::number(uint(c)) + ';');
    }
    return out;
}

QString excerpt(const QByteArray& body)
{
    return QString::fromUtf8(body.left(300)).simplified();
}

xml::Document parseAnswer(const QByteArray& body, int httpStatus)
{
    try {
        return xml::parse(body);
    } catch (const xml::XmlError& e) {
        if (httpStatus < 200 || httpStatus > 299)
            throw SoapError(QStringLiteral("The service answered HTTP %1: %2").arg(httpStatus).arg(excerpt(body)));
        throw SoapError(QStringLiteral("The service's answer is not XML: %1").arg(e.message()));
    }
}

QString innerXml(const pugi::xml_node& element)
{
    QString all;
    for (const pugi::xml_node& child : element.children())
        all += xml::toString(child);
    return all;
}

SoapFault faultOf(const pugi::xml_node& fault)
{
    return SoapFault(xml::childText(fault, QStringLiteral("faultcode")).trimmed(),
                     xml::childText(fault, QStringLiteral("faultstring")).trimmed(),
                     xml::childText(fault, QStringLiteral("faultactor")).trimmed(),
                     innerXml(xml::child(fault, QStringLiteral("detail"))));
}

} // namespace

RequestEnvelope::RequestEnvelope(const InterfaceInfo& iface, const QString& operation,
                                 std::initializer_list<Param> params)
    : encoding_(iface.encoding.isEmpty() ? QStringLiteral("utf-8") : iface.encoding),
      soapAction_(iface.soapAction(operation))
{
    pugi::xml_node declaration = document_.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value(encoding_.toStdString().c_str());
    pugi::xml_node envelope = document_.append_child("SOAP-ENV:Envelope");
    WriteContext context(iface.style, envelope);
    pugi::xml_node body = envelope.append_child("SOAP-ENV:Body");
    pugi::xml_node call = context.addQualified(body, iface.ns, iface.wireName(operation));
    if (context.encoded())
        call.append_attribute("SOAP-ENV:encodingStyle").set_value(ns::Encoding.toStdString().c_str());
    for (const Param& p : params) {
        const ParamOptions registered = iface.paramOptions(operation, p.name());
        // RPC peers expect an absent object as xsi:nil, whatever the registration says.
        const int flags = context.encoded() ? registered.flags | Occurs::Nillable : registered.flags;
        const QString name = registered.externalName.isEmpty() ? p.name() : registered.externalName;
        p.write(context, call, iface.ns, name, {flags, registered.itemName, registered.ns});
    }
}

QByteArray RequestEnvelope::bytes() const
{
    const QByteArray utf8 = xml::toUtf8(document_);
    return isLatin1(encoding_) ? toLatin1WithReferences(QString::fromUtf8(utf8)) : utf8;
}

QByteArray RequestEnvelope::contentType() const
{
    return "text/xml; charset=" + encoding_.toLatin1();
}

AnswerEnvelope::AnswerEnvelope(const QByteArray& body, int httpStatus, const InterfaceInfo& iface,
                               const QString& operation)
    : document_(parseAnswer(body, httpStatus)), context_(document_->document_element())
{
    const pugi::xml_node envelope = document_->document_element();
    const pugi::xml_node soapBody = xml::child(envelope, QStringLiteral("Body"));
    if (xml::localName(envelope) != QLatin1String("Envelope") || !soapBody)
        throw SoapError(QStringLiteral("The service's answer is not a SOAP envelope: %1").arg(excerpt(body)));
    const pugi::xml_node response = xml::child(soapBody);
    if (response && xml::localName(response) == QLatin1String("Fault"))
        throw faultOf(response);
    if (httpStatus < 200 || httpStatus > 299)
        throw SoapError(QStringLiteral("The service answered HTTP %1 without a SOAP fault").arg(httpStatus));
    result_ = xml::child(response, iface.returnName(operation));
    // RPC results are positional: whatever the peer named its return part, it is the first one.
    if (!result_ && iface.style == Style::Rpc)
        result_ = xml::child(response);
}

} // namespace zorva::soap
