// zorva-fake-registro-boleto: the fake boleto-registration service as a program of its own, for
// the demo (scripts/run starts it). A stand-in that registers every boleto it is sent and serves
// a one-page PDF per print lot; it is not the real service.
//
//     zorva-fake-registro-boleto --port 8184
#include "fakes/FakeRegistroBoleto.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>

int main(int argc, char** argv)
{
    int port = 8184;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--port") == 0)
            port = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: %s --port N\n", argv[0]);
            return 2;
        }
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // the server's threads inherit the mask
    try {
        zorva::fakes::FakeRegistroBoleto servico(zorva::fakes::FakeServer::Protocol::Http, port);
        std::printf("fake boleto-registration service (stand-in, not the real service) on %s\n",
                    servico.url(zorva::fakes::FakeRegistroBoleto::PathConsulta).toUtf8().constData());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorva-fake-registro-boleto: %s\n", e.what());
        return 1;
    }
    return 0;
}
