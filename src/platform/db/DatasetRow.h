#pragma once
// The values of one dataset row in one allocation: a kind byte and an offset per value, then
// the values' bytes (numbers and dates inline, texts as Latin-1 when they fit, else UTF-16), so
// that a row costs about the size of its data instead of a variant per field and a heap object
// per text. Reading a value builds its QVariant; a change packs the row again.
#include <QVariant>
#include <cstddef>
#include <memory>
#include <vector>

namespace zorva::db {

class PackedRow {
public:
    PackedRow() = default;
    explicit PackedRow(const std::vector<QVariant>& values) { pack(values); }
    // A row of `count` nulls.
    explicit PackedRow(std::size_t count) { pack(std::vector<QVariant>(count)); }
    PackedRow(const PackedRow& other);
    PackedRow& operator=(const PackedRow& other);
    PackedRow(PackedRow&&) noexcept = default;
    PackedRow& operator=(PackedRow&&) noexcept = default;
    PackedRow& operator=(const std::vector<QVariant>& values)
    {
        pack(values);
        return *this;
    }

    std::size_t size() const;
    // The value as it was given (type, null-ness and a text's emptiness kept).
    QVariant at(std::size_t i) const;
    std::vector<QVariant> unpack() const;
    // Replaces one value (packs the row again).
    void set(std::size_t i, const QVariant& value);
    // Bytes held by the row's block.
    std::size_t bytes() const { return bytes_; }

    // Packs rows one value at a time, reusing its buffers from row to row.
    class Builder {
    public:
        // Starts a row of `count` values, every one null.
        void start(std::size_t count);
        void set(std::size_t i, const QVariant& value);
        void setInteger(std::size_t i, qint64 value);
        void setDouble(std::size_t i, double value);
        // A text of 7-bit characters, read where it lies when build() runs.
        void setAscii(std::size_t i, const char* text, std::size_t size);
        PackedRow build() const;

    private:
        friend class PackedRow;
        enum class Source : unsigned char { Null, Variant, Ascii, Integer, Double };
        struct Entry {
            Source source = Source::Null;
            QVariant value;
            const char* ascii = nullptr;
            std::size_t size = 0;
            qint64 integer = 0;
            double real = 0;
        };
        std::vector<Entry> entries_;
        // Reused from row to row: a dataset packs its rows one after another. A member, not a
        // thread-local, which would keep the module loaded for as long as its thread lives.
        struct Scratch;
        mutable std::shared_ptr<Scratch> scratch_;
    };

private:
    void pack(const std::vector<QVariant>& values);

    struct Free {
        void operator()(std::byte* p) const;
    };
    std::unique_ptr<std::byte[], Free> block_;
    std::size_t bytes_ = 0;
};

} // namespace zorva::db
