/*
 * Converts order records to and from a flat binary stream and keeps that stream zlib-compressed on
 * disk. The stream is four lists in a fixed order, photos, posters, calendars and albums, each led
 * by its count; nothing else marks where a list starts. Every write function therefore has a
 * reader that must take the same fields in the same order, padding included. While reading, one
 * running line count is handed from parse down to the album pages, and each declared count is
 * checked before its records are read. Damage travels as a FormatError up to load, which turns it
 * into a false result.
 */
#include "order/OrderDataFile.h"

#include "io/ByteReader.h"
#include "io/ByteWriter.h"
#include "io/FormatError.h"
#include "io/Rounding.h"
#include "io/Zlib.h"
#include "order/OrderPathField.h"

#include <QFile>

namespace {
// Counts take 32 bits in the stream, whatever the width of the list's own size type.
qint32 countOf(qsizetype size)
{
    return static_cast<qint32>(size);
}

// Written as exactly 0 or 1; the readers accept any nonzero byte as true.
quint8 flag(bool value)
{
    return value ? 1 : 0;
}

// Adds `count` declared lines to `lines`; throws before anything is read
// for them when the order would then hold more than MaxLines.
void countLines(qint64& lines, qint64 count)
{
    // A negative count adds nothing, so it can't lower the running total and make room for more
    // lines. Rejecting it is left to the requireRecords call that follows.
    if (count > 0)
        lines += count;
    // The total is 64 bits wide, so adding even the largest 32-bit count can't wrap it past this
    // test.
    if (lines > OrderDataFile::MaxLines)
        throw FormatError("the order holds more than " + std::to_string(OrderDataFile::MaxLines) + " lines");
}

// A count read from the data: within the line budget, never negative, and
// `recordSize` bytes for each record must still follow.
qint32 readCount(ByteReader& in, qint64 recordSize, qint64& lines)
{
    const qint32 count = in.readInt32();
    // The budget is charged before the size check, and both come before the caller's loop, so an
    // absurd count ends the reading before a single record is built.
    countLines(lines, count);
    in.requireRecords(count, recordSize);
    return count;
}
}

// The five numbers that open a calendar or an album, with the page count last because the pages
// follow directly. readProduct takes them back in this order.
void OrderDataFile::writeProduct(ByteWriter& out, const OrderData::Product& product, qint32 pages)
{
    out.writeInt32(product.position);
    out.writeInt32(product.typeId);
    out.writeInt32(product.designId);
    out.writeInt32(product.copies);
    out.writeInt32(pages);
}

void OrderDataFile::writeCalendar(ByteWriter& out, const OrderData::Calendar& calendar)
{
    writeProduct(out, calendar, countOf(calendar.pages.size()));
    for (const auto& page : calendar.pages) {
        OrderPathField::write(out, page.path);
        out.writeInt32(page.designPageId);
        out.writeInt32(page.effectId);
        out.writeUInt8(flag(page.correction));
        out.writeUInt8(page.rotation);
        // Two flag-sized bytes and two zeros fill four bytes. The reader skips the zeros, so their
        // number has to stay equal on both sides.
        out.writeZeros(2);
    }
}

void OrderDataFile::writeAlbum(ByteWriter& out, const OrderData::Album& album)
{
    writeProduct(out, album, countOf(album.pages.size()));
    for (const auto& page : album.pages) {
        out.writeInt32(page.pageLayoutId);
        out.writeInt32(countOf(page.pictures.size()));
        // Both counts stand before the first picture, which lets the reader check the space for
        // pictures and texts together before it reads either.
        out.writeInt32(countOf(page.texts.size()));
        for (const auto& picture : page.pictures) {
            OrderPathField::write(out, picture.path);
            out.writeInt32(picture.effectId);
            out.writeUInt8(flag(picture.correction));
            out.writeUInt8(flag(picture.fit));
            out.writeUInt8(picture.rotation);
            out.writeZeros(1);
        }
        for (const auto& text : page.texts) {
            out.writeShortString(text.text);
            out.writeUInt8(text.alignment);
            out.writeZeros(3);
            out.writeInt32(text.colour);
            out.writeShortString(text.fontName);
            out.writeUInt8(text.style);
            out.writeUInt8(text.size);
            out.writeUInt8(flag(text.rotated));
            out.writeZeros(1);
        }
    }
}

