#pragma once
// The webhook receiver of the JSON integrations (HTTPS with a certificate made for the run): a
// resource path answers with a status and a JSON body from a script, and every request is kept
// (method, path, headers, body) for the test to read.
//
//     fakes::FakeWebhook webhook;
//     qputenv("ZORVA_INTEGRACAO_CA", webhook.caFile().toUtf8());
//     webhook.responde("/webhook/reclassificacao", 200, R"({"status":"OK","mensagem":"Recebido"})");
#include "fakes/FakeServer.h"

namespace zorva::fakes {

class FakeWebhook : public FakeServer {
public:
    explicit FakeWebhook(int port = 0);
    // On a given protocol and port (the demo program: plain http on 127.0.0.1).
    FakeWebhook(Protocol protocol, int port);
    // The next requests to path get this status and body (application/json).
    void responde(const QByteArray& path, int status, const QByteArray& corpo);
    // Every request to path is received: {"status":"OK","message":"Recebido"} (the demo).
    void recebeTudo(const QByteArray& path);
};

} // namespace zorva::fakes
