/*
 * Converts between the decompressed bytes of a calendar design and its in-memory form. Fields are
 * read and written by position, so both functions must keep the same order. The pictures follow
 * the fields in array order and stay encoded.
 */
#include "catalogue/CalendarDesignFile.h"

#include "catalogue/DesignImage.h"
#include "io/ByteReader.h"
#include "io/ByteWriter.h"
#include "io/FormatError.h"

namespace {
const QByteArray Magic("ZQCT");
const QByteArray Version("30");
}

CalendarDesign CalendarDesignFile::parse(const QByteArray& container)
{
    ByteReader in(container);
    if (in.readBytes(Magic.size()) != Magic)
        throw FormatError("not a calendar design");
    if (in.readBytes(Version.size()) != Version)
        throw FormatError("unsupported calendar design version");
    CalendarDesign design;
    // The type is known by its number only; the owner pointer stays null.
    design.calendarTypeId = in.readInt32();
    design.id = in.readInt32();
    design.name = in.readShortString();
    design.picturePosition = in.readInt32();
    design.fitMode = in.readInt32();
    design.text = in.readShortString();
    // The file holds no picture count: the array's size fixes it at five, and an absent picture
    // still needs its zero length.
    for (QByteArray& image : design.imageData) {
        image = in.readBytes(in.readInt32());
        // One oversized picture rejects the whole design, not just that picture.
        const QString refusal = DesignImage::refusal(image);
        if (!refusal.isEmpty())
            throw FormatError(refusal.toStdString());
    }
    return design;
}

QByteArray CalendarDesignFile::compose(const CalendarDesign& design)
{
    ByteWriter out;
    out.writeBytes(Magic);
    out.writeBytes(Version);
    out.writeInt32(design.calendarTypeId);
    out.writeInt32(design.id);
    out.writeShortString(design.name);
    out.writeInt32(design.picturePosition);
    out.writeInt32(design.fitMode);
    out.writeShortString(design.text);
    for (const QByteArray& image : design.imageData) {
        out.writeInt32(static_cast<qint32>(image.size()));
        out.writeBytes(image);
    }
    return out.take();
}
