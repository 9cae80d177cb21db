/*
 * Converts between the decompressed bytes of an album design and its in-memory form. Both
 * directions walk the same fields in the same order and no field carries a tag, so a change on one
 * side must be mirrored on the other. Pictures stay encoded; reading only looks at the size they
 * declare.
 */
#include "catalogue/AlbumDesignFile.h"

#include "catalogue/DesignImage.h"
#include "io/ByteReader.h"
#include "io/ByteWriter.h"
#include "io/FormatError.h"

namespace {
const QByteArray Magic("ZQAT");
const QByteArray Version("30");

// A picture's bytes; throws when it declares more pixels than a design's
// picture may have.
QByteArray readImage(ByteReader& in)
{
    // A length of 0 gives an empty picture, which passes the check below because refusal() has no
    // objection to empty data.
    QByteArray image = in.readBytes(in.readInt32());
    const QString refusal = DesignImage::refusal(image);
    if (!refusal.isEmpty())
        throw FormatError(refusal.toStdString());
    return image;
}

void writeImage(ByteWriter& out, const QByteArray& image)
{
    // The length field is a signed 32-bit number, so a picture must stay below 2 GiB.
    out.writeInt32(static_cast<qint32>(image.size()));
    out.writeBytes(image);
}
}

AlbumDesign AlbumDesignFile::parse(const QByteArray& container)
{
    ByteReader in(container);
    if (in.readBytes(Magic.size()) != Magic)
        throw FormatError("not an album design");
    if (in.readBytes(Version.size()) != Version)
        throw FormatError("unsupported album design version");
    // The owner pointer stays null here; only albumTypeId tells which type the design belongs to.
    AlbumDesign design;
    design.albumTypeId = in.readInt32();
    design.id = in.readInt32();
    design.name = in.readShortString();
    design.picturePosition = in.readInt32();
    design.reserved1 = in.readInt32();
    design.defaultFontSize = in.readInt32();
    design.reserved2 = in.readInt32();
    design.text1 = in.readShortString();
    design.text2 = in.readShortString();
    design.previewData = readImage(in);
    design.backgroundData = readImage(in);
    return design;
}

QByteArray AlbumDesignFile::compose(const AlbumDesign& design)
{
    ByteWriter out;
    out.writeBytes(Magic);
    out.writeBytes(Version);
    out.writeInt32(design.albumTypeId);
    out.writeInt32(design.id);
    out.writeShortString(design.name);
    out.writeInt32(design.picturePosition);
    out.writeInt32(design.reserved1);
    out.writeInt32(design.defaultFontSize);
    out.writeInt32(design.reserved2);
    out.writeShortString(design.text1);
    out.writeShortString(design.text2);
    writeImage(out, design.previewData);
    writeImage(out, design.backgroundData);
    return out.take();
}
