/*
 * Reads and writes the fixed part of each catalogue record in its binary form, as pairs of
 * overloads picked by the record type. The order of the calls is the file format, so both
 * functions of a pair must change together. Gaps in the layout are skipped on reading and filled
 * with zeros on writing, while the reserved fields are carried through unchanged. Owners, record
 * counts and nested lists are not touched here and remain the caller's work.
 */
#include "catalogue/PriceListRecords.h"

#include "catalogue/AlbumType.h"
#include "catalogue/CalendarType.h"
#include "catalogue/PhotoSize.h"
#include "catalogue/PosterMedium.h"
#include "catalogue/FeeTable.h"
#include "catalogue/Transport.h"
#include "catalogue/Endpoint.h"

namespace PriceListRecords {

// Fills the object in place, field by field, so if a read throws on short data the fields before
// it are already set.
void read(ByteReader& in, PhotoSize& size)
{
    size.id = in.readInt32();
    size.name = in.readShortString();
    in.skip(4);
    size.unitPrice = in.readDouble();
    size.reservedReal = in.readDouble();
    size.minimumQuantity = in.readInt32();
    // The four-byte quantity and this gap together take eight bytes before the next doubles.
    // Dropping the skip would shift every later field by four bytes.
    in.skip(4);
    size.widthMm = in.readDouble();
    size.heightMm = in.readDouble();
    size.acceptableDpi = in.readInt32();
    size.goodDpi = in.readInt32();
    size.reserved = in.readInt32();
    size.secondText = in.readShortString();
    in.skip(4);
}

// Writes zeros wherever read() skips, with the same lengths. Whatever bytes a source file had in
// those gaps are therefore not reproduced.
void write(ByteWriter& out, const PhotoSize& size)
{
    out.writeInt32(size.id);
    out.writeShortString(size.name);
    out.writeZeros(4);
    out.writeDouble(size.unitPrice);
    out.writeDouble(size.reservedReal);
    out.writeInt32(size.minimumQuantity);
    out.writeZeros(4);
    out.writeDouble(size.widthMm);
    out.writeDouble(size.heightMm);
    out.writeInt32(size.acceptableDpi);
    out.writeInt32(size.goodDpi);
    out.writeInt32(size.reserved);
    out.writeShortString(size.secondText);
    out.writeZeros(4);
}

// Five doubles follow one another here. Swapping two of them would still consume the right number
// of bytes, so the mistake would show up only as wrong prices or sizes, never as a read error.
void read(ByteReader& in, PosterMedium& media)
{
    media.id = in.readInt32();
    media.name = in.readShortString();
    in.skip(4);
    media.pricePerSquareMetre = in.readDouble();
    media.reservedReal = in.readDouble();
    media.minimumCharge = in.readDouble();
    media.maxShortSideCm = in.readDouble();
    media.maxLongSideCm = in.readDouble();
    media.acceptableDpi = in.readInt32();
    media.goodDpi = in.readInt32();
    media.reserved = in.readInt32();
    // The gap closes the record: three int32 values and four bytes make 16. It must be consumed
    // even though no field follows, or the next record would start four bytes early.
    in.skip(4);
}

void write(ByteWriter& out, const PosterMedium& media)
{
    out.writeInt32(media.id);
    out.writeShortString(media.name);
    out.writeZeros(4);
    out.writeDouble(media.pricePerSquareMetre);
    out.writeDouble(media.reservedReal);
    out.writeDouble(media.minimumCharge);
    out.writeDouble(media.maxShortSideCm);
    out.writeDouble(media.maxLongSideCm);
    out.writeInt32(media.acceptableDpi);
    out.writeInt32(media.goodDpi);
    out.writeInt32(media.reserved);
    out.writeZeros(4);
}

// Leaves pageLayouts and designs alone; they are not part of this fixed record.
void read(ByteReader& in, AlbumType& type)
{
    type.id = in.readInt32();
    type.name = in.readShortString();
    in.skip(4);
    type.pageWidth = in.readDouble();
    type.pageHeight = in.readDouble();
    type.minimumPages = in.readInt32();
    type.maximumPages = in.readInt32();
    type.acceptableDpi = in.readInt32();
    type.goodDpi = in.readInt32();
    type.reserved = in.readInt32();
    // Five int32 values take 20 bytes, and the gap brings them to 24 before the prices.
    in.skip(4);
    type.basePrice = in.readDouble();
    type.pricePerPage = in.readDouble();
    type.reservedReal = in.readDouble();
}

void write(ByteWriter& out, const AlbumType& type)
{
    out.writeInt32(type.id);
    out.writeShortString(type.name);
    out.writeZeros(4);
    out.writeDouble(type.pageWidth);
    out.writeDouble(type.pageHeight);
    out.writeInt32(type.minimumPages);
    out.writeInt32(type.maximumPages);
    out.writeInt32(type.acceptableDpi);
    out.writeInt32(type.goodDpi);
    out.writeInt32(type.reserved);
    out.writeZeros(4);
    out.writeDouble(type.basePrice);
    out.writeDouble(type.pricePerPage);
    out.writeDouble(type.reservedReal);
}

// Has no gap after the name, unlike the larger records. The places of the layout are separate
// records with their own overload.
void read(ByteReader& in, PageLayout& pageLayout)
{
    pageLayout.id = in.readInt32();
    pageLayout.name = in.readShortString();
}

void write(ByteWriter& out, const PageLayout& pageLayout)
{
    out.writeInt32(pageLayout.id);
    out.writeShortString(pageLayout.name);
}

// Two int32 values and four doubles, 40 bytes without a gap. Top comes before left in the file, so
// the pair must not be reordered to the more usual left, top.
void read(ByteReader& in, LayoutPlace& object)
{
    object.reserved = in.readInt32();
    object.kind = in.readInt32();
    object.width = in.readDouble();
    object.height = in.readDouble();
    object.top = in.readDouble();
    object.left = in.readDouble();
}

void write(ByteWriter& out, const LayoutPlace& object)
{
    out.writeInt32(object.reserved);
    out.writeInt32(object.kind);
    out.writeDouble(object.width);
    out.writeDouble(object.height);
    out.writeDouble(object.top);
    out.writeDouble(object.left);
}

// Close to the album record but not interchangeable with it: there are no page limits and there is
// one price instead of two, which makes it 16 bytes shorter.
void read(ByteReader& in, CalendarType& type)
{
    type.id = in.readInt32();
    type.name = in.readShortString();
    in.skip(4);
    type.pageWidth = in.readDouble();
    type.pageHeight = in.readDouble();
    type.acceptableDpi = in.readInt32();
    type.goodDpi = in.readInt32();
    type.reserved = in.readInt32();
    // Three int32 values take 12 bytes here, and the gap brings them to 16.
    in.skip(4);
    type.price = in.readDouble();
    type.reservedReal = in.readDouble();
}

void write(ByteWriter& out, const CalendarType& type)
{
    out.writeInt32(type.id);
    out.writeShortString(type.name);
    out.writeZeros(4);
    out.writeDouble(type.pageWidth);
    out.writeDouble(type.pageHeight);
    out.writeInt32(type.acceptableDpi);
    out.writeInt32(type.goodDpi);
    out.writeInt32(type.reserved);
    out.writeZeros(4);
    out.writeDouble(type.price);
    out.writeDouble(type.reservedReal);
}

// The landscape group comes first and the portrait group second, each as width, height, top, left.
void read(ByteReader& in, CalendarPageLayout& page)
{
    page.id = in.readInt32();
    page.name = in.readShortString();
    in.skip(4);
    page.landscapeWidth = in.readDouble();
    page.landscapeHeight = in.readDouble();
    page.landscapeTop = in.readDouble();
    page.landscapeLeft = in.readDouble();
    page.portraitWidth = in.readDouble();
    page.portraitHeight = in.readDouble();
    page.portraitTop = in.readDouble();
    page.portraitLeft = in.readDouble();
    // Any non-zero byte counts as true. A stored 255 is read as true and written back as 1.
    page.cover = in.readUInt8() != 0;
    // The flag byte and these seven make eight, so the record ends after a whole number of
    // eight-byte units following the doubles.
    in.skip(7);
}

void write(ByteWriter& out, const CalendarPageLayout& page)
{
    out.writeInt32(page.id);
    out.writeShortString(page.name);
    out.writeZeros(4);
    out.writeDouble(page.landscapeWidth);
    out.writeDouble(page.landscapeHeight);
    out.writeDouble(page.landscapeTop);
    out.writeDouble(page.landscapeLeft);
    out.writeDouble(page.portraitWidth);
    out.writeDouble(page.portraitHeight);
    out.writeDouble(page.portraitTop);
    out.writeDouble(page.portraitLeft);
    out.writeUInt8(page.cover ? 1 : 0);
    out.writeZeros(7);
}

// Takes 56 bytes: the id, a four-byte gap and three pairs of limit and fee. Each limit is directly
// followed by its own fee.
void read(ByteReader& in, FeeTable& transfer)
{
    transfer.id = in.readInt32();
    in.skip(4);
    transfer.firstLimit = in.readDouble();
    transfer.firstFee = in.readDouble();
    transfer.secondLimit = in.readDouble();
    transfer.secondFee = in.readDouble();
    transfer.thirdLimit = in.readDouble();
    transfer.thirdFee = in.readDouble();
}

void write(ByteWriter& out, const FeeTable& transfer)
{
    out.writeInt32(transfer.id);
    out.writeZeros(4);
    out.writeDouble(transfer.firstLimit);
    out.writeDouble(transfer.firstFee);
    out.writeDouble(transfer.secondLimit);
    out.writeDouble(transfer.secondFee);
    out.writeDouble(transfer.thirdLimit);
    out.writeDouble(transfer.thirdFee);
}

// Eight strings, with mapRegion between the first and the second. The name comes last among them,
// not next to the id as in the other named records.
void read(ByteReader& in, Transport& transport)
{
    transport.id = in.readInt32();
    transport.shortText = in.readShortString();
    transport.mapRegion = in.readInt32();
    transport.detailLine1 = in.readShortString();
    transport.detailLine2 = in.readShortString();
    transport.email = in.readShortString();
    transport.linkText = in.readShortString();
    transport.linkTarget = in.readShortString();
    transport.titlePrefix = in.readShortString();
    transport.name = in.readShortString();
    transport.transferId = in.readInt32();
    transport.needsAddress = in.readUInt8() != 0;
    // One flag byte and three skipped bytes fill four, the size of the int32 before them.
    in.skip(3);
}

// The flag is written as exactly 0 or 1, followed by three zero bytes to match the skip in read().
void write(ByteWriter& out, const Transport& transport)
{
    out.writeInt32(transport.id);
    out.writeShortString(transport.shortText);
    out.writeInt32(transport.mapRegion);
    out.writeShortString(transport.detailLine1);
    out.writeShortString(transport.detailLine2);
    out.writeShortString(transport.email);
    out.writeShortString(transport.linkText);
    out.writeShortString(transport.linkTarget);
    out.writeShortString(transport.titlePrefix);
    out.writeShortString(transport.name);
    out.writeInt32(transport.transferId);
    out.writeUInt8(transport.needsAddress ? 1 : 0);
    out.writeZeros(3);
}

// Five strings between int32 values, with no gaps, so no bytes are lost between reading and
// writing the numbers.
void read(ByteReader& in, Endpoint& update)
{
    update.id = in.readInt32();
    update.name = in.readShortString();
    update.host = in.readShortString();
    update.remotePath = in.readShortString();
    update.user = in.readShortString();
    update.password = in.readShortString();
    update.port = in.readInt32();
    update.reserved = in.readInt32();
}

void write(ByteWriter& out, const Endpoint& update)
{
    out.writeInt32(update.id);
    out.writeShortString(update.name);
    out.writeShortString(update.host);
    out.writeShortString(update.remotePath);
    out.writeShortString(update.user);
    out.writeShortString(update.password);
    out.writeInt32(update.port);
    out.writeInt32(update.reserved);
}

}
