#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

// The picture formats an order takes, by the file name's extension (case
// ignored; the file's content tells the reader). JPEG, TIFF and BMP go to the lab as they are; the others are
// converted to JPEG when the order is packaged.
class PictureFormat {
public:
    // Listed: an extension that occurs within ".JPG, .JPEG, .TIF, .TIFF,
    // .BMP" without being one of them (".JP", ".TI"): taken and sent as it
    // is, as orders always did.
    enum class Kind { None, Jpeg, Tiff, Bmp, Listed, Heif, Avif, WebP, Png, JpegXl };

    static Kind ofPath(const QString& path);
    // Whether the lab receives the file's own bytes.
    static bool sentAsIs(Kind kind);
    // Whether packaging converts the file to JPEG.
    static bool converted(const QString& path);
    // The format's name for people and JSON: "JPEG", "HEIF", "JPEG XL"...;
    // empty for None.
    static QString name(Kind kind);
    // The name patterns of the format's files, e.g. {"*.jpg", "*.jpeg"}.
    static QStringList patterns(Kind kind);
    // Whether a file of a converted format is cut short: its container
    // reaches past the file's end (HEIF/AVIF boxes, WebP's RIFF size), PNG
    // lacks its end chunk, or JPEG XL lacks frame data. False for the formats
    // sent as they are (a cut JPEG is told by PictureDecoder::isTruncated).
    // The file's position is changed.
    static bool isCut(Kind kind, QFile& file);
};
