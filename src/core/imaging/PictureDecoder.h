#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QFile;
class QImageReader;

// Decoding of picture files at a small size, in display orientation (the
// file's EXIF orientation applied) and in sRGB (a colour profile the file
// carries converted). Pure functions of the file: safe on any
// thread, so thumbnails and previews are made on a thread pool while the
// interface thread only receives the results.
class PictureDecoder {
public:
    // The thumbnail at exactly `target`: scaled from the JPEG thumbnail of
    // the file's EXIF block when it has one, else decoded at reduced scale
    // (libjpeg's DCT scaling) and finished with a smooth scale. Null when the
    // file cannot be decoded or `target` is empty.
    static QImage thumbnail(const QString& path, QSize target);
    // The picture at exactly `target`, decoded at reduced scale where the
    // decoder can, finished with `mode`. `target` equal to the display size
    // decodes the whole picture. Null when it cannot be decoded.
    static QImage scaled(const QString& path, QSize target, Qt::TransformationMode mode);
    // Whether the file is a JPEG cut short: its data ends before the
    // end-of-image marker (an interrupted copy or download), so that a
    // decoder fills the rest of the picture grey. Reads the file's last two
    // bytes; only a file that does not end in the marker (data appended
    // after the picture, or a cut) is walked through its markers. False for
    // other formats and unreadable files.
    static bool isTruncated(const QString& path);
    // The same for a file open for reading; its position is changed.
    static bool isTruncated(QFile& file);
    // The pixel size in display orientation that `reader`'s header tells
    // (it is set to apply the EXIF orientation); empty when it tells none.
    static QSize headerSize(QImageReader& reader);
    // The JPEG thumbnail of the file's EXIF block; empty without one.
    static QByteArray embeddedThumbnail(const QString& path);
};
