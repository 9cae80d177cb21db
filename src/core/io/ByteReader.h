#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Little-endian reader over bytes held in memory. Every read is checked
// against the data present and throws FormatError when it would pass the end,
// so callers never allocate or copy beyond what the data holds.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& data) : m_data(data) {}

    qint64 pos() const { return m_pos; }
    qint64 size() const { return m_data.size(); }
    qint64 remaining() const { return m_data.size() - m_pos; }
    void seek(qint64 pos);
    void skip(qint64 count);

    quint8 readUInt8();
    qint16 readInt16();
    qint32 readInt32();
    double readDouble();
    QByteArray readBytes(qint64 count);
    // A 256-byte ShortString field: length byte, then 255 bytes of which the
    // first `length` are the text. Returns the text bytes.
    QByteArray readShortStringBytes();
    // The same, decoded from windows-1250.
    QString readShortString();

    // Checks that `count` records of `recordSize` bytes can still follow;
    // use it before reserving memory for a count read from the data.
    void requireRecords(qint64 count, qint64 recordSize) const;

private:
    void require(qint64 count) const;

    const QByteArray& m_data;
    qint64 m_pos = 0;
};
