/*
 * Serialises a price list in memory and hands the finished bytes to CatalogueFile.
 * TaggedContainerWriter needs every directory entry before the first value, so compose works in
 * two passes: it declares tags with sizes or counts, then appends the values. The two passes must
 * name the same tags and agree on each count. Album and calendar types carry nested lists, which
 * two helpers write with an Int32 count in front of each.
 */
#include "catalogue/PriceListWriter.h"

#include "catalogue/CatalogueFile.h"
#include "catalogue/PriceListRecords.h"
#include "catalogue/TaggedContainerWriter.h"
#include "catalogue/PriceList.h"
#include "io/Cp1250.h"

namespace {
// Narrows the list length to the Int32 used for counts in the file; the list must not hold more
// than 2,147,483,647 items.
template <typename T>
qint32 count(const std::vector<std::unique_ptr<T>>& list)
{
    return static_cast<qint32>(list.size());
}

// Appends the records back to back without a count, so the caller must already have stored one, in
// the directory or just before. The list must not contain null pointers, as each item is
// dereferenced.
template <typename T>
void writeRecords(ByteWriter& out, const std::vector<std::unique_ptr<T>>& list)
{
    for (const auto& item : list)
        PriceListRecords::write(out, *item);
}

// Writes the tree depth first. One type with two layouts of three places gives: type, 2, layout,
// 3, three places, layout, 3, three places. The number of types themselves is in directory entry
// 8.
void writeAlbumTypes(ByteWriter& out, const PriceList& list)
{
    for (const auto& type : list.albumTypes) {
        PriceListRecords::write(out, *type);
        out.writeInt32(count(type->pageLayouts));
        for (const auto& pageLayout : type->pageLayouts) {
            PriceListRecords::write(out, *pageLayout);
            out.writeInt32(count(pageLayout->places));
            writeRecords(out, pageLayout->places);
        }
    }
}

// The same scheme with one level less: each type is followed by its page count and then by its
// pages.
void writeCalendarTypes(ByteWriter& out, const PriceList& list)
{
    for (const auto& type : list.calendarTypes) {
        PriceListRecords::write(out, *type);
        out.writeInt32(count(type->pages));
        writeRecords(out, type->pages);
    }
}
}

QByteArray PriceListWriter::compose(const PriceList& list)
{
    // Encoded ahead of the directory because entry 3 needs the length in encoded bytes, and the
    // same bytes are written later as the value.
    const QByteArray currency = Cp1250::encode(list.currency);
    TaggedContainerWriter container("ZQ", "30");
    // The 16 entries fix where the values start: 6 header bytes plus 16 x 10 give 166. The Double
    // of tag 0 therefore lies at 166 and that of tag 1 at 174.
    container.addEntry(0, 1);
    container.addEntry(1, 1);
    container.addEntry(2, 1);
    container.addEntry(3, static_cast<qint32>(currency.size()));
    container.addEntry(4, 1);
    container.addEntry(5, 1);
    container.addEntry(6, count(list.photoSizes));
    container.addEntry(7, count(list.posterMedia));
    container.addEntry(8, count(list.albumTypes));
    container.addEntry(9, count(list.calendarTypes));
    container.addEntry(10, count(list.transfers));
    container.addEntry(11, count(list.transports));
    container.addEntry(12, count(list.updates));
    container.addEntry(13, static_cast<qint32>(list.fontNames.size()));
    container.addEntry(999, static_cast<qint32>(list.priceListDocument.size()));
    container.addEntry(998, static_cast<qint32>(list.infoDocument.size()));

    container.beginValue(0).writeDouble(list.reservedReal);
    container.beginValue(1).writeDouble(list.minimumOrderPrice);
    container.beginValue(2).writeInt32(list.defaultPhotoSizeId);
    container.beginValue(3).writeBytes(currency);
    container.beginValue(4).writeDouble(list.expiryDate);
    container.beginValue(5).writeInt32(list.priceRounding);
    writeRecords(container.beginValue(6), list.photoSizes);
    writeRecords(container.beginValue(7), list.posterMedia);
    writeAlbumTypes(container.beginValue(8), list);
    writeCalendarTypes(container.beginValue(9), list);
    writeRecords(container.beginValue(10), list.transfers);
    writeRecords(container.beginValue(11), list.transports);
    writeRecords(container.beginValue(12), list.updates);
    // Font names are plain strings without a record class, so they are written one by one here;
    // entry 13 holds their number.
    ByteWriter& fonts = container.beginValue(13);
    for (const QString& font : list.fontNames)
        fonts.writeShortString(font);
    container.beginValue(999).writeBytes(list.priceListDocument);
    container.beginValue(998).writeBytes(list.infoDocument);
    return container.data();
}

bool PriceListWriter::save(const PriceList& list, const QString& fileName, QString* error)
{
    // compose finishes before the file function is called, so a FormatError thrown while building
    // leaves the target file untouched.
    return CatalogueFile::write(fileName, compose(list), error);
}
