#pragma once
// The card-payment provider's checkout API (HTTPS with a certificate made for the run): each path
// answers with a scripted status and JSON body, and every request is kept for the test to read.
//
//     fakes::FakeCheckout checkout;
//     qputenv("ZORVA_INTEGRACAO_CA", checkout.caFile().toUtf8());
//     checkout.responde("/api/public/v2/orders/123", 200, R"({"status":"PAID"})");
#include "fakes/FakeServer.h"

namespace zorva::fakes {

class FakeCheckout : public FakeServer {
public:
    explicit FakeCheckout(int port = 0);
    // On a given protocol and port (the demo program: plain http on 127.0.0.1).
    FakeCheckout(Protocol protocol, int port);
    void responde(const QByteArray& path, int status, const QByteArray& corpo);
    // The provider as the demo sees it, under prefix (the API's address path, "/api"): a token for
    // the API's Basic credentials, and the order number's payment (paid, of the given amount in
    // cents), its capture and its void.
    void atendePedido(const QByteArray& prefixo, const QByteArray& orderNumber, qint64 centavos);
};

} // namespace zorva::fakes
