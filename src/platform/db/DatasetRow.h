#pragma once
// The values of one dataset row in one allocation: a kind byte and an offset per value, then
// the values' bytes (numbers and dates inline, texts as Latin-1 when they fit, else UTF-16), so
// that a row costs about the size of its data instead of a variant per field and a heap object
// per text. Reading a value builds its QVariant; a change packs the row again. A row read from a
// statement may sit in room its dataset keeps for many rows (Builder::buildInto); any copy of it,
// and the row packed again on a change, has a block of its own.
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace zorva::db {

namespace packed {
// A block starts with its header: the count of values (two bytes: no statement has more
// columns) and the width of its offsets (one, two or four bytes, as the row's data needs); then
// a kind byte per value, count + 1 offsets into the data, and the data.
constexpr std::size_t kHeader = 3;

struct Header {
    std::uint16_t count;
    std::uint8_t width;
};

inline Header headerOf(const std::byte* block)
{
    Header header;
    std::memcpy(&header.count, block, sizeof header.count);
    header.width = std::uint8_t(block[2]);
    return header;
}

inline std::size_t offsetAt(const std::byte* offsets, std::size_t i, std::size_t width)
{
    if (width == 1)
        return std::size_t(offsets[i]);
    if (width == 2) {
        std::uint16_t offset;
        std::memcpy(&offset, offsets + i * 2, sizeof offset);
        return offset;
    }
    std::uint32_t offset;
    std::memcpy(&offset, offsets + i * 4, sizeof offset);
    return offset;
}
} // namespace packed

class PackedRow {
public:
    PackedRow() = default;
    explicit PackedRow(const std::vector<QVariant>& values) { pack(values); }
    // A row of `count` nulls.
    explicit PackedRow(std::size_t count) { pack(std::vector<QVariant>(count)); }
    ~PackedRow() { release(); }
    PackedRow(const PackedRow& other);
    PackedRow& operator=(const PackedRow& other);
    PackedRow(PackedRow&& other) noexcept : block_(std::exchange(other.block_, 0)) {}
    PackedRow& operator=(PackedRow&& other) noexcept
    {
        if (this != &other) {
            release();
            block_ = std::exchange(other.block_, 0);
        }
        return *this;
    }
    PackedRow& operator=(const std::vector<QVariant>& values)
    {
        pack(values);
        return *this;
    }

    std::size_t size() const;
    // The value as it was given (type, null-ness and a text's emptiness kept). Inline: a walk or
    // a grid reads every value of every row.
    QVariant at(std::size_t i) const
    {
        const std::byte* block = data();
        if (!block)
            outOfRange();
        const packed::Header header = packed::headerOf(block);
        if (i >= header.count)
            outOfRange();
        const std::byte* offsets = block + packed::kHeader + header.count;
        const std::size_t from = packed::offsetAt(offsets, i, header.width);
        return read(std::uint8_t(block[packed::kHeader + i]), offsets + (std::size_t(header.count) + 1) * header.width + from,
                    packed::offsetAt(offsets, i + 1, header.width) - from);
    }
    std::vector<QVariant> unpack() const;
    // Replaces one value (packs the row again).
    void set(std::size_t i, const QVariant& value);
    // Bytes held by the row's block.
    std::size_t bytes() const;

    // Packs rows one value at a time, reusing its buffers from row to row: each value is
    // written once into the builder's buffer, and build() copies the row into its block.
    class Builder {
    public:
        // Starts a row of `count` values, every one null.
        void start(std::size_t count);
        std::size_t count() const { return slots_.size(); }
        void set(std::size_t i, const QVariant& value);
        // The kinds a statement gives most, inline: a large result packs millions of them.
        void setInteger(std::size_t i, qint64 value)
        {
            if (value >= -0x80000000LL && value <= 0x7FFFFFFFLL) {
                const auto small = qint32(value);
                std::memcpy(place(i, kSmallInt64, sizeof small), &small, sizeof small);
            } else {
                std::memcpy(place(i, kInt64, sizeof value), &value, sizeof value);
            }
        }
        void setDouble(std::size_t i, double value) { std::memcpy(place(i, kDouble, sizeof value), &value, sizeof value); }
        // A text of 7-bit characters.
        void setAscii(std::size_t i, const char* text, std::size_t size)
        {
            std::byte* out = place(i, kLatin1, size);
            if (size)
                std::memcpy(out, text, size);
        }
        // A date-time at an instant with a fixed offset from UTC (seconds), as
        // QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offset) gives it.
        void setInstant(std::size_t i, qint64 msecsSinceEpoch, int offsetFromUtc)
        {
            // Offsets of whole minutes (every zone's today) take two bytes.
            if (offsetFromUtc % 60 == 0 && offsetFromUtc / 60 >= -0x8000 && offsetFromUtc / 60 <= 0x7FFF) {
                std::byte* out = place(i, kMinuteDate, sizeof(qint64) + sizeof(qint16));
                const auto minutes = qint16(offsetFromUtc / 60);
                std::memcpy(out, &msecsSinceEpoch, sizeof(qint64));
                std::memcpy(out + sizeof(qint64), &minutes, sizeof minutes);
                return;
            }
            std::byte* out = place(i, kOffsetDate, sizeof(qint64) + sizeof(qint32));
            const qint32 offset = offsetFromUtc;
            std::memcpy(out, &msecsSinceEpoch, sizeof(qint64));
            std::memcpy(out + sizeof(qint64), &offset, sizeof offset);
        }
        // The row in a block of its own.
        PackedRow build() const;
        // Bytes the row takes (what bytes() of the row built will say).
        std::size_t packedSize() const;
        // The row written into `room`, packedSize() bytes at an even address that the caller keeps
        // for as long as the row lives: the row reads them and never frees them.
        PackedRow buildInto(std::byte* room) const;

    private:
        friend class PackedRow;
        struct Slot {
            std::uint32_t from = 0;
            std::uint32_t size = 0;
            std::uint8_t kind = 0;
        };
        // Kinds of the values set inline (the others are the source file's business).
        static constexpr std::uint8_t kInt64 = 1;
        static constexpr std::uint8_t kDouble = 2;
        static constexpr std::uint8_t kLatin1 = 3;
        static constexpr std::uint8_t kOffsetDate = 8;
        static constexpr std::uint8_t kSmallInt64 = 13;
        static constexpr std::uint8_t kMinuteDate = 14;

        // Room for value i, of the given kind and size, at the end of the buffer.
        std::byte* place(std::size_t i, std::uint8_t kind, std::size_t size)
        {
            if (i >= slots_.size() || used_ + size > capacity_)
                makeRoom(i, size);
            Slot& slot = slots_[i];
            // In slot order, each slot once: the buffer holds the row's data as it will be stored.
            ordered_ = ordered_ && i >= last_;
            last_ = i + 1;
            live_ = live_ - slot.size + size;
            slot = Slot{std::uint32_t(used_), std::uint32_t(size), kind};
            std::byte* at = data_.get() + used_;
            used_ += size;
            return at;
        }
        // Refuses a slot beyond the row; grows the buffer for `size` more bytes.
        void makeRoom(std::size_t i, std::size_t size);
        void write(std::byte* block) const;

        std::vector<Slot> slots_;
        std::unique_ptr<std::byte[]> data_;
        std::size_t used_ = 0;     // bytes of data_ written
        std::size_t capacity_ = 0; // bytes of data_
        std::size_t live_ = 0;     // bytes of the values set, a value set twice counted once
        std::size_t last_ = 0;     // one past the last slot placed
        bool ordered_ = true;      // the values placed in slot order, each once: data_ is the row's data
    };

private:
    // The value of a kind whose bytes are the `size` at `in`.
    static QVariant read(std::uint8_t kind, const std::byte* in, std::size_t size);
    [[noreturn]] static void outOfRange();
    void pack(const std::vector<QVariant>& values);
    void release() noexcept;

    // The block's address, its lowest bit set when the block is the row's own (freed with it); a
    // block in room its dataset keeps (Builder::buildInto) is not, and freeing the row reads
    // nothing of it. Blocks start at even addresses.
    std::byte* data() const { return reinterpret_cast<std::byte*>(block_ & ~std::uintptr_t(1)); }
    bool owned() const { return block_ & 1; }
    std::uintptr_t block_ = 0;
};

} // namespace zorva::db
