// Entry point of every test executable: an offscreen Qt application, then GoogleTest.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test process gets a temporary folder of its own, so tests running side by side never
    // replace or remove each other's files (a document downloaded under its key, say).
    QTemporaryDir own(QDir::tempPath() + QStringLiteral("/zorva-test-XXXXXX"));
    if (own.isValid())
        qputenv("TMPDIR", QFile::encodeName(own.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
