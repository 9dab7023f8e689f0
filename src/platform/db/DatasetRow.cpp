#include "DatasetRow.h"

#include "DayNumber.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <algorithm>
#include <cstddef>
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
    MinuteDate,  // an instant and its offset from UTC in whole minutes (two bytes)
};

bool fitsInt32(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// The block's layout is in the header file, where reading a value needs it.
using packed::Header;
using packed::headerOf;
using packed::kHeader;

constexpr std::size_t kMostValues = 0xFFFF;

void putHeader(std::byte* block, const Header& header)
{
    std::memcpy(block, &header.count, sizeof header.count);
    block[2] = std::byte(header.width);
}

// A block of the row's own, its address marked so (see block_).
std::uintptr_t ownBlock(std::size_t bytes)
{
    void* block = std::malloc(bytes);
    if (!block)
        throw std::bad_alloc();
    static_assert(alignof(std::max_align_t) >= 2);
    return reinterpret_cast<std::uintptr_t>(block) | 1;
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
    case MinuteDate: // never planned: only a statement's dates pack so (Builder::setInstant)
        break;
    case Other:
        std::memcpy(out, streamed.constData(), std::size_t(streamed.size()));
        out += streamed.size();
        break;
    }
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

} // namespace

void PackedRow::release() noexcept
{
    if (owned())
        std::free(data());
    block_ = 0;
}

std::size_t PackedRow::bytes() const
{
    if (!block_)
        return 0;
    const std::byte* block = data();
    const Header header = headerOf(block);
    const std::byte* offsets = block + kHeader + header.count;
    return kHeader + header.count + (header.count + 1) * header.width + packed::offsetAt(offsets, header.count, header.width);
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
        block_ = ownBlock(size);
        std::memcpy(data(), other.data(), size);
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
    if (count > kMostValues)
        throw std::length_error("PackedRow: more values than a row holds");
    slots_.assign(count, Slot{});
    used_ = 0;
    live_ = 0;
    last_ = 0;
    ordered_ = true;
}

void PackedRow::Builder::makeRoom(std::size_t i, std::size_t size)
{
    static_assert(kInt64 == Int64 && kSmallInt64 == SmallInt64 && kDouble == Double && kLatin1 == Latin1
                  && kOffsetDate == OffsetDate && kMinuteDate == MinuteDate);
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

void PackedRow::Builder::write(std::byte* block) const
{
    const std::size_t count = slots_.size();
    const std::size_t width = offsetWidth(live_);
    putHeader(block, Header{std::uint16_t(count), std::uint8_t(width)});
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
    PackedRow row;
    row.block_ = ownBlock(packedSize());
    write(row.data());
    return row;
}

PackedRow PackedRow::Builder::buildInto(std::byte* room) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(room);
    if (address & 1)
        throw std::invalid_argument("PackedRow: room at an odd address");
    PackedRow row;
    row.block_ = address;
    write(room);
    return row;
}

std::size_t PackedRow::size() const
{
    return block_ ? headerOf(data()).count : 0;
}

QVariant PackedRow::read(std::uint8_t kind, const std::byte* in, std::size_t size)
{
    switch (Kind(kind)) {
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
    case MinuteDate:
        return QVariant(atInstant(get<qint64>(in), int(get<qint16>(in + sizeof(qint64))) * 60));
    case Other: {
        QVariant v;
        QDataStream stream(QByteArray::fromRawData(reinterpret_cast<const char*>(in), qsizetype(size)));
        stream >> v;
        return v;
    }
    }
    return {};
}

void PackedRow::outOfRange()
{
    throw std::out_of_range("PackedRow::at");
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
