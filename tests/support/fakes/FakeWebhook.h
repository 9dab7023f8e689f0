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
    // The next requests to path get this status and body (application/json).
    void responde(const QByteArray& path, int status, const QByteArray& corpo);
};

} // namespace zorva::fakes
