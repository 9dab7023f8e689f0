// zorva-fake-seguradora: the fake cargo-insurance endorsement service as a program of its own, for
// the demo (scripts/run starts it). A stand-in that endorses every CT-e it is sent; it is not the
// insurer's real service.
//
//     zorva-fake-seguradora --port 8182
#include "ProgramaFake.h"

#include "fakes/FakeSeguradora.h"

int main(int argc, char** argv)
{
    return zorva::fakes::ExecutaFake(argc, argv, 8182, "fake endorsement service", [](int porta) {
        return std::make_unique<zorva::fakes::FakeSeguradora>(zorva::fakes::FakeServer::Protocol::Http, porta);
    });
}
