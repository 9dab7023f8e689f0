#pragma once
// What the demo programs of the fakes share: "--port N", a line saying what runs where, a line per
// request received (method, target and the status answered: the demo's request log), and a run
// until SIGINT or SIGTERM.
#include "fakes/FakeServer.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <pthread.h>

namespace zorva::fakes {

// start builds the fake on the port and says what it is; the program runs until it is stopped.
inline int ExecutaFake(int argc, char** argv, int porta, const char* nome,
                       const std::function<std::unique_ptr<FakeServer>(int porta)>& start)
{
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 < argc && std::strcmp(argv[i], "--port") == 0) {
            porta = std::atoi(argv[i + 1]);
        } else {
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
        const std::unique_ptr<FakeServer> fake = start(porta);
        fake->onRequest([nome](const FakeRequest& pedido, int status) {
            std::printf("%s: %s %s -> %d\n", nome, pedido.method.constData(), pedido.target.constData(), status);
            std::fflush(stdout);
        });
        std::printf("%s (stand-in, not the real service) on %s\n", nome, fake->baseUrl().toUtf8().constData());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

} // namespace zorva::fakes
