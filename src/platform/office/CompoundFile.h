#pragma once
// The container of the legacy Office binary formats (a small FAT file system in one file), written
// with a single stream under the root: all a workbook needs.
#include <QByteArray>
#include <QString>

namespace zorva::office {

// A stream shorter than 4096 bytes is padded with zeros to that size so that it lives in ordinary
// sectors, never in the mini stream; the formats stored this way ignore what follows their end.
QByteArray compoundFile(const QString& streamName, QByteArray stream);

} // namespace zorva::office
