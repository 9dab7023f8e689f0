#include "DatasetRow.h"

#include "DayNumber.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace zorva::db {

namespace {

// Kinds of packed values.
enum Kind : std::uint8_t {
    Null,        // an invalid variant
    Int64,
    Double,
    Latin1,      // a text whose characters all fit in one byte
    Utf16,
    Bytes,
    LocalDate,   // a local date-time: Julian day and milliseconds of the day
    UtcDate,     // an instant: milliseconds since the epoch
    OffsetDate,  // an instant and its offset from UTC in seconds
    Bool,
    Int32,
    NullOf,      // a null of a type (a null text, an invalid date): the type's id
    Other,       // anything else, streamed
    SmallInt64,  // a 64-bit integer that fits in 32 bits, kept in four bytes
};

bool fitsInt32(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// A block starts with its header: the count of values (four bytes), the width of its offsets
// (one, two or four bytes, as the row's data needs) and whether the block is the row's own.
struct Header {
    std::uint32_t count;
    std::uint8_t width;
    std::uint8_t owned; // the block is the row's own, freed with it
};

constexpr std::size_t kHeader = 6;
constexpr std::size_t kOwnedAt = 5;

Header headerOf(const std::byte* block)
{
    Header header;
    std::memcpy(&header.count, block, sizeof header.count);
    header.width = std::uint8_t(block[4]);
    header.owned = std::uint8_t(block[kOwnedAt]);
    return header;
}

void putHeader(std::byte* block, const Header& header)
{
    std::memcpy(block, &header.count, sizeof header.count);
    block[4] = std::byte(header.width);
    block[kOwnedAt] = std::byte(header.owned);
}

// Offsets run from 0 to the bytes of the row's data.
std::size_t offsetWidth(std::size_t dataBytes)
{
    return dataBytes <= 0xFF ? 1 : dataBytes <= 0xFFFF ? 2 : 4;
}

bool fitsLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

template <class T>
void put(std::byte*& out, const T& value)
{
    std::memcpy(out, &value, sizeof value);
    out += sizeof value;
}

template <class T>
T get(const std::byte* in)
{
    T value;
    std::memcpy(&value, in, sizeof value);
    return value;
}

// What a value packs as, and how many bytes it takes.
struct Plan {
    Kind kind = Null;
    std::size_t size = 0;
};

Plan plan(const QVariant& v, QByteArray& streamed)
{
    if (!v.isValid())
        return {Null, 0};
    if (v.isNull())
        return {NullOf, sizeof(std::int32_t)};
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return fitsInt32(*static_cast<const qint64*>(v.constData())) ? Plan{SmallInt64, sizeof(qint32)}
                                                                     : Plan{Int64, sizeof(qint64)};
    case QMetaType::Double:
        return {Double, sizeof(double)};
    case QMetaType::Int:
        return {Int32, sizeof(qint32)};
    case QMetaType::Bool:
        return {Bool, 1};
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(v.constData());
        return fitsLatin1(text) ? Plan{Latin1, std::size_t(text.size())} : Plan{Utf16, std::size_t(text.size()) * 2};
    }
    case QMetaType::QByteArray:
        return {Bytes, std::size_t(static_cast<const QByteArray*>(v.constData())->size())};
    case QMetaType::QDateTime: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        if (!dt.isValid())
            break;
        if (dt.timeSpec() == Qt::LocalTime)
            return {LocalDate, sizeof(qint64) + sizeof(qint32)};
        if (dt.timeSpec() == Qt::UTC)
            return {UtcDate, sizeof(qint64)};
        if (dt.timeSpec() == Qt::OffsetFromUTC)
            return {OffsetDate, sizeof(qint64) + sizeof(qint32)};
        break;
    }
    default:
        break;
    }
    QDataStream stream(&streamed, QIODevice::WriteOnly);
    stream << v;
    return {Other, std::size_t(streamed.size())};
}