// Even an empty order gives bytes: four zero counts, 16 bytes in all. save relies on there being
// something to compress.
QByteArray OrderDataFile::serialize(const OrderData& order)
{
    ByteWriter out;
    out.writeInt32(countOf(order.photos.size()));
    for (const auto& photo : order.photos) {
        OrderPathField::write(out, photo.path);
        out.writeInt32(photo.sizeId);
        out.writeInt32(photo.effectId);
        out.writeUInt8(flag(photo.fit));
        out.writeUInt8(flag(photo.autoCorrect));
        out.writeZeros(2);
        out.writeInt32(photo.copies);
    }
    out.writeInt32(countOf(order.posters.size()));
    for (const auto& poster : order.posters) {
        OrderPathField::write(out, poster.path);
        out.writeInt32(poster.mediumId);
        out.writeInt32(poster.effectId);
        // Rounding happens only on the way out, so 30.456 is stored as 30.46 while the record in
        // memory keeps its value. The reader takes the stored number as it is.
        out.writeDouble(roundTo(poster.widthCm, 2));
        out.writeDouble(roundTo(poster.heightCm, 2));
        out.writeUInt8(flag(poster.correction));
        out.writeZeros(3);
        out.writeInt32(poster.copies);
    }
    out.writeInt32(countOf(order.calendars.size()));
    for (const auto& calendar : order.calendars)
        writeCalendar(out, calendar);
    out.writeInt32(countOf(order.albums.size()));
    for (const auto& album : order.albums)
        writeAlbum(out, album);
    return out.take();
}

OrderData::Photo OrderDataFile::readPhoto(ByteReader& in)
{
    OrderData::Photo photo;
    photo.path = OrderPathField::read(in);
    photo.sizeId = in.readInt32();
    photo.effectId = in.readInt32();
    photo.fit = in.readUInt8() != 0;
    photo.autoCorrect = in.readUInt8() != 0;
    in.skip(2);
    photo.copies = in.readInt32();
    return photo;
}

OrderData::Poster OrderDataFile::readPoster(ByteReader& in)
{
    OrderData::Poster poster;
    poster.path = OrderPathField::read(in);
    poster.mediumId = in.readInt32();
    poster.effectId = in.readInt32();
    poster.widthCm = in.readDouble();
    poster.heightCm = in.readDouble();
    poster.correction = in.readUInt8() != 0;
    in.skip(3);
    poster.copies = in.readInt32();
    return poster;
}

// Hands the page count back through `pages` without checking it. The caller has to pass it to
// countLines and requireRecords before looping over it.
OrderData::Product OrderDataFile::readProduct(ByteReader& in, qint32& pages)
{
    OrderData::Product product;
    product.position = in.readInt32();
    product.typeId = in.readInt32();
    product.designId = in.readInt32();
    product.copies = in.readInt32();
    pages = in.readInt32();
    return product;
}

OrderData::Calendar OrderDataFile::readCalendar(ByteReader& in, qint64& lines)
{
    qint32 pages = 0;
    // The shared header fills the base part and the page list starts empty. `pages` has its value
    // only after this line, so the checks can't move above it.
    OrderData::Calendar calendar { readProduct(in, pages), {} };
    // Pages are charged to the same budget as the calendars themselves: one calendar with 12 pages
    // uses 13 lines.
    countLines(lines, pages);
    in.requireRecords(pages, CalendarPageSize);
    for (qint32 i = 0; i < pages; ++i) {
        OrderData::CalendarPage page;
        page.path = OrderPathField::read(in);
        page.designPageId = in.readInt32();
        page.effectId = in.readInt32();
        page.correction = in.readUInt8() != 0;
        page.rotation = in.readUInt8();
        in.skip(2);
        calendar.pages.append(page);
    }
    return calendar;
}

