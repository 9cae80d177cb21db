/*
 * Guards and performs the decoding of design pictures. The declared size is read first, and a
 * picture over the pixel limit is turned away before its pixels are decoded.
 */
#include "catalogue/DesignImage.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// The size the picture's header declares; invalid when it declares none.
QSize declaredSize(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}
}

QString DesignImage::refusal(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    const QSize size = declaredSize(data);
    // The product is taken in 64 bits: 50,000 x 50,000 is 2,500,000,000, which would overflow a
    // 32-bit int.
    if (!size.isValid() || qint64(size.width()) * size.height() <= MaxPixels)
        return {};
    return QStringLiteral("a picture of %1 x %2 pixels, more than a design may hold (%3 pixels)")
        .arg(size.width())
        .arg(size.height())
        .arg(MaxPixels);
}

QImage DesignImage::decode(const QByteArray& data)
{
    if (data.isEmpty() || !refusal(data).isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The scaled size must be set before read(). For example, 10,000 x 4,000 is exactly at the
    // pixel limit and decodes to 5,000 x 2,000.
    if (size.isValid() && qMax(size.width(), size.height()) > LargestPrintSide)
        reader.setScaledSize(size.scaled(LargestPrintSide, LargestPrintSide, Qt::KeepAspectRatio));
    return reader.read();
}
