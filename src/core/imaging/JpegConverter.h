#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The JPEG the lab receives for a picture of a converted format (HEIF, AVIF,
// WebP, PNG, JPEG XL): the whole picture in display orientation, in sRGB
// (its colour profile converted), transparent parts on white, quality 95
// with full-resolution chroma (4:4:4), baseline. The EXIF block of a HEIF
// file is kept without its orientation and thumbnail. The same file gives
// the same bytes. Pure functions: any thread.
class JpegConverter {
public:
    static constexpr int Quality = 95;
    // Files larger than this are refused before they are read.
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;

    // The JPEG for the file at `path`; empty with `error` set when the file
    // cannot be read or decoded.
    static QByteArray convert(const QString& path, QString* error = nullptr);
    // The same for a file's bytes.
    static QByteArray fromBytes(const QByteArray& file, QString* error = nullptr);
    // `image` as such a JPEG with `exif` (from its TIFF header on; empty:
    // none) as its APP1 segment; empty when it cannot be encoded.
    static QByteArray encode(const QImage& image, const QByteArray& exif);
    // The EXIF block without the orientation tag and without the thumbnail
    // directory; empty when it cannot be read or would not fit a segment.
    static QByteArray cleanedExif(const QByteArray& tiffExif);
};
