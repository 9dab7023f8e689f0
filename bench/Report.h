#pragma once
// The table a benchmark program prints at its end: one line per measure with its figure and its
// goal, under a line naming the machine and its load while it ran. Each figure also goes to
// standard error as it is measured.
#include <QFile>
#include <QString>
#include <QSysInfo>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace zorva::bench {

struct Line {
    QString what;
    QString figure;
    QString goal;
};

inline std::vector<Line>& lines()
{
    static std::vector<Line> all;
    return all;
}

inline void report(const QString& what, const QString& figure, const QString& goal = {})
{
    lines().push_back({what, figure, goal});
    std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(figure));
}

// The load averages over 1, 5 and 15 minutes.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

inline void printTable(const char* figureHead = "figure")
{
    std::printf("\nMachine: %s, %d logical processors, %s; Qt %s, SQLite %s; load average at the end %s\n\n",
                qPrintable(QSysInfo::prettyProductName()), QThread::idealThreadCount(),
                qPrintable(QSysInfo::currentCpuArchitecture()), qVersion(), sqlite3_libversion(), qPrintable(loadAverage()));
    std::printf("| measure | %s | goal |\n|---|---|---|\n", figureHead);
    for (const Line& l : lines())
        std::printf("| %s | %s | %s |\n", qPrintable(l.what), qPrintable(l.figure), qPrintable(l.goal));
}

} // namespace zorva::bench
