// zorva-fake-checkout: the fake card-payment checkout as a program of its own, for the demo
// (scripts/run starts it). A stand-in that gives tokens and answers the demo order's payment as
// paid, its capture and its void, and prints each request; it is not the real provider.
//
//     zorva-fake-checkout --port 8186
#include "ProgramaFake.h"

#include "fakes/FakeCheckout.h"

int main(int argc, char** argv)
{
    return zorva::fakes::ExecutaFake(argc, argv, 8186, "fake card checkout", [](int porta) {
        auto checkout = std::make_unique<zorva::fakes::FakeCheckout>(zorva::fakes::FakeServer::Protocol::Http, porta);
        // The demo's order 41030: order number "demo-order-41030", 1.250,00.
        checkout->atendePedido("/api", "demo-order-41030", 125000);
        return checkout;
    });
}
