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
    void responde(const QByteArray& path, int status, const QByteArray& corpo);
};

} // namespace zorva::fakes
