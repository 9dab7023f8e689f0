// zorva-fake-registro-boleto: the fake boleto-registration service as a program of its own, for
// the demo (scripts/run starts it). A stand-in that registers every boleto it is sent and serves
// a one-page PDF per print lot; it is not the real service.
//
//     zorva-fake-registro-boleto --port 8184
#include "ProgramaFake.h"

#include "fakes/FakeRegistroBoleto.h"

int main(int argc, char** argv)
{
    return zorva::fakes::ExecutaFake(argc, argv, 8184, "fake boleto-registration service", [](int porta) {
        return std::make_unique<zorva::fakes::FakeRegistroBoleto>(zorva::fakes::FakeServer::Protocol::Http, porta);
    });
}
