// Entry point of every test executable: an offscreen Qt application, then GoogleTest.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    // Each test process gets a temporary folder of its own, so tests running side by side never
    // replace or remove each other's files (a document downloaded under its key, say).
    QTemporaryDir own(QDir::tempPath() + QStringLiteral("/zorva-test-XXXXXX"));
    if (own.isValid())
        qputenv("TMPDIR", QFile::encodeName(own.path()));
    // The offscreen screen is the usual laptop's, 1366 by 768, so that windows are tested on the
    // screen the clerks have.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        QByteArray chosen = "offscreen";
        QFile screens(own.filePath(QStringLiteral("screens.json")));
        if (own.isValid() && screens.open(QIODevice::WriteOnly)) {
            screens.write(R"({"screens": [{"name": "Tela", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                          R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            screens.close();
            chosen += ":configfile=" + QFile::encodeName(screens.fileName());
        }
        qputenv("QT_QPA_PLATFORM", chosen);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
