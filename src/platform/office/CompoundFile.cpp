#include "CompoundFile.h"

#include "ByteWriter.h"

namespace zorva::office {

namespace {

constexpr int sectorSize = 512;
constexpr int idsPerSector = sectorSize / 4;
constexpr int headerFatSlots = 109;
constexpr int fatSlotsPerDifat = idsPerSector - 1; // the last slot links to the next DIFAT sector
constexpr qsizetype miniStreamCutoff = 4096;

constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;

// Sector plan: the stream's sectors, one directory sector, the FAT, then the DIFAT (only needed
// when the FAT outgrows the 109 slots of the header).
struct Plan {
    quint32 data = 0;
    quint32 fat = 1;
    quint32 difat = 0;

    explicit Plan(qsizetype streamSize)
        : data(quint32((streamSize + sectorSize - 1) / sectorSize))
    {
        while (quint64(fat) * idsPerSector < quint64(data) + 1 + fat + difat) {
            ++fat;
            difat = fat > headerFatSlots ? (fat - headerFatSlots + fatSlotsPerDifat - 1) / fatSlotsPerDifat : 0;
        }
    }
    quint32 directory() const { return data; }
    quint32 firstFat() const { return data + 1; }
    quint32 firstDifat() const { return data + 1 + fat; }
};

void header(ByteWriter& out, const Plan& plan)
{
    out.bytes(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    out.zeros(16);              // class id
    out.u16(0x003E);            // minor version
    out.u16(0x0003);            // major version: 512-byte sectors
    out.u16(0xFFFE);            // little-endian
    out.u16(9);                 // sector size 2^9
    out.u16(6);                 // mini sector size 2^6
    out.zeros(6);
    out.u32(0);                 // directory sector count (always 0 in version 3)
    out.u32(plan.fat);
    out.u32(plan.directory());
    out.u32(0);                 // transaction signature
    out.u32(miniStreamCutoff);
    out.u32(endOfChain);        // no mini FAT
    out.u32(0);
    out.u32(plan.difat ? plan.firstDifat() : endOfChain);
    out.u32(plan.difat);
    for (quint32 i = 0; i < headerFatSlots; ++i)
        out.u32(i < plan.fat ? plan.firstFat() + i : freeSector);
}

void directoryEntry(ByteWriter& out, const QString& name, quint8 type, quint32 child, quint32 start, quint64 size)
{
    const qsizetype begin = out.size();
    out.utf16(name);
    out.zeros(64 - (out.size() - begin));
    out.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    out.u8(type);
    out.u8(1);                  // black: a one-entry tree needs no balancing
    out.u32(noStream);          // left sibling
    out.u32(noStream);          // right sibling
    out.u32(child);
    out.zeros(16 + 4 + 8 + 8);  // class id, state bits, creation and modification times
    out.u32(start);
    out.u64(size);
}

void directory(ByteWriter& out, const QString& streamName, quint64 streamSize)
{
    directoryEntry(out, QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    directoryEntry(out, streamName, 2, noStream, 0, streamSize);
    directoryEntry(out, {}, 0, noStream, 0, 0);
    directoryEntry(out, {}, 0, noStream, 0, 0);
}

void fat(ByteWriter& out, const Plan& plan)
{
    for (quint32 i = 0; i + 1 < plan.data; ++i)
        out.u32(i + 1);
    out.u32(endOfChain);        // last stream sector
    out.u32(endOfChain);        // directory
    for (quint32 i = 0; i < plan.fat; ++i)
        out.u32(fatSector);
    for (quint32 i = 0; i < plan.difat; ++i)
        out.u32(difatSector);
    for (quint64 used = quint64(plan.data) + 1 + plan.fat + plan.difat; used < quint64(plan.fat) * idsPerSector; ++used)
        out.u32(freeSector);
}

void difat(ByteWriter& out, const Plan& plan)
{
    quint32 next = headerFatSlots;
    for (quint32 d = 0; d < plan.difat; ++d) {
        for (int slot = 0; slot < fatSlotsPerDifat; ++slot, ++next)
            out.u32(next < plan.fat ? plan.firstFat() + next : freeSector);
        out.u32(d + 1 < plan.difat ? plan.firstDifat() + d + 1 : endOfChain);
    }
}

} // namespace

QByteArray compoundFile(const QString& streamName, QByteArray stream)
{
    if (stream.size() < miniStreamCutoff)
        stream.append(miniStreamCutoff - stream.size(), '\0');
    const Plan plan(stream.size());
    ByteWriter out;
    header(out, plan);
    out.bytes(stream);
    out.zeros(qsizetype(plan.data) * sectorSize - stream.size());
    directory(out, streamName, quint64(stream.size()));
    fat(out, plan);
    difat(out, plan);
    return out.take();
}

} // namespace zorva::office
