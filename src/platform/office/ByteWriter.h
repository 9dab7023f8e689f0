#pragma once
// Little-endian building of binary files (the compound file and the workbook stream in it).
#include <QByteArray>
#include <QString>
#include <QtEndian>

namespace zorva::office {

class ByteWriter {
public:
    void u8(quint8 v) { data_.append(char(v)); }
    void u16(quint16 v) { put(v); }
    void u32(quint32 v) { put(v); }
    void u64(quint64 v) { put(v); }
    void f64(double v) { put(v); }
    void zeros(qsizetype n) { data_.append(n, '\0'); }
    void bytes(const QByteArray& b) { data_.append(b); }
    // The characters as UTF-16, no length, no terminator.
    void utf16(QStringView s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }

    void u16At(qsizetype pos, quint16 v) { qToLittleEndian(v, data_.data() + pos); }

    qsizetype size() const { return data_.size(); }
    const QByteArray& data() const { return data_; }
    QByteArray take() { return std::move(data_); }

private:
    template <typename T>
    void put(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        data_.append(b, sizeof(T));
    }

    QByteArray data_;
};

} // namespace zorva::office
