#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG files with an EXIF block built in code: an orientation tag (1..8)
// and, when given, an embedded JPEG thumbnail.
namespace ExifJpeg {
QByteArray jpegBytes(const QImage& image, int quality = 90);
QByteArray withExif(const QImage& stored, int orientation, const QImage& thumbnail = QImage());
// Writes withExif(...) to `path`; returns the path, empty on failure.
QString save(const QString& path, const QImage& stored, int orientation, const QImage& thumbnail = QImage());
// Four quadrants: top left red, top right green, bottom left blue, bottom
// right white.
QImage quadrants(QSize size);
}
