/*
 * Reads fixed-width values in order from a byte array that it holds by reference, so the array
 * must outlive the reader. Each read calls require() before touching the data and moves the
 * position only afterwards, so a read that throws leaves the position where it was.
 */
#include "io/ByteReader.h"

#include "io/Cp1250.h"
#include "io/FormatError.h"

#include <QtEndian>
#include <cstring>

void ByteReader::require(qint64 count) const
{
    if (count < 0 || count > remaining())
        throw FormatError("unexpected end of data");
}

void ByteReader::requireRecords(qint64 count, qint64 recordSize) const
{
    // Dividing the remaining bytes avoids the overflow that count * recordSize could cause: with
    // 100 bytes left and 30-byte records, 3 pass and 4 throw. A record size of zero accepts a
    // count of zero or more.
    if (count < 0 || recordSize < 0 || (recordSize > 0 && count > remaining() / recordSize))
        throw FormatError("record count exceeds the data");
}

void ByteReader::seek(qint64 pos)
{
    if (pos < 0 || pos > m_data.size())
        throw FormatError("offset outside the data");
    m_pos = pos;
}

void ByteReader::skip(qint64 count)
{
    require(count);
    m_pos += count;
}

quint8 ByteReader::readUInt8()
{
    require(1);
    return static_cast<quint8>(m_data[m_pos++]);
}

qint16 ByteReader::readInt16()
{
    require(2);
    const qint16 value = qFromLittleEndian<qint16>(m_data.constData() + m_pos);
    m_pos += 2;
    return value;
}

qint32 ByteReader::readInt32()
{
    require(4);
    const qint32 value = qFromLittleEndian<qint32>(m_data.constData() + m_pos);
    m_pos += 4;
    return value;
}

double ByteReader::readDouble()
{
    require(8);
    const quint64 bits = qFromLittleEndian<quint64>(m_data.constData() + m_pos);
    m_pos += 8;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray ByteReader::readBytes(qint64 count)
{
    require(count);
    QByteArray bytes = m_data.mid(m_pos, count);
    m_pos += count;
    return bytes;
}

QByteArray ByteReader::readShortStringBytes()
{
    // The full field is required first; a length of at most 255 then keeps the text inside it, and
    // the position moves 256 whatever the length.
    require(256);
    const int length = static_cast<quint8>(m_data[m_pos]);
    QByteArray bytes = m_data.mid(m_pos + 1, length);
    m_pos += 256;
    return bytes;
}

QString ByteReader::readShortString()
{
    return Cp1250::decode(readShortStringBytes());
}
