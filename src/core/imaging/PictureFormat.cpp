/*
 * Sorts a picture into a Kind by its file name's extension, and answers from that Kind whether it
 * is sent or converted, its name, its patterns and how to tell a cut file. Only isCut() looks at
 * the content; it relies on the Kind it is given, and a failed seek or too short a header counts
 * as cut. Its cost varies: PNG and WebP need one short read, HEIF and AVIF one per box, JPEG XL a
 * whole decode.
 */
#include "imaging/PictureFormat.h"

#include "imaging/JxlImageHandler.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// A file of boxes cut off after this many is taken as cut: no picture file
// has nearly as many top-level boxes.
constexpr int MaxBoxes = 100000;
// The end chunk of every PNG: length 0, "IEND" and its CRC.
constexpr char PngEnd[] = "\0\0\0\0IEND\xAE\x42\x60\x82";
// sizeof counts the literal's closing zero too: 13 - 1 leaves the chunk's 12 bytes.
constexpr qint64 PngEndBytes = sizeof(PngEnd) - 1;

// ISO base media files (HEIF, AVIF, JPEG XL containers): the top-level
// boxes, each of a 32-bit size (1: a 64-bit size follows the type, 0: to
// the end of the file), must end exactly at the file's end.
bool boxesCut(QFile& file)
{
    const qint64 size = file.size();
    qint64 at = 0;
    for (int boxes = 0; at < size && boxes < MaxBoxes; ++boxes) {
        if (!file.seek(at))
            return true;
        // 16 bytes cover both header forms; a last box of only 8 bytes may give fewer.
        const QByteArray header = file.read(16);
        if (header.size() < 8)
            return true;
        qint64 boxSize = qFromBigEndian<quint32>(header.constData());
        if (boxSize == 0)
            return false;
        if (boxSize == 1) {
            if (header.size() < 16)
                return true;
            boxSize = qint64(qFromBigEndian<quint64>(header.constData() + 8) & 0x7FFFFFFFFFFFFFFF);
        }
        // A size below 8 would not even cover the header. Comparing with what is left avoids
        // overflow in at + boxSize: after a 24-byte box, one of 976 bytes fits a 1000-byte file
        // exactly, but in a 900-byte file only 876 are left, so it is cut.
        if (boxSize < 8 || boxSize > size - at)
            return true;
        at += boxSize;
    }
    return at != size;
}

// The RIFF size, little-endian at offset 4, leaves out the first 8 bytes: 992 needs a file of at
// least 1000. Bytes after that are accepted.
bool riffCut(QFile& file)
{
    if (!file.seek(0))
        return true;
    const QByteArray header = file.read(12);
    return header.size() < 12 || qint64(qFromLittleEndian<quint32>(header.constData() + 4)) + 8 > file.size();
}

// The end chunk must be the very last thing in the file. The length is passed along because the
// chunk begins with zero bytes.
bool pngCut(QFile& file)
{
    return file.size() < PngEndBytes || !file.seek(file.size() - PngEndBytes)
        || file.read(PngEndBytes) != QByteArray::fromRawData(PngEnd, PngEndBytes);
}

// Reads the whole file into memory and decodes it. One above MaxFileBytes is reported as cut
// without being read, since the image handler would not take it either.
bool jxlCut(QFile& file)
{
    if (file.size() > JxlImageHandler::MaxFileBytes || !file.seek(0))
        return true;
    return !JxlImageHandler::isComplete(file.readAll());
}

}

PictureFormat::Kind PictureFormat::ofPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg")
        return Kind::Jpeg;
    if (suffix == u"tif" || suffix == u"tiff")
        return Kind::Tiff;
    if (suffix == u"bmp")
        return Kind::Bmp;
    if (suffix == u"heic" || suffix == u"heif" || suffix == u"hif")
        return Kind::Heif;
    if (suffix == u"avif")
        return Kind::Avif;
    if (suffix == u"webp")
        return Kind::WebP;
    if (suffix == u"png")
        return Kind::Png;
    if (suffix == u"jxl")
        return Kind::JpegXl;
    // The exact extensions are dealt with above, so only fragments get here as Listed: "a.jp"
    // gives ".JP", which occurs in the list, while ".GIF" does not. Without the isEmpty() test a
    // name with no extension would give ".", which occurs there too.
    const QString extension = u'.' + suffix.toUpper();
    return !suffix.isEmpty() && QStringLiteral(".JPG, .JPEG, .TIF, .TIFF, .BMP").contains(extension) ? Kind::Listed
                                                                                                    : Kind::None;
}

bool PictureFormat::sentAsIs(Kind kind)
{
    return kind == Kind::Jpeg || kind == Kind::Tiff || kind == Kind::Bmp || kind == Kind::Listed;
}

bool PictureFormat::converted(const QString& path)
{
    const Kind kind = ofPath(path);
    // None is not sent as it is either, so it has to be ruled out separately.
    return kind != Kind::None && !sentAsIs(kind);
}

QString PictureFormat::name(Kind kind)
{
    switch (kind) {
    case Kind::Jpeg:
        return QStringLiteral("JPEG");
    case Kind::Tiff:
        return QStringLiteral("TIFF");
    case Kind::Bmp:
        return QStringLiteral("BMP");
    case Kind::Heif:
        return QStringLiteral("HEIF");
    case Kind::Avif:
        return QStringLiteral("AVIF");
    case Kind::WebP:
        return QStringLiteral("WebP");
    case Kind::Png:
        return QStringLiteral("PNG");
    case Kind::JpegXl:
        return QStringLiteral("JPEG XL");
    case Kind::Listed:
    case Kind::None:
        break;
    }
    return {};
}

// These must match the suffixes in ofPath(): a new extension belongs in both places.
QStringList PictureFormat::patterns(Kind kind)
{
    switch (kind) {
    case Kind::Jpeg:
        return {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")};
    case Kind::Tiff:
        return {QStringLiteral("*.tif"), QStringLiteral("*.tiff")};
    case Kind::Bmp:
        return {QStringLiteral("*.bmp")};
    case Kind::Heif:
        return {QStringLiteral("*.heic"), QStringLiteral("*.heif"), QStringLiteral("*.hif")};
    case Kind::Avif:
        return {QStringLiteral("*.avif")};
    case Kind::WebP:
        return {QStringLiteral("*.webp")};
    case Kind::Png:
        return {QStringLiteral("*.png")};
    case Kind::JpegXl:
        return {QStringLiteral("*.jxl")};
    case Kind::Listed:
    case Kind::None:
        break;
    }
    return {};
}

bool PictureFormat::isCut(Kind kind, QFile& file)
{
    switch (kind) {
    case Kind::Heif:
    case Kind::Avif:
        return boxesCut(file);
    case Kind::WebP:
        return riffCut(file);
    case Kind::Png:
        return pngCut(file);
    case Kind::JpegXl:
        return jxlCut(file);
    default:
        return false;
    }
}
