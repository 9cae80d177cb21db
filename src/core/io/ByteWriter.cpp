/*
 * Appends values to one growing byte array, low byte first. A caller can note pos(), write a
 * placeholder there and fill in the real value with patchInt32() once it is known.
 */
#include "io/ByteWriter.h"

#include "io/Cp1250.h"

#include <QtEndian>
#include <cstring>

void ByteWriter::writeUInt8(quint8 value)
{
    m_data.append(static_cast<char>(value));
}

void ByteWriter::writeInt16(qint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    m_data.append(bytes, 2);
}

void ByteWriter::writeInt32(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_data.append(bytes, 4);
}

void ByteWriter::writeDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    m_data.append(bytes, 8);
}

void ByteWriter::writeBytes(const QByteArray& bytes)
{
    m_data.append(bytes);
}

void ByteWriter::writeZeros(qint64 count)
{
    m_data.append(count, '\0');
}

void ByteWriter::writeShortStringBytes(const QByteArray& text)
{
    // The cut keeps the length within its single byte and the padding from going negative: 3 bytes
    // of text are followed by 252 zeros, 300 become 255 and none.
    const qsizetype length = qMin<qsizetype>(text.size(), 255);
    writeUInt8(static_cast<quint8>(length));
    m_data.append(text.constData(), length);
    writeZeros(255 - length);
}

void ByteWriter::writeShortString(const QString& text)
{
    writeShortStringBytes(Cp1250::encode(text));
}

void ByteWriter::patchInt32(qint64 offset, qint32 value)
{
    // The four bytes must already have been written, because patching does not extend the array.
    Q_ASSERT(offset >= 0 && offset + 4 <= m_data.size());
    qToLittleEndian(value, m_data.data() + offset);
}