void writeValue(std::byte*& out, const QVariant& v, Kind kind, const QByteArray& streamed)
{
    switch (kind) {
    case Null:
        break;
    case NullOf:
        put(out, qint32(v.typeId()));
        break;
    case Int64:
        put(out, *static_cast<const qint64*>(v.constData()));
        break;
    case SmallInt64:
        put(out, qint32(*static_cast<const qint64*>(v.constData())));
        break;
    case Double:
        put(out, *static_cast<const double*>(v.constData()));
        break;
    case Int32:
        put(out, *static_cast<const qint32*>(v.constData()));
        break;
    case Bool:
        put(out, std::uint8_t(*static_cast<const bool*>(v.constData()) ? 1 : 0));
        break;
    case Latin1: {
        const QString& text = *static_cast<const QString*>(v.constData());
        for (const QChar c : text)
            *out++ = std::byte(c.unicode());
        break;
    }
    case Utf16: {
        const QString& text = *static_cast<const QString*>(v.constData());
        std::memcpy(out, text.utf16(), std::size_t(text.size()) * 2);
        out += text.size() * 2;
        break;
    }
    case Bytes: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
        std::memcpy(out, bytes.constData(), std::size_t(bytes.size()));
        out += bytes.size();
        break;
    }
    case LocalDate: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        put(out, qint64(dt.date().toJulianDay()));
        put(out, qint32(dt.time().msecsSinceStartOfDay()));
        break;
    }
    case UtcDate:
        put(out, static_cast<const QDateTime*>(v.constData())->toMSecsSinceEpoch());
        break;
    case OffsetDate: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        put(out, dt.toMSecsSinceEpoch());
        put(out, qint32(dt.offsetFromUtc()));
        break;
    }
    case Other:
        std::memcpy(out, streamed.constData(), std::size_t(streamed.size()));
        out += streamed.size();
        break;
    }
}

QVariant read(Kind kind, const std::byte* in, std::size_t size)
{
    switch (kind) {
    case Null:
        return {};
    case NullOf:
        return QVariant(QMetaType(get<qint32>(in)));
    case Int64:
        return QVariant(get<qint64>(in));
    case SmallInt64:
        return QVariant(qint64(get<qint32>(in)));
    case Double:
        return QVariant(get<double>(in));
    case Int32:
        return QVariant(get<qint32>(in));
    case Bool:
        return QVariant(get<std::uint8_t>(in) != 0);
    case Latin1:
        return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(in), qsizetype(size)));
    case Utf16: {
        QString text(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(text.data(), in, size);
        return QVariant(text);
    }
    case Bytes:
        return QVariant(QByteArray(reinterpret_cast<const char*>(in), qsizetype(size)));
    case LocalDate:
        return QVariant(QDateTime(QDate::fromJulianDay(get<qint64>(in)),
                                  QTime::fromMSecsSinceStartOfDay(get<qint32>(in + sizeof(qint64)))));
    case UtcDate: {
        // Setting the instant on a copy of a UTC value needs no time-zone work.
        static const QDateTime utc = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        QDateTime dt(utc);
        dt.setMSecsSinceEpoch(get<qint64>(in));
        return QVariant(dt);
    }
    case OffsetDate:
        return QVariant(atInstant(get<qint64>(in), get<qint32>(in + sizeof(qint64))));
    case Other: {
        QVariant v;
        QDataStream stream(QByteArray::fromRawData(reinterpret_cast<const char*>(in), qsizetype(size)));
        stream >> v;
        return v;
    }
    }
    return {};
}

void putOffset(std::byte* offsets, std::size_t i, std::size_t width, std::size_t value)
{
    if (width == 1) {
        offsets[i] = std::byte(value);
    } else if (width == 2) {
        const auto v = std::uint16_t(value);
        std::memcpy(offsets + i * 2, &v, 2);
    } else {
        const auto v = std::uint32_t(value);
        std::memcpy(offsets + i * 4, &v, 4);
    }
}

std::size_t getOffset(const std::byte* offsets, std::size_t i, std::size_t width)
{
    if (width == 1)
        return std::size_t(offsets[i]);
    return width == 2 ? get<std::uint16_t>(offsets + i * 2) : get<std::uint32_t>(offsets + i * 4);
}

} // namespace

void PackedRow::release() noexcept
{
    if (block_ && headerOf(block_).owned)
        std::free(block_);
    block_ = nullptr;
}

std::size_t PackedRow::bytes() const
{
    if (!block_)
        return 0;
    const Header header = headerOf(block_);
    const std::byte* offsets = block_ + kHeader + header.count;
    return kHeader + header.count + (header.count + 1) * header.width + getOffset(offsets, header.count, header.width);
}

PackedRow::PackedRow(const PackedRow& other)
{
    *this = other;
}

