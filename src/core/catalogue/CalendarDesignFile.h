#pragma once

#include "catalogue/CalendarDesign.h"

#include <QByteArray>

// The calendar design file (.zqct), decompressed: "ZQCT", "30", a 528-byte
// record, then five images (preview, cover landscape, cover portrait, page
// landscape, page portrait), each as an Int32 length and that many bytes.
class CalendarDesignFile {
public:
    static constexpr qint64 RecordSize = 528;

    // Throws FormatError on a wrong magic or version and on short data; image
    // lengths are checked against the data before anything is copied.
    static CalendarDesign parse(const QByteArray& container);
    static QByteArray compose(const CalendarDesign& design);
};
