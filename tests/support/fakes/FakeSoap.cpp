#include "FakeSoap.h"

#include "platform/xml/Xml.h"

namespace zorva::fakes {

QByteArray soapEnvelope(const QByteArray& bodyContent, const QByteArray& prefix)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<" + prefix + ":Envelope xmlns:" + prefix + "=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
           "<" + prefix + ":Body>" + bodyContent + "</" + prefix + ":Body>"
           "</" + prefix + ":Envelope>";
}

FakeAnswer soapAnswer(const QByteArray& bodyContent)
{
    FakeAnswer answer;
    answer.body = soapEnvelope(bodyContent);
    answer.contentType = "text/xml; charset=utf-8";
    return answer;
}

FakeAnswer soapFault(const QByteArray& faultCode, const QString& faultString)
{
    FakeAnswer answer = soapAnswer("<soap:Fault><faultcode>" + faultCode + "</faultcode><faultstring>"
                                   + faultString.toHtmlEscaped().toUtf8() + "</faultstring></soap:Fault>");
    answer.status = 500;
    return answer;
}

QString soapOperation(const FakeRequest& request)
{
    try {
        const xml::Document doc = xml::parse(request.body);
        return xml::localName(xml::child(xml::child(doc->document_element(), QStringLiteral("Body"))));
    } catch (const xml::XmlError&) {
        return {};
    }
}

QString soapAction(const FakeRequest& request)
{
    QString action = QString::fromUtf8(request.header("SOAPAction"));
    if (action.size() >= 2 && action.startsWith(u'"') && action.endsWith(u'"'))
        action = action.mid(1, action.size() - 2);
    return action;
}

} // namespace zorva::fakes
