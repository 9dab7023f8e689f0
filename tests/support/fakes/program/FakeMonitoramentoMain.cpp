// zorva-fake-monitoramento: the fake trip-monitoring service as a program of its own, for
// the demo (scripts/run starts it). A stand-in that accepts every trip and cancellation it is sent;
// it is not the real service.
//
//     zorva-fake-monitoramento --port 8183
#include "ProgramaFake.h"

#include "fakes/FakeMonitoramento.h"

int main(int argc, char** argv)
{
    return zorva::fakes::ExecutaFake(argc, argv, 8183, "fake trip-monitoring service", [](int porta) {
        return std::make_unique<zorva::fakes::FakeMonitoramento>(zorva::fakes::FakeServer::Protocol::Http, porta);
    });
}
