/*
 * Encodes pictures as JPEG in memory and splices in an EXIF segment that libexif builds. save
 * writes what withExif returns, and withExif uses jpegBytes for both the picture and its
 * thumbnail. The pixels stay as given: the orientation is only a tag, and turning the picture is
 * left to the reader.
 */
#include "ExifJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <cstdlib>
#include <cstring>

#include <libexif/exif-data.h>

namespace ExifJpeg {

QByteArray jpegBytes(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

QByteArray withExif(const QImage& stored, int orientation, const QImage& thumbnail)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    // The entry joins its directory before it is initialised, because libexif takes the byte order
    // from the parent.
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
    exif_entry_unref(entry);
    if (!thumbnail.isNull()) {
        const QByteArray thumb = jpegBytes(thumbnail);
        // exif_data_unref frees this buffer with free, so it has to come from malloc.
        exif->data = static_cast<unsigned char*>(malloc(static_cast<size_t>(thumb.size())));
        memcpy(exif->data, thumb.constData(), static_cast<size_t>(thumb.size()));
        exif->size = static_cast<unsigned int>(thumb.size());
    }
    unsigned char* block = nullptr;
    unsigned int blockSize = 0;
    exif_data_save_data(exif, &block, &blockSize);
    exif_data_unref(exif);
    const QByteArray app1(reinterpret_cast<const char*>(block), static_cast<qsizetype>(blockSize));
    free(block);
    // The segment length is big endian and counts its own two bytes but not the marker: a block of
    // 300 bytes gives 302, written as 01 2E.
    const int length = static_cast<int>(app1.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xff)).append(app1);
    QByteArray file = jpegBytes(stored);
    // Offset 2 is just behind the start-of-image marker, ahead of the segments Qt wrote.
    file.insert(2, segment);
    return file;
}

QString save(const QString& path, const QImage& stored, int orientation, const QImage& thumbnail)
{
    const QByteArray bytes = withExif(stored, orientation, thumbnail);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
    return image;
}

}
