#pragma once
// A port: a registered interface bound to an endpoint address, through which operations are called.
// Contract code derives one class per port type and gives each operation a typed method:
//
//     class ATMWebSvrPortType : public soap::Port {
//     public:
//         using Port::Port;
//         QString averbaCTe20(const QString& usuario, const QString& senha, const QString& codatm,
//                             const QString& xmlCTe)
//         {
//             return call<QString>("averbaCTe20",
//                                  {{"usuario", usuario}, {"senha", senha}, {"codatm", codatm}, {"xmlCTe", xmlCTe}});
//         }
//     };
//
// A call posts the request envelope with its SOAPAction and reads the answer: the result as the
// method's type, a fault as SoapFault, any other unreadable answer as SoapError, and a failed
// exchange as net::HttpError.
#include "Envelope.h"

#include "platform/net/HttpClient.h"

#include <memory>

namespace zorva::soap {

class Port {
public:
    // Without a client the port makes its own, released with the port.
    Port(const QString& interfaceName, const QString& url, net::HttpClient* client = nullptr);
    virtual ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    const QString& interfaceName() const { return interfaceName_; }
    const QString& url() const { return url_; }
    void setUrl(const QString& url) { url_ = url; }
    net::HttpClient& httpClient() { return *client_; }

    template<class R = void>
    R call(const QString& operation, std::initializer_list<Param> params = {})
    {
        AnswerEnvelope answer = invoke(operation, params);
        if constexpr (!std::is_void_v<R>)
            return answer.read<R>();
    }

protected:
    // Looks at an answer before it is read; throws SoapError to refuse it. Accepts every answer.
    virtual void checkAnswer(const net::HttpResponse& response) const;

private:
    AnswerEnvelope invoke(const QString& operation, std::initializer_list<Param> params);

    QString interfaceName_;
    QString url_;
    std::unique_ptr<net::HttpClient> ownClient_;
    net::HttpClient* client_;
};

} // namespace zorva::soap
