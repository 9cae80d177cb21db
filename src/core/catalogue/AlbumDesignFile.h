#pragma once

#include "catalogue/AlbumDesign.h"

#include <QByteArray>

// The album design file (.zqat), decompressed: "ZQAT", "30", a 792-byte
// record, then the preview and the background image, each as an Int32 length
// and that many bytes.
class AlbumDesignFile {
public:
    static constexpr qint64 RecordSize = 792;

    // Throws FormatError on a wrong magic or version and on short data; image
    // lengths are checked against the data before anything is copied.
    static AlbumDesign parse(const QByteArray& container);
    static QByteArray compose(const AlbumDesign& design);
};
