#include "Port.h"

namespace zorva::soap {

Port::Port(const QString& interfaceName, const QString& url, net::HttpClient* client)
    : interfaceName_(interfaceName),
      url_(url),
      ownClient_(client ? nullptr : std::make_unique<net::HttpClient>()),
      client_(client ? client : ownClient_.get())
{
}

Port::~Port() = default;

void Port::checkAnswer(const net::HttpResponse&) const {}

AnswerEnvelope Port::invoke(const QString& operation, std::initializer_list<Param> params)
{
    const InterfaceInfo iface = InvRegistry().interfaceInfo(interfaceName_);
    const RequestEnvelope request(iface, operation, params);
    net::HttpRequest http;
    http.method = net::HttpMethod::Post;
    http.url = url_;
    http.setBody(request.bytes(), request.contentType());
    http.setHeader("SOAPAction", '"' + request.soapAction().toUtf8() + '"');
    const net::HttpResponse response = client_->send(http);
    checkAnswer(response);
    return AnswerEnvelope(response.body, response.status, iface, operation);
}

} // namespace zorva::soap
