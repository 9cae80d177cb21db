#include "imaging/PictureDecoder.h"

#include "imaging/PictureFormatPlugin.h"
#include "io/RegularFile.h"

#include <QColorSpace>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QTransform>

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

#include <cstring>

namespace {

// The readers of HEIF and JPEG XL, for every QImageReader of the program.
[[maybe_unused]] const bool formatsInstalled = PictureFormatPlugin::install();

// The EXIF block of a JPEG lies in its first 64 KiB segment; a thumbnail
// larger than that cannot be a valid one.
constexpr unsigned int MaxEmbeddedBytes = 0x10000;
// The file bytes fed to the EXIF reader at most: the start of a JPEG up to
// and with one APP1 segment (64 KiB) and some segments before it.
constexpr qint64 MaxExifBytes = 256 * 1024;

bool turnsQuarter(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The stored image put into display orientation, the way the image reader's
// automatic transformation does it: mirror or flip first, then a quarter
// turn clockwise.
QImage oriented(const QImage& image, QImageIOHandler::Transformations transformation)
{
    QImage result = image.mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
                                   transformation.testFlag(QImageIOHandler::TransformationFlip));
    if (turnsQuarter(transformation))
        result = result.transformed(QTransform().rotate(90));
    return result;
}

// The picture in sRGB, the colours the screen shows: a colour profile the
// file carries (an Adobe RGB camera picture, a Display P3 phone picture) is
// converted.
QImage sRgb(QImage image)
{
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

// Qt's JPEG reader takes a quality below 50 as leave to use libjpeg's fast
// integer IDCT without fancy upsampling: a third less time, and no visible
// difference once the picture is a thumbnail.
constexpr int FastDecodeQuality = 49;

// Decodes the file at exactly `target` (display orientation), letting the
// decoder scale down while it reads (libjpeg's DCT scaling) where it can.
QImage decodeScaled(const QString& path, QSize target, Qt::TransformationMode mode, bool fast)
{
    QFile file;
    if (target.isEmpty() || !RegularFile::open(path, file))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    QSize stored = target;
    if (turnsQuarter(reader.transformation()))
        stored.transpose();
    const QSize full = reader.size();
    if (full.isValid() && full != stored)
        reader.setScaledSize(stored);
    if (fast)
        reader.setQuality(FastDecodeQuality);
    QImage image = sRgb(reader.read());
    if (!image.isNull() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, mode);
    return image;
}

// Whether the JPEG stream in `data` reaches its end-of-image marker. Walks
// the marker segments from the start; entropy-coded data after a start of
// scan runs to the next marker that is neither a stuffed 0xFF nor a restart
// marker. A stream that is not laid out as JPEG markers counts as complete:
// this only tells a cut.
bool reachesEndOfImage(const uchar* data, qint64 size)
{
    qint64 at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xFF)
            return true;
        const uchar marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (at + 4 > size)
            return false;
        at += 2 + ((data[at + 2] << 8) | data[at + 3]);
        if (marker != 0xDA)
            continue;
        while (at + 1 < size) {
            const auto* next = static_cast<const uchar*>(memchr(data + at, 0xFF, static_cast<size_t>(size - at)));
            if (!next)
                return false;
            at = next - data;
            if (at + 1 >= size)
                return false;
            const uchar following = data[at + 1];
            if (following != 0x00 && following != 0xFF && (following < 0xD0 || following > 0xD7))
                break;
            at += following == 0xFF ? 1 : 2;
        }
    }
    return false;
}

}

bool PictureDecoder::isTruncated(const QString& path)
{
    QFile file;
    return RegularFile::open(path, file) && isTruncated(file);
}

bool PictureDecoder::isTruncated(QFile& file)
{
    if (file.size() < 4 || !file.seek(0))
        return false;
    if (file.read(2) != QByteArrayLiteral("\xFF\xD8"))
        return false;
    const qint64 size = file.size();
    if (!file.seek(size - 2) || file.read(2) == QByteArrayLiteral("\xFF\xD9"))
        return false;
    const uchar* data = file.map(0, size);
    if (!data)
        return false;
    const bool cut = !reachesEndOfImage(data, size);
    file.unmap(const_cast<uchar*>(data));
    return cut;
}

QByteArray PictureDecoder::embeddedThumbnail(const QString& path)
{
    QFile file;
    if (!RegularFile::open(path, file))
        return {};
    // The EXIF block sits in the file's first segments: fed until the loader
    // has it, never more than a JPEG's APP1 segment can hold.
    ExifLoader* loader = exif_loader_new();
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (qint64 fed = 0; fed < MaxExifBytes;) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got <= 0 || !exif_loader_write(loader, reinterpret_cast<unsigned char*>(chunk.data()), static_cast<unsigned int>(got)))
            break;
        fed += got;
    }
    ExifData* exif = exif_loader_get_data(loader);
    exif_loader_unref(loader);
    if (!exif)
        return {};
    QByteArray bytes;
    if (exif->data && exif->size > 0 && exif->size < MaxEmbeddedBytes)
        bytes = QByteArray(reinterpret_cast<const char*>(exif->data), static_cast<qsizetype>(exif->size));
    exif_data_unref(exif);
    return bytes;
}

QSize PictureDecoder::headerSize(QImageReader& reader)
{
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return {};
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

QImage PictureDecoder::thumbnail(const QString& path, QSize target)
{
    if (target.isEmpty())
        return {};
    const QImage embedded = QImage::fromData(embeddedThumbnail(path));
    if (embedded.isNull())
        return decodeScaled(path, target, Qt::SmoothTransformation, true);
    QFile file;
    if (!RegularFile::open(path, file))
        return {};
    QImageReader reader(&file);
    return oriented(embedded, reader.transformation())
        .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage PictureDecoder::scaled(const QString& path, QSize target, Qt::TransformationMode mode)
{
    return decodeScaled(path, target, mode, false);
}