PackedRow& PackedRow::operator=(const PackedRow& other)
{
    if (this == &other)
        return *this;
    release();
    if (other.block_) {
        const std::size_t size = other.bytes();
        block_ = static_cast<std::byte*>(std::malloc(size));
        if (!block_)
            throw std::bad_alloc();
        std::memcpy(block_, other.block_, size);
        block_[kOwnedAt] = std::byte(1);
    }
    return *this;
}

void PackedRow::pack(const std::vector<QVariant>& values)
{
    Builder builder;
    builder.start(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        builder.set(i, values[i]);
    *this = builder.build();
}

void PackedRow::Builder::start(std::size_t count)
{
    slots_.assign(count, Slot{});
    used_ = 0;
    live_ = 0;
    last_ = 0;
    ordered_ = true;
}

void PackedRow::Builder::makeRoom(std::size_t i, std::size_t size)
{
    static_assert(kInt64 == Int64 && kSmallInt64 == SmallInt64 && kDouble == Double && kLatin1 == Latin1
                  && kOffsetDate == OffsetDate);
    if (i >= slots_.size())
        throw std::out_of_range("PackedRow::Builder::place");
    if (used_ + size <= capacity_)
        return;
    const std::size_t capacity = std::max({used_ + size, capacity_ * 2, std::size_t(256)});
    std::unique_ptr<std::byte[]> grown(new std::byte[capacity]);
    if (used_)
        std::memcpy(grown.get(), data_.get(), used_);
    data_ = std::move(grown);
    capacity_ = capacity;
}

void PackedRow::Builder::set(std::size_t i, const QVariant& value)
{
    QByteArray streamed;
    const Plan p = plan(value, streamed);
    std::byte* out = place(i, p.kind, p.size);
    writeValue(out, value, p.kind, streamed);
}

std::size_t PackedRow::Builder::packedSize() const
{
    const std::size_t count = slots_.size();
    return kHeader + count + (count + 1) * offsetWidth(live_) + live_;
}

void PackedRow::Builder::write(std::byte* block, bool owned) const
{
    const std::size_t count = slots_.size();
    const std::size_t width = offsetWidth(live_);
    putHeader(block, Header{std::uint32_t(count), std::uint8_t(width), std::uint8_t(owned ? 1 : 0)});
    std::byte* kinds = block + kHeader;
    std::byte* offsets = kinds + count;
    std::byte* data = offsets + (count + 1) * width;
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Slot& slot = slots_[i];
        kinds[i] = std::byte(slot.kind);
        putOffset(offsets, i, width, at);
        if (!ordered_ && slot.size)
            std::memcpy(data + at, data_.get() + slot.from, slot.size);
        at += slot.size;
    }
    putOffset(offsets, count, width, at);
    if (ordered_ && live_)
        std::memcpy(data, data_.get(), live_);
}

PackedRow PackedRow::Builder::build() const
{
    const std::size_t total = packedSize();
    PackedRow row;
    row.block_ = static_cast<std::byte*>(std::malloc(total));
    if (!row.block_)
        throw std::bad_alloc();
    write(row.block_, true);
    return row;
}

PackedRow PackedRow::Builder::buildInto(std::byte* room) const
{
    PackedRow row;
    row.block_ = room;
    write(room, false);
    return row;
}

std::size_t PackedRow::size() const
{
    return block_ ? headerOf(block_).count : 0;
}

QVariant PackedRow::at(std::size_t i) const
{
    if (!block_)
        throw std::out_of_range("PackedRow::at");
    const Header header = headerOf(block_);
    if (i >= header.count)
        throw std::out_of_range("PackedRow::at");
    const std::byte* kinds = block_ + kHeader;
    const std::byte* offsets = kinds + header.count;
    const std::size_t from = getOffset(offsets, i, header.width);
    const std::size_t to = getOffset(offsets, i + 1, header.width);
    const std::byte* data = offsets + (header.count + 1) * header.width;
    return read(Kind(kinds[i]), data + from, to - from);
}

std::vector<QVariant> PackedRow::unpack() const
{
    std::vector<QVariant> values(size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = at(i);
    return values;
}

void PackedRow::set(std::size_t i, const QVariant& value)
{
    std::vector<QVariant> values = unpack();
    values.at(i) = value;
    pack(values);
}

} // namespace zorva::db
