#pragma once
// The zip container of office documents (.docx, .odt): every member read into memory, and a
// whole archive written back. Members are stored or deflated; encrypted, spanned and zip64
// archives are refused. Reading is meant for files that come from outside: every size and
// offset is checked against the data, and what a member inflates to is bounded.
#include <QByteArray>
#include <QString>
#include <vector>

namespace zorva::office {

struct ZipMember {
    QString name;
    QByteArray data;
    // Written without compression (an OpenDocument's "mimetype" must be).
    bool stored = false;
};

// The members in the order of the archive's central directory. Throws OfficeError naming
// `fileName` when the bytes are not a zip archive this reader takes (a name or a member's data
// given twice included).
std::vector<ZipMember> readZip(const QByteArray& bytes, const QString& fileName = {});
// The archive of the members, in their order.
QByteArray writeZip(const std::vector<ZipMember>& members);

// Largest size a single member may inflate to, and all members together: a model of a few
// kilobytes that inflates to hundreds of megabytes is refused, naming the file, before it is
// inflated.
inline constexpr qint64 kMaxZipMemberSize = 16LL * 1024 * 1024;
inline constexpr qint64 kMaxZipTotalSize = 64LL * 1024 * 1024;

} // namespace zorva::office