OrderData::AlbumPage OrderDataFile::readAlbumPage(ByteReader& in, qint64& lines)
{
    OrderData::AlbumPage page;
    page.pageLayoutId = in.readInt32();
    const qint32 pictures = in.readInt32();
    const qint32 texts = in.readInt32();
    countLines(lines, pictures);
    countLines(lines, texts);
    in.requireRecords(pictures, AlbumPictureSize);
    in.requireRecords(texts, AlbumTextSize);
    // Each list may fit alone while the two together don't. With 1000 bytes left, pictures needing
    // 600 and texts needing 600 both pass the separate checks, but the sum of 1200 fails here. The
    // separate checks come first so that these products are formed from counts already found
    // acceptable.
    in.requireRecords(1, pictures * AlbumPictureSize + texts * AlbumTextSize);
    for (qint32 i = 0; i < pictures; ++i) {
        OrderData::AlbumPicture picture;
        picture.path = OrderPathField::read(in);
        picture.effectId = in.readInt32();
        picture.correction = in.readUInt8() != 0;
        picture.fit = in.readUInt8() != 0;
        picture.rotation = in.readUInt8();
        in.skip(1);
        page.pictures.append(picture);
    }
    // The texts start only after the last picture, so the two loops can't be swapped or merged.
    for (qint32 i = 0; i < texts; ++i) {
        OrderData::AlbumText text;
        text.text = in.readShortString();
        text.alignment = in.readUInt8();
        in.skip(3);
        text.colour = in.readInt32();
        text.fontName = in.readShortString();
        text.style = in.readUInt8();
        text.size = in.readUInt8();
        text.rotated = in.readUInt8() != 0;
        in.skip(1);
        page.texts.append(text);
    }
    return page;
}

OrderData::Album OrderDataFile::readAlbum(ByteReader& in, qint64& lines)
{
    qint32 pages = 0;
    OrderData::Album album { readProduct(in, pages), {} };
    countLines(lines, pages);
    // Album pages differ in length, so only their fixed headers can be required at this point.
    // readAlbumPage checks the pictures and texts of each page once it knows their counts.
    in.requireRecords(pages, AlbumPageHeaderSize);
    for (qint32 i = 0; i < pages; ++i)
        album.pages.append(readAlbumPage(in, lines));
    return album;
}

// Builds the whole order or throws FormatError; no partly read order is returned. The single
// `lines` counter spans all four lists, so the limit holds for the order as a whole and not for
// each list.
OrderData OrderDataFile::parse(const QByteArray& data)
{
    ByteReader in(data);
    OrderData order;
    qint64 lines = 0;
    // The count is read in the loop's initialiser, so it is taken from the stream once, just
    // before the records it announces. The four loops must keep the order used by serialize.
    for (qint32 i = 0, n = readCount(in, PhotoSize, lines); i < n; ++i)
        order.photos.append(readPhoto(in));
    for (qint32 i = 0, n = readCount(in, PosterSize, lines); i < n; ++i)
        order.posters.append(readPoster(in));
    // The size given here is only the least a calendar can take, its header without pages;
    // readCalendar then checks the pages.
    for (qint32 i = 0, n = readCount(in, ProductHeaderSize, lines); i < n; ++i)
        order.calendars.append(readCalendar(in, lines));
    for (qint32 i = 0, n = readCount(in, ProductHeaderSize, lines); i < n; ++i)
        order.albums.append(readAlbum(in, lines));
    return order;
}

bool OrderDataFile::save(const QString& file, const OrderData& order, AtomicFile::Failure* failure)
{
    // 9 is zlib's strongest compression level, which costs time but not compatibility: the level
    // makes no difference to how the data is inflated.
    const QByteArray compressed = Zlib::deflate(serialize(order), 9);
    // A valid zlib stream is never empty, so an empty result can only mean that compression
    // failed. Returning here leaves a file already at this path untouched.
    if (compressed.isEmpty()) {
        if (failure)
            *failure = AtomicFile::failure(file, QStringLiteral("the order could not be compressed"));
        return false;
    }
    return AtomicFile::write(file, compressed, failure);
}

bool OrderDataFile::load(const QString& file, OrderData& order, QString* error)
{
    // MaxSize is handed over as the limit for inflating, because a small compressed file can
    // expand to a very large one.
    const auto data = Zlib::inflateFile(file, MaxSize, error);
    if (!data)
        return false;
    try {
        // The assignment happens only once parse has returned, so a damaged file leaves the
        // caller's order as it was.
        order = parse(*data);
        return true;
    } catch (const FormatError& damage) {
        // `error` may be null when the caller needs just the result. Only FormatError is turned
        // into a message here; other exceptions pass through to the caller.
        if (error)
            *error = QStringLiteral("not a saved order: ") + QString::fromUtf8(damage.what());
        return false;
    }
}
