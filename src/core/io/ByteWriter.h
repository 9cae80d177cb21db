#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Little-endian writer that appends to a byte array; the counterpart of ByteReader.
class ByteWriter {
public:
    qint64 pos() const { return m_data.size(); }
    const QByteArray& data() const { return m_data; }
    QByteArray take() { return std::move(m_data); }

    void writeUInt8(quint8 value);
    void writeInt16(qint16 value);
    void writeInt32(qint32 value);
    void writeDouble(double value);
    void writeBytes(const QByteArray& bytes);
    void writeZeros(qint64 count);
    // A 256-byte ShortString field; text beyond 255 bytes is cut.
    void writeShortStringBytes(const QByteArray& text);
    void writeShortString(const QString& text);
    // Overwrites 4 bytes at `offset` (which must lie inside the data).
    void patchInt32(qint64 offset, qint32 value);

private:
    QByteArray m_data;
};
