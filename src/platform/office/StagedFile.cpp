#include "StagedFile.h"

#include "OfficeError.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zorva::office {

namespace {

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Opened with mode 0666 so that the finished file gets the permissions the user's umask gives
// any new file, not the owner-only mode of the usual temporary files.
bool createExclusive(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

QString cannotWriteMessage(const QString& target, const QString& reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(target, reason);
}

StagedFile::StagedFile(const QString& target)
    : target_(target)
{
    for (;;) {
        path_ = QStringLiteral("%1.%2.tmp").arg(target).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        if (createExclusive(path_))
            return;
        if (errno != EEXIST)
            throw OfficeError(cannotWriteMessage(target, systemReason()));
    }
}

StagedFile::~StagedFile()
{
    if (!committed_)
        QFile::remove(path_);
}

void StagedFile::commit()
{
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0)
        throw OfficeError(cannotWriteMessage(target_, systemReason()));
    committed_ = true;
}

} // namespace zorva::office
