/*
 * Turns an encoded picture into JPEG bytes, with an empty array as the sign of failure. The file's
 * bytes are decoded with the orientation applied to the pixels, brought to opaque sRGB and
 * compressed by TurboJPEG. For HEIF input the EXIF block takes a second path: it loses its
 * orientation and thumbnail and is put into the finished JPEG. A block that cannot be kept is
 * dropped without failing the conversion.
 */
#include "imaging/JpegConverter.h"

#include "imaging/HeifImageHandler.h"
#include "imaging/PictureFormatPlugin.h"
#include "io/RegularFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>

#include <libexif/exif-data.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <memory>

namespace {

// The readers of HEIF and JPEG XL, for every QImageReader of the program.
[[maybe_unused]] const bool formatsInstalled = PictureFormatPlugin::install();

// "Exif\0\0" before the TIFF header in an APP1 segment.
const QByteArray ExifHeader = QByteArrayLiteral("Exif\0\0");
// An APP1 segment's length field counts itself (2) and holds at most 65535.
constexpr qsizetype MaxSegmentPayload = 65533;

struct ExifDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

struct CompressorDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// In sRGB, 8 bits per channel, transparent parts on white.
QImage printable(QImage image)
{
    // Converted before flattening, so that the blend with white happens on sRGB values. An image
    // without a valid colour space is taken as it is.
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    QImage canvas(image.size(), QImage::Format_RGB888);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    painter.end();
    return canvas;
}

// The JPEG with `segment` (an APP1 payload) after its JFIF segment.
QByteArray withSegment(const QByteArray& jpeg, const QByteArray& segment)
{
    if (segment.isEmpty() || jpeg.size() < 4)
        return jpeg;
    // Skips the two SOI bytes and an APP0 segment, whose big-endian length counts itself but not
    // its marker: length bytes 00 10 put the insertion point at 2 + 2 + 16 = 20.
    qsizetype at = 2;
    if (uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0 && jpeg.size() >= 6)
        at += 2 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    // Must fit two bytes. cleanedExif() caps its block at 65533 bytes with the header, which gives
    // at most 65535 here.
    const qsizetype length = segment.size() + 2;
    QByteArray marker("\xFF\xE1", 2);
    marker.append(char(length >> 8)).append(char(length & 0xFF));
    return jpeg.left(at) + marker + segment + jpeg.mid(at);
}

}

QByteArray JpegConverter::convert(const QString& path, QString* error)
{
    const std::optional<QByteArray> bytes = RegularFile::read(path, MaxFileBytes, error);
    return bytes ? fromBytes(*bytes, error) : QByteArray();
}

QByteArray JpegConverter::fromBytes(const QByteArray& file, QString* error)
{
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("the picture cannot be decoded: ") + reader.errorString();
        return {};
    }
    // Only HEIF input carries its EXIF over; other formats get a JPEG without it.
    const QByteArray exif = HeifImageHandler::canRead(file) ? cleanedExif(HeifImageHandler::exifOf(file)) : QByteArray();
    const QByteArray jpeg = encode(image, exif);
    if (jpeg.isEmpty() && error)
        *error = QStringLiteral("the picture cannot be encoded as JPEG");
    return jpeg;
}

QByteArray JpegConverter::encode(const QImage& image, const QByteArray& exif)
{
    const QImage rgb = printable(image);
    const std::unique_ptr<void, CompressorDeleter> compressor(tjInitCompress());
    if (rgb.isNull() || !compressor)
        return {};
    // Given a null pointer, TurboJPEG allocates the output itself, so tjFree() has to run after a
    // failure too.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // The stride is passed because QImage pads rows to four bytes: a row of 5 RGB pixels holds 15
    // bytes but takes 16.
    const int failed = tjCompress2(compressor.get(), rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()),
                                   rgb.height(), TJPF_RGB, &out, &outSize, TJSAMP_444, Quality,
                                   TJFLAG_ACCURATEDCT);
    QByteArray jpeg;
    if (!failed && out)
        jpeg = QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
    tjFree(out);
    return exif.isEmpty() ? jpeg : withSegment(jpeg, ExifHeader + exif);
}

QByteArray JpegConverter::cleanedExif(const QByteArray& tiffExif)
{
    if (tiffExif.isEmpty() || tiffExif.size() > MaxSegmentPayload)
        return {};
    // Loaded without the options that add missing tags (one of them the
    // current time): the block keeps only what the picture had.
    const std::unique_ptr<ExifData, ExifDeleter> data(exif_data_new());
    if (!data)
        return {};
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    const QByteArray block = ExifHeader + tiffExif;
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.constData()),
                        static_cast<unsigned int>(block.size()));
    // The decoded pixels are already upright, so a kept tag would make viewers turn the picture
    // again.
    if (ExifEntry* orientation = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
        exif_content_remove_entry(data->ifd[EXIF_IFD_0], orientation);
    ExifContent* thumbnailDirectory = data->ifd[EXIF_IFD_1];
    // Each removal moves the later entries down, so index 0 stays right until none is left.
    while (thumbnailDirectory && thumbnailDirectory->count > 0)
        exif_content_remove_entry(thumbnailDirectory, thumbnailDirectory->entries[0]);
    if (data->data) {
        // exif_data_new() allocates with malloc.
        std::free(data->data);
        // Cleared so that the final unref does not free the thumbnail again and the save writes
        // none.
        data->data = nullptr;
        data->size = 0;
    }
    unsigned char* saved = nullptr;
    unsigned int savedSize = 0;
    exif_data_save_data(data.get(), &saved, &savedSize);
    QByteArray result;
    // The saved block begins with the Exif header, which encode() adds itself, so it is cut off
    // here.
    if (saved && savedSize > unsigned(ExifHeader.size()) && savedSize <= MaxSegmentPayload)
        result = QByteArray(reinterpret_cast<const char*>(saved) + ExifHeader.size(),
                            qsizetype(savedSize) - ExifHeader.size());
    std::free(saved);
    return result;
}
