// zorva-fake-seguradora: the fake cargo-insurance endorsement service as a program of its own, for
// the demo (scripts/run starts it). A stand-in that endorses every CT-e it is sent; it is not the
// insurer's real service.
//
//     zorva-fake-seguradora --port 8182
#include "fakes/FakeSeguradora.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>

int main(int argc, char** argv)
{
    int port = 8182;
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
        zorva::fakes::FakeSeguradora seguradora(zorva::fakes::FakeServer::Protocol::Http, port);
        std::printf("fake insurer (stand-in, not the real service) on %s\n",
                    seguradora.url(zorva::fakes::FakeSeguradora::Path).toUtf8().constData());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorva-fake-seguradora: %s\n", e.what());
        return 1;
    }
    return 0;
}
