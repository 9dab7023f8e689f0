// zorva-fake-manager: the fake electronic-document manager server as a program of its own, for
// the demo (scripts/run starts it). A stand-in that authorises every CT-e it is sent; it is not
// the real server.
//
//     zorva-fake-manager --port 8181 [--delimiter "|"]
#include "fakes/FakeManager.h"

#include <QGuiApplication>

#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    int port = 8181;
    QString delimiter = QStringLiteral("|");
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--port") == 0)
            port = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--delimiter") == 0)
            delimiter = QString::fromUtf8(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: %s --port N [--delimiter D]\n", argv[0]);
            return 2;
        }
    }
    // The printed documents are drawn with Qt's painter, which needs a GUI application (no window).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // the server's threads inherit the mask
    try {
        zorva::fakes::FakeManager manager(zorva::fakes::FakeServer::Protocol::Http, port);
        manager.setDelimiter(delimiter);
        manager.setServePdfs(true);
        std::printf("fake manager (stand-in, not the real server) on %s\n", manager.baseUrl().toUtf8().constData());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorva-fake-manager: %s\n", e.what());
        return 1;
    }
    return 0;
}
