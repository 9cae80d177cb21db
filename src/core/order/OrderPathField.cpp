/*
 * Spreads a path's bytes over fixed string fields and joins them again on reading.
 */
#include "order/OrderPathField.h"

#include "io/Cp1250.h"
#include "io/ByteReader.h"
#include "io/ByteWriter.h"

namespace {
constexpr qint64 PieceLength = 255;
constexpr int Pieces = 4;
}

void OrderPathField::write(ByteWriter& out, const QString& path)
{
    const QByteArray bytes = Cp1250::encode(path).left(MaxLength);
    // A 300-byte path gives pieces of 255, 45, 0 and 0 bytes; the empty ones keep the record size.
    for (int i = 0; i < Pieces; ++i)
        out.writeShortStringBytes(bytes.mid(i * PieceLength, PieceLength));
}

QString OrderPathField::read(ByteReader& in)
{
    QByteArray bytes;
    for (int i = 0; i < Pieces; ++i)
        bytes += in.readShortStringBytes();
    return Cp1250::decode(bytes);
}
