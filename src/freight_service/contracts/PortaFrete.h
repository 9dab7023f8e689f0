#pragma once
// What the four ports of the freight service share: document-style calls on the platform's SOAP
// runtime, a warning when the endpoint is not encrypted, and answers refused before they are read
// when they are too large or not valid UTF-8. Nothing here writes a message body, or any value it
// carries (certificate passwords among them), to a log.
#include "platform/soap/Port.h"

namespace zorva::frete {

class PortaFrete : public soap::Port {
public:
    // Answers larger than this are refused unread.
    static constexpr qsizetype TamanhoMaximoResposta = 64 * 1024 * 1024;

    PortaFrete(const QString& porta, const QString& url, net::HttpClient* client = nullptr);

    // Throws SoapError for an answer body that is too large or not valid UTF-8.
    static void verificaResposta(const QByteArray& corpo);

protected:
    void checkAnswer(const net::HttpResponse& response) const override;
};

} // namespace zorva::frete
