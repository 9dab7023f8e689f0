#pragma once
// Small file helpers of the tests: a writer that fails must leave the folder as it found it.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zorva::office::testing {

inline void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files);
}

} // namespace zorva::office::testing
