// zorva-fake-webhook: the fake webhook receiver as a program of its own, for the demo
// (scripts/run starts it). A stand-in that receives every reclassification it is sent and prints
// each request; it is not the real receiver.
//
//     zorva-fake-webhook --port 8185
#include "ProgramaFake.h"

#include "fakes/FakeWebhook.h"

int main(int argc, char** argv)
{
    return zorva::fakes::ExecutaFake(argc, argv, 8185, "fake webhook receiver", [](int porta) {
        auto webhook = std::make_unique<zorva::fakes::FakeWebhook>(zorva::fakes::FakeServer::Protocol::Http, porta);
        // The demo's API "TramondeWebhooks" at /api, its resource "Reclassificacao" at reclassificacao.
        webhook->recebeTudo("/api/reclassificacao");
        return webhook;
    });
}
