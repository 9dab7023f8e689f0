// zorva-fake-monitoramento: the fake trip-monitoring service as a program of its own, for
// the demo (scripts/run starts it). A stand-in that accepts every trip and cancellation it is sent;
// it is not the real service.
//
//     zorva-fake-monitoramento --port 8183
#include "fakes/FakeMonitoramento.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>

int main(int argc, char** argv)
{
    int port = 8183;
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
        zorva::fakes::FakeMonitoramento servico(zorva::fakes::FakeServer::Protocol::Http, port);
        std::printf("fake trip-monitoring service (stand-in, not the real service) on %s\n",
                    servico.url(zorva::fakes::FakeMonitoramento::Path).toUtf8().constData());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorva-fake-monitoramento: %s\n", e.what());
        return 1;
    }
    return 0;
}
