#include "ZipArchive.h"

#include "ByteWriter.h"
#include "OfficeError.h"

#include <set>
#include <zlib.h>

namespace zorva::office {

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr int kEndRecordSize = 22;
constexpr int kMaxComment = 0xFFFF;

class Reader {
public:
    Reader(const QByteArray& bytes, const QString& fileName) : bytes_(bytes), fileName_(fileName) {}

    [[noreturn]] void fail(const QString& why) const
    {
        const QString nome = fileName_.isEmpty() ? QStringLiteral("O arquivo") : QStringLiteral("O arquivo %1").arg(fileName_);
        throw OfficeError(QStringLiteral("%1 não é um documento válido (%2).").arg(nome, why));
    }

    void need(qint64 offset, qint64 length) const
    {
        if (offset < 0 || length < 0 || offset > bytes_.size() || length > bytes_.size() - offset)
            fail(QStringLiteral("arquivo zip truncado"));
    }
    quint16 u16(qint64 at) const
    {
        need(at, 2);
        const auto* p = reinterpret_cast<const uchar*>(bytes_.constData() + at);
        return quint16(p[0] | (p[1] << 8));
    }
    quint32 u32(qint64 at) const
    {
        need(at, 4);
        const auto* p = reinterpret_cast<const uchar*>(bytes_.constData() + at);
        return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    }
    QByteArray slice(qint64 at, qint64 length) const
    {
        need(at, length);
        return bytes_.mid(at, length);
    }
    qint64 size() const { return bytes_.size(); }

private:
    const QByteArray& bytes_;
    const QString& fileName_;
};

qint64 findEndRecord(const Reader& in)
{
    const qint64 lowest = std::max<qint64>(0, in.size() - kEndRecordSize - kMaxComment);
    for (qint64 at = in.size() - kEndRecordSize; at >= lowest; --at)
        if (in.u32(at) == kEndOfDirectory)
            return at;
    in.fail(QStringLiteral("não é um arquivo zip"));
}

QByteArray inflateRaw(const Reader& in, const QByteArray& packed, qint64 expected)
{
    if (expected > kMaxZipMemberSize)
        in.fail(QStringLiteral("conteúdo grande demais"));
    QByteArray out;
    out.resize(expected);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        in.fail(QStringLiteral("falha ao descompactar"));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    const qint64 produced = qint64(z.total_out);
    inflateEnd(&z);
    if (result != Z_STREAM_END || produced != expected)
        in.fail(QStringLiteral("conteúdo compactado corrompido"));
    return out;
}

} // namespace

std::vector<ZipMember> readZip(const QByteArray& bytes, const QString& fileName)
{
    const Reader in(bytes, fileName);
    const qint64 end = findEndRecord(in);
    const int count = in.u16(end + 10);
    const qint64 directorySize = in.u32(end + 12);
    qint64 at = in.u32(end + 16);
    in.need(at, directorySize);
    std::vector<ZipMember> members;
    std::set<qint64> offsets;
    std::set<QString> names;
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        if (in.u32(at) != kCentralHeader)
            in.fail(QStringLiteral("diretório do zip corrompido"));
        const quint16 flags = in.u16(at + 8);
        const quint16 method = in.u16(at + 10);
        const quint32 crc = in.u32(at + 16);
        const qint64 packedSize = in.u32(at + 20);
        const qint64 size = in.u32(at + 24);
        const int nameLength = in.u16(at + 28);
        const int extraLength = in.u16(at + 30);
        const int commentLength = in.u16(at + 32);
        const qint64 local = in.u32(at + 42);
        ZipMember member;
        member.name = QString::fromUtf8(in.slice(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;
        if (flags & 0x1)
            in.fail(QStringLiteral("arquivo zip protegido por senha"));
        if (packedSize == 0xFFFFFFFF || size == 0xFFFFFFFF || local == 0xFFFFFFFF)
            in.fail(QStringLiteral("arquivo zip64 não suportado"));
        if (in.u32(local) != kLocalHeader)
            in.fail(QStringLiteral("membro do zip corrompido"));
        const qint64 dataAt = local + 30 + in.u16(local + 26) + in.u16(local + 28);
        // One member's data named twice would be inflated twice, for nothing.
        if (!offsets.insert(local).second || !names.insert(member.name).second)
            in.fail(QStringLiteral("membro repetido"));
        const QByteArray packed = in.slice(dataAt, packedSize);
        total += size;
        if (size > kMaxZipMemberSize || total > kMaxZipTotalSize)
            in.fail(QStringLiteral("conteúdo grande demais"));
        if (method == 0) {
            if (packedSize != size)
                in.fail(QStringLiteral("membro do zip corrompido"));
            member.data = packed;
            member.stored = true;
        } else if (method == 8) {
            member.data = inflateRaw(in, packed, size);
        } else {
            in.fail(QStringLiteral("método de compactação não suportado"));
        }
        if (crc32(0, reinterpret_cast<const Bytef*>(member.data.constData()), uInt(member.data.size())) != crc)
            in.fail(QStringLiteral("conteúdo do zip corrompido"));
        members.push_back(std::move(member));
    }
    return members;
}

namespace {

QByteArray deflateRaw(const QByteArray& data)
{
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    out.resize(int(deflateBound(&z, uLong(data.size()))));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

QByteArray writeZip(const std::vector<ZipMember>& members)
{
    // 1980-01-01 00:00 in DOS form: the files carry no meaningful time of their own.
    constexpr quint16 kDosDate = (1 << 5) | 1;
    constexpr quint16 kUtf8Names = 0x0800;
    ByteWriter out;
    ByteWriter directory;
    for (const ZipMember& member : members) {
        const QByteArray name = member.name.toUtf8();
        const QByteArray packed = member.stored ? member.data : deflateRaw(member.data);
        const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(member.data.constData()), uInt(member.data.size())));
        const auto offset = quint32(out.size());
        const quint16 method = member.stored ? 0 : 8;
        const auto header = [&](ByteWriter& w) {
            w.u16(kUtf8Names);
            w.u16(method);
            w.u16(0);
            w.u16(kDosDate);
            w.u32(crc);
            w.u32(quint32(packed.size()));
            w.u32(quint32(member.data.size()));
            w.u16(quint16(name.size()));
            w.u16(0);
        };
        out.u32(kLocalHeader);
        out.u16(20);
        header(out);
        out.bytes(name);
        out.bytes(packed);

        directory.u32(kCentralHeader);
        directory.u16(20);
        directory.u16(20);
        header(directory);
        directory.u16(0);
        directory.u16(0);
        directory.u16(0);
        directory.u32(0);
        directory.u32(offset);
        directory.bytes(name);
    }
    const auto directoryAt = quint32(out.size());
    const auto directorySize = quint32(directory.size());
    out.bytes(directory.data());
    out.u32(kEndOfDirectory);
    out.u16(0);
    out.u16(0);
    out.u16(quint16(members.size()));
    out.u16(quint16(members.size()));
    out.u32(directorySize);
    out.u32(directoryAt);
    out.u16(0);
    return out.take();
}

} // namespace zorva::office
