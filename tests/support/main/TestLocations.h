#pragma once
// The folders and files of the source tree and of the build that tests read (golden files, input
// files, helper programs, the schema image), found when the test runs instead of compiled into
// it: a clone of the project in another folder then compiles the very same units, which the
// compiler cache serves.
//
// The build writes zorva-test-locations.txt at its root, one NAME=path a line; a program finds it
// in its own folder or the nearest folder above. An environment variable of the same name wins.
//
//     QFile golden(zorva::test::location("EDOC_GOLDEN_DIR") + "/nfe/" + name);
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace zorva::test {

namespace detail {

inline QHash<QString, QString> readLocations()
{
    QHash<QString, QString> found;
    QDir dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
    do {
        QFile file(dir.filePath(QStringLiteral("zorva-test-locations.txt")));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                const qsizetype equals = line.indexOf('=');
                if (equals > 0)
                    found.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
            }
            break;
        }
    } while (dir.cdUp());
    return found;
}

} // namespace detail

// The path named `name`; a name nobody knows stops the program, saying which.
inline QString location(const char* name)
{
    const QByteArray fromEnvironment = qgetenv(name);
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    static const QHash<QString, QString> locations = detail::readLocations();
    const auto it = locations.constFind(QString::fromLatin1(name));
    if (it == locations.cend()) {
        std::fprintf(stderr, "test: no location %s (zorva-test-locations.txt of the build, or the environment)\n", name);
        std::abort();
    }
    return *it;
}

} // namespace zorva::test
