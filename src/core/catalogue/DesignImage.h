#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The pictures a design file holds (previews, backgrounds, calendar pages),
// decoded with their size known before any pixel is. Any thread.
class DesignImage {
public:
    // Designs are drawn for album and calendar pages of at most A3 (42 cm)
    // printed at 300 dpi, 4,961 pixels; a larger picture is decoded scaled
    // so that its longer side is this many pixels (JPEGs scale in the DCT).
    static constexpr int LargestPrintSide = 5000;
    // A picture that declares more pixels than this (twice an A3 page at
    // 300 dpi) is not a design's and is refused undecoded: decoding it
    // would take hundreds of megabytes before it could be scaled.
    static constexpr qint64 MaxPixels = qint64(40) * 1000 * 1000;

    // Why the picture is refused (it declares more than MaxPixels), naming
    // its size; empty when it may be decoded, also when it declares no size
    // (a damaged picture then decodes to a null image).
    static QString refusal(const QByteArray& data);
    // The decoded picture, scaled down to LargestPrintSide where larger; a
    // null image when it cannot be decoded or is refused.
    static QImage decode(const QByteArray& data);
};
