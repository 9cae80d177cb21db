/*
 * Checks how a PriceList is read from its tagged container, and how CatalogueLoader completes it
 * with designs and effects. The container starts with a directory of tags, each with a size or
 * count and an offset, and the blocks follow; on disk the whole is compressed with zlib. The
 * helpers either compose a complete catalogue with PriceListWriter or lay out small containers by
 * hand, so that counts, offsets and lengths can be wrong on purpose. Many cases compare lists by
 * composing them again, which covers every field the writer stores.
 */
#include "TestSupport.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/CatalogueLoader.h"
#include "catalogue/PriceListRecords.h"
#include "catalogue/PriceListWriter.h"
#include "catalogue/TaggedContainerWriter.h"
#include "catalogue/PriceList.h"
#include "catalogue/TaggedContainer.h"
#include "io/Cp1250.h"
#include "io/Zlib.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The letters ő and ű exist in Windows-1250 but not in Latin-1, so a wrong code page would show up
// in the name.
const QString HungarianName = QStringLiteral("Fényes fotópapír 10x15 ő ű");

// A small catalogue with one entry of every kind and two album types.
void fillCatalogue(PriceList& list)
{
    list.reservedReal = 0.5;
    list.minimumOrderPrice = 1500;
    list.defaultPhotoSizeId = 2;
    list.currency = QStringLiteral("Ft");
    list.expiryDate = 46752.25;
    list.priceRounding = 0x1ff; // low byte -1
    auto size = std::make_unique<PhotoSize>();
    size->id = 2;
    size->name = HungarianName;
    size->unitPrice = 45.5;
    size->widthMm = 102;
    size->heightMm = 152;
    size->secondText = QStringLiteral("második");
    list.photoSizes.push_back(std::move(size));
    auto media = std::make_unique<PosterMedium>();
    media->id = 3;
    media->name = QStringLiteral("Vászon");
    list.posterMedia.push_back(std::move(media));
    // Two albums are needed: some tests empty or prune the first and check that the second comes
    // through. Their page layouts get the ids 11 and 12.
    for (qint32 id : { 1, 2 }) {
        auto album = std::make_unique<AlbumType>();
        album->id = id;
        album->name = QStringLiteral("Album %1").arg(id);
        auto pageLayout = std::make_unique<PageLayout>();
        pageLayout->id = 10 + id;
        // One place of each kind: pictureCount() is expected to be 1 for such a page, so just one
        // of the two kinds counts as a picture.
        for (qint32 kind : { 1, 2 }) {
            auto object = std::make_unique<LayoutPlace>();
            object->kind = kind;
            object->width = 100.25;
            pageLayout->places.push_back(std::move(object));
        }
        album->pageLayouts.push_back(std::move(pageLayout));
        list.albumTypes.push_back(std::move(album));
    }
    auto calendar = std::make_unique<CalendarType>();
    calendar->id = 5;
    calendar->price = 4900;
    // Thirteen pages with the ids 0 to 12, of which only the first is a cover.
    for (int i = 0; i < 13; ++i) {
        auto page = std::make_unique<CalendarPageLayout>();
        page->id = i;
        page->cover = i == 0;
        calendar->pages.push_back(std::move(page));
    }
    list.calendarTypes.push_back(std::move(calendar));
    auto transfer = std::make_unique<FeeTable>();
    transfer->id = 1;
    transfer->thirdFee = 990;
    list.transfers.push_back(std::move(transfer));
    auto transport = std::make_unique<Transport>();
    transport->id = 61;
    transport->name = QStringLiteral("Házhozszállítás");
    transport->needsAddress = true;
    transport->transferId = 1;
    list.transports.push_back(std::move(transport));
    auto update = std::make_unique<Endpoint>();
    update->name = QStringLiteral("upload");
    update->host = QStringLiteral("127.0.0.1");
    update->port = 2121;
    list.updates.push_back(std::move(update));
    list.fontNames = { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif") };
    list.priceListDocument = "MIME-Version: 1.0\r\n";
    // The length is given because the text holds a zero byte: 4 + 1 + 9 = 14. Without it the array
    // would end after "info".
    list.infoDocument = QByteArray("info\0with zero", 14);
}

QByteArray catalogueContainer()
{
    PriceList list;
    fillCatalogue(list);
    return PriceListWriter::compose(list);
}

// A container whose list tag `tag` claims `count` records at `offset`.
QByteArray listTagContainer(qint16 tag, qint32 count, qint32 offsetShift = 0)
{
    // With one entry the header takes 16 bytes: magic and version 4, the entry count 2, then 10
    // for the entry, whose offset is the last 4. The 64 zero bytes of the value start right after
    // it, whatever count is claimed.
    TaggedContainerWriter writer("ZQ", "30");
    writer.addEntry(tag, count);
    writer.beginValue(tag).writeZeros(64);
    QByteArray bytes = writer.data();
    if (offsetShift) {
        // Overwrites the entry's offset. A shift of 1000 gives 1016, while the container is only
        // 16 + 64 = 80 bytes long.
        ByteWriter offset;
        offset.writeInt32(16 + offsetShift);
        bytes.replace(12, 4, offset.data());
    }
    return bytes;
}

// A container whose list tag `tag` holds `count` records of zeros, each
// `recordSize` bytes.
QByteArray zeroRecordsContainer(qint16 tag, qint32 count, qint64 recordSize)
{
    // Here the data really is as long as the count says, so a refusal can only come from a limit
    // on the number of records and not from missing bytes.
    TaggedContainerWriter writer("ZQ", "30");
    writer.addEntry(tag, count);
    writer.beginValue(tag).writeZeros(count * recordSize);
    return writer.data();
}

// One album type of `pageLayouts` page layouts of `places` places each.
QByteArray albumPlacesContainer(qint32 pageLayouts, qint32 places)
{
    using namespace PriceListRecords;
    // Album types are nested: the fixed record is followed by the number of page layouts, and each
    // page layout by its number of places and the places themselves. The counts sit between the
    // records, so a reader has to take them in exactly this order.
    TaggedContainerWriter writer("ZQ", "30");
    writer.addEntry(8, 1);
    ByteWriter& out = writer.beginValue(8);
    out.writeZeros(AlbumTypeSize);
    out.writeInt32(pageLayouts);
    for (qint32 i = 0; i < pageLayouts; ++i) {
        out.writeZeros(AlbumPageTypeSize);
        out.writeInt32(places);
        out.writeZeros(places * AlbumPageObjectSize);
    }
    return writer.data();
}

QByteArray scalarsContainer(const QByteArray& currencyBlock)
{
    // Only the currency, tag 3, and the minimum order price, tag 1, are present. For the currency
    // the directory holds the length in bytes, so the block may have any length, while the price
    // is a double in a block of its own.
    TaggedContainerWriter writer("ZQ", "30");
    writer.addEntry(3, static_cast<qint32>(currencyBlock.size()));
    writer.addEntry(1, 1);
    writer.beginValue(3).writeBytes(currencyBlock);
    writer.beginValue(1).writeDouble(99.5);
    return writer.data();
}

void writeDesign(const QString& path, const QByteArray& magic, qint32 typeId, qint64 recordSize,
                 int images)
{
    // Layout of a design file before compression: magic, version, one fixed record that begins
    // with the type id, then the images, each with its length in front.
    ByteWriter out;
    out.writeBytes(magic);
    out.writeBytes("30");
    out.writeInt32(typeId);
    // The type id already took 4 bytes of the record, so only the rest is filled up to recordSize.
    out.writeZeros(recordSize - 4);
    for (int i = 0; i < images; ++i) {
        out.writeInt32(2);
        out.writeBytes("xy");
    }
    TestSupport::writeFile(path, Zlib::deflate(out.data()));
}
}

class tst_PriceList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsEveryPartFromTheFile()
    {
        QTemporaryDir dir;
        PriceList written;
        fillCatalogue(written);
        const QString path = dir.filePath(QStringLiteral("lumora.zq3"));
        QVERIFY(PriceListWriter::save(written, path));

        PriceList list;
        QVERIFY(list.loadFromFile(path));
        QCOMPARE(list.minimumOrderPrice, 1500.0);
        QCOMPARE(list.reservedReal, 0.5);
        QCOMPARE(list.defaultPhotoSizeId, 2);
        QCOMPARE(list.currency, QStringLiteral("Ft"));
        QCOMPARE(list.expiryDate, 46752.25);
        // Only the low byte of priceRounding counts here, read as a signed number: 0x1ff has the
        // low byte 0xff, which is -1.
        QCOMPARE(list.roundingPosition(), -1);
        QCOMPARE(list.photoSizes.size(), size_t(1));
        QCOMPARE(list.findPhotoSize(2)->name, HungarianName);
        QCOMPARE(list.findPhotoSize(2)->secondText, QStringLiteral("második"));
        // Owner pointers are not part of the file. Loading has to set them to the objects that now
        // hold the records, here and for the page layouts and places below.
        QCOMPARE(list.findPhotoSize(2)->owner, &list);
        QCOMPARE(list.findPosterMedia(3)->name, QStringLiteral("Vászon"));
        QCOMPARE(list.albumTypes.size(), size_t(2));
        const AlbumType* album = list.findAlbumType(2);
        QCOMPARE(album->pageLayouts.size(), size_t(1));
        QCOMPARE(album->pageLayouts[0]->owner, album);
        QCOMPARE(album->pageLayouts[0]->pictureCount(), 1);
        QCOMPARE(album->pageLayouts[0]->places[1]->pageLayout, album->pageLayouts[0].get());
        QCOMPARE(album->pageLayouts[0]->places[1]->width, 100.25);
        QCOMPARE(list.findCalendarType(5)->pages.size(), size_t(13));
        QVERIFY(list.findCalendarType(5)->pages[0]->cover);
        QVERIFY(!list.findCalendarType(5)->pages[1]->cover);
        QCOMPARE(list.findTransfer(1)->thirdFee, 990.0);
        QVERIFY(list.findTransport(61)->needsAddress);
        QCOMPARE(list.findTransport(61)->name, QStringLiteral("Házhozszállítás"));
        QCOMPARE(list.fontNames, QStringList({ QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif") }));
        QCOMPARE(list.priceListDocument, written.priceListDocument);
        QCOMPARE(list.infoDocument, written.infoDocument);
        // Effects do not come from the price list file; they are added afterwards with
        // addBuiltInEffects.
        QVERIFY(list.effects.empty());
        // Composing both lists again compares everything the writer stores, including the fields
        // not checked one by one above.
        QCOMPARE(PriceListWriter::compose(list), PriceListWriter::compose(written));
    }

    void findUpdateIgnoresLetterCase()
    {
        PriceList list;
        QVERIFY(list.loadFromContainer(catalogueContainer()));
        QVERIFY(list.findUpdate(QStringLiteral("UPLOAD")));
        QCOMPARE(list.findUpdate(QStringLiteral("UPLOAD"))->port, 2121);
        QVERIFY(!list.findUpdate(QStringLiteral("album")));
    }

    void directoryOrderIndependentOfBlockOrder()
    {
        // Re-lay the canonical container: directory in reverse tag order, the
        // blocks in yet another order.
        PriceList canonical;
        QVERIFY(canonical.loadFromContainer(catalogueContainer()));
        TaggedContainer source(catalogueContainer());
        // The tags in the order in which their blocks lie in the composed container, with 998
        // after 999. The loop below relies on it, since it takes the start of the next tag as the
        // end of a block.
        const QList<qint16> tags { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 999, 998 };
        QList<QByteArray> blocks;
        for (int i = 0; i < tags.size(); ++i) {
            const qint64 start = source.tagOffset(tags[i]);
            // The last block has no successor and runs to the end of the data.
            const qint64 end = i + 1 < tags.size() ? source.tagOffset(tags[i + 1]) : source.data().size();
            blocks.append(source.data().mid(start, end - start));
        }
        TaggedContainerWriter writer("ZQ", "30");
        for (int i = int(tags.size()) - 1; i >= 0; --i)
            writer.addEntry(tags[i], source.tagSize(tags[i]));
        // These are indexes into tags, not tag numbers. Each of 0 to 15 has to occur exactly once,
        // or a block would be missing or written twice.
        for (int i : { 8, 15, 3, 0, 12, 6, 1, 14, 9, 2, 13, 4, 11, 5, 10, 7 })
            writer.beginValue(tags[i]).writeBytes(blocks[i]);

        PriceList shuffled;
        QVERIFY(shuffled.loadFromContainer(writer.data()));
        QCOMPARE(PriceListWriter::compose(shuffled), PriceListWriter::compose(canonical));
    }

    void countZeroLeavesListEmptyAndLaterTagsLoad()
    {
        PriceList list;
        fillCatalogue(list);
        list.photoSizes.clear();
        // An empty nested list still has its count in the data. The reader must step over it to
        // find the second album, whose one page layout is checked below.
        list.albumTypes[0]->pageLayouts.clear();
        PriceList loaded;
        QVERIFY(loaded.loadFromContainer(PriceListWriter::compose(list)));
        QVERIFY(loaded.photoSizes.empty());
        QCOMPARE(loaded.posterMedia.size(), size_t(1));
        QVERIFY(loaded.albumTypes[0]->pageLayouts.empty());
        QCOMPARE(loaded.albumTypes[1]->pageLayouts.size(), size_t(1));
        QCOMPARE(loaded.fontNames.size(), 2);
    }

    void negativeCountIsAnEmptyList()
    {
        PriceList list;
        QVERIFY(list.loadFromContainer(listTagContainer(6, -1)));
        QVERIFY(list.photoSizes.empty());
        // This is the smallest qint32, written as a subtraction because 2147483648 itself does not
        // fit into an int. Negating it would overflow, so the reader must not turn a count around.
        QVERIFY(list.loadFromContainer(listTagContainer(13, -0x7fffffff - 1)));
        QVERIFY(list.fontNames.isEmpty());
    }

    void longestNameKeptAndTailIgnored()
    {
        const QByteArray name(255, 'n');
        ByteWriter record;
        record.writeInt32(4);
        // A name is a length byte followed by a field of 255 bytes. Here the length is 200, so the
        // 55 bytes after it are leftovers that must not show up in the name.
        record.writeUInt8(200);
        record.writeBytes(name.left(200));
        record.writeBytes(QByteArray(55, 'z')); // bytes after the length
        // Pads the record to its full size: 4 + 1 + 200 + 55 = 260 bytes are written so far. The
        // second record would be read from the wrong place if the first were shorter.
        record.writeZeros(PriceListRecords::PhotoSizeSize - record.pos());
        ByteWriter full;
        full.writeInt32(5);
        full.writeShortStringBytes(name);
        full.writeZeros(PriceListRecords::PhotoSizeSize - full.pos());
        TaggedContainerWriter writer("ZQ", "30");
        writer.addEntry(6, 2);
        writer.beginValue(6).writeBytes(record.data() + full.data());

        PriceList list;
        QVERIFY(list.loadFromContainer(writer.data()));
        QCOMPARE(list.findPhotoSize(4)->name, QString::fromLatin1(name.left(200)));
        QCOMPARE(list.findPhotoSize(5)->name.size(), 255);
    }

    void currencyText_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("currency");
        QTest::newRow("plain") << QByteArray("Ft") << QStringLiteral("Ft");
        // The length 10 keeps the zero byte and the text after it in the block, so it is the
        // reader that has to stop at the zero.
        QTest::newRow("stops at zero") << QByteArray("Ft\0garbage", 10) << QStringLiteral("Ft");
        QTest::newRow("windows-1250") << QByteArray("\x80 \xf5") << QStringLiteral("€ ő");
        // The block is 20000 bytes long, but only the first 10001 become text.
        QTest::newRow("at most 10001 bytes") << QByteArray(20000, 'C') << QString(10001, QLatin1Char('C'));
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void currencyText()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, currency);
        PriceList list;
        // An old value is set first, so that the row with an empty block shows that the load
        // clears the currency and does not skip it.
        list.currency = QStringLiteral("old");
        QVERIFY(list.loadFromContainer(scalarsContainer(block)));
        QCOMPARE(list.currency, currency);
        // The price lies behind the currency block and is found by its offset, however long the
        // currency is.
        QCOMPARE(list.minimumOrderPrice, 99.5);
    }

    void missingScalarsAreZero()
    {
        PriceList list;
        // Values from before the load must not survive when their tags are missing from the
        // container.
        list.expiryDate = 7;
        list.defaultPhotoSizeId = 7;
        list.priceListDocument = "old";
        QVERIFY(list.loadFromContainer(scalarsContainer("Ft")));
        QCOMPARE(list.expiryDate, 0.0);
        QCOMPARE(list.defaultPhotoSizeId, 0);
        QCOMPARE(list.priceRounding, 0);
        QVERIFY(list.priceListDocument.isEmpty());
    }

    void secondLoadReplacesLists()
    {
        PriceList list;
        QVERIFY(list.loadFromContainer(catalogueContainer()));
        // Effects are added between the two loads to show that a load drops them as well, although
        // it does not read any. Whoever reloads a list has to add them again.
        list.addBuiltInEffects(QStringLiteral("none"), QStringLiteral("grayscale"), QStringLiteral("sepia"));
        QCOMPARE(list.effects.size(), size_t(3));
        QVERIFY(list.loadFromContainer(catalogueContainer()));
        QCOMPARE(list.photoSizes.size(), size_t(1));
        QCOMPARE(list.albumTypes.size(), size_t(2));
        QCOMPARE(list.fontNames.size(), 2);
        QVERIFY(list.effects.empty());
    }

    void hostileContainer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray valid = catalogueContainer();
        QTest::newRow("zero length") << QByteArray();
        QTest::newRow("bad magic") << QByteArray("QZ30").append(valid.mid(4));
        QTest::newRow("bad version") << QByteArray("ZQ31").append(valid.mid(4));
        // The tags 6 to 13 are the lists. Each claims 2147483647 records with only 64 bytes of
        // data behind it, so the count must not be believed before the data is checked.
        for (int tag = 6; tag <= 13; ++tag)
            QTest::addRow("huge count, tag %d", tag) << listTagContainer(static_cast<qint16>(tag), 0x7fffffff);
        QTest::newRow("offset past end") << listTagContainer(6, 1, 1000);
        // For a document the directory holds a length in bytes: 1000 are claimed and 64 are there.
        QTest::newRow("blob beyond data") << listTagContainer(999, 1000);
        // left() returns everything when the cut is not below the size, so the composed catalogue
        // has to stay longer than 5000 bytes for the last of these rows to be damaged.
        for (qint64 cut : { 3, 5, 6, 40, 200, 1000, 5000 })
            QTest::addRow("truncated at %lld", cut) << valid.left(cut);
        QTest::newRow("truncated before the end") << valid.left(valid.size() - 1);
        QByteArray huge = valid;
        huge.replace(TaggedContainer(valid).tagOffset(8) + PriceListRecords::AlbumTypeSize, 4,
                     QByteArray("\xff\xff\xff\x7f", 4)); // page type count of the first album
        QTest::newRow("huge page type count") << huge;
        QByteArray random(4096, Qt::Uninitialized);
        // The fixed seed gives the same bytes in every run, so a failure can be repeated.
        QRandomGenerator generator(20261215);
        for (char& c : random)
            c = static_cast<char>(generator.bounded(256));
        QTest::newRow("random") << random;
        // The header announces two directory entries of 10 bytes each, but only 19 bytes follow,
        // so the second entry lacks its last byte.
        QTest::newRow("directory past the data") << QByteArray("ZQ30\x02\x00", 6).append(random.left(19));
    }

    void hostileContainer()
    {
        QFETCH(QByteArray, bytes);
        PriceList list;
        QVERIFY(!list.loadFromContainer(bytes));
        // Records read before the failure may stay in the list, but never more than the one photo
        // size and two album types of the valid catalogue.
        QVERIFY(list.photoSizes.size() <= 1);
        QVERIFY(list.albumTypes.size() <= 2);
    }

    void failedLoadKeepsWhatWasRead()
    {
        const QByteArray valid = catalogueContainer();
        // Tag 11 holds the transports. Cutting 100 bytes into that block ends the data inside the
        // first record, so the lists before it are complete and those from it on stay empty.
        const qint64 transports = TaggedContainer(valid).tagOffset(11);
        PriceList list;
        QVERIFY(!list.loadFromContainer(valid.left(transports + 100)));
        QCOMPARE(list.photoSizes.size(), size_t(1));
        QCOMPARE(list.transfers.size(), size_t(1));
        QVERIFY(list.transports.empty());
        QVERIFY(list.updates.empty());
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray packed = Zlib::deflate(catalogueContainer());
        QTest::newRow("empty file") << QByteArray();
        // The container itself is valid here but was not compressed, so the file must be refused
        // when it is inflated.
        QTest::newRow("not zlib") << catalogueContainer();
        QTest::newRow("cut zlib stream") << packed.left(packed.size() / 2);
        QTest::newRow("bad magic inside") << Zlib::deflate("XX30\0\0");
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.zq3"));
        TestSupport::writeFile(path, file);
        PriceList list;
        // The list is filled first: when the file cannot be read, the old contents must be gone
        // and not be mistaken for the new catalogue.
        QVERIFY(list.loadFromContainer(catalogueContainer()));
        QVERIFY(!list.loadFromFile(path));
        QVERIFY(list.photoSizes.empty());
        QVERIFY(!list.loadFromFile(dir.filePath(QStringLiteral("missing.zq3"))));
    }

    void listsBeyondWhatAPriceListHolds_data()
    {
        QTest::addColumn<QByteArray>("container");
        QTest::addColumn<QString>("error");
        using namespace PriceListRecords;
        // Exactly 10000 entries are still accepted. A row without an error text expects the load
        // to succeed, and the next row adds the one entry that is too many.
        QTest::newRow("most photo sizes") << zeroRecordsContainer(6, 10000, PhotoSizeSize) << QString();
        QTest::newRow("one photo size more") << zeroRecordsContainer(6, 10001, PhotoSizeSize)
                                             << QStringLiteral("a list of the price list holds more than 10000 entries");
        QTest::newRow("font names") << zeroRecordsContainer(13, 10001, FontNameSize)
                                    << QStringLiteral("a list of the price list holds more than 10000 entries");
        QTest::newRow("places of one page") << albumPlacesContainer(1, 10001)
                                            << QStringLiteral("a list of the price list holds more than 10000 entries");
        // Each page stays below the limit of 10000 for a single list, but 11 * 9500 = 104500
        // places together exceed the limit for the whole price list.
        QTest::newRow("places of all pages") << albumPlacesContainer(11, 9500)
                                             << QStringLiteral("the price list holds more than 100000 records");
        TaggedContainerWriter document("ZQ", "30");
        // The document alone is as long as the inflate limit, so the header in front of it takes
        // the container over. Zeros compress well, so the file itself stays small.
        document.addEntry(999, CatalogueFile::PriceListInflateLimit);
        document.beginValue(999).writeZeros(CatalogueFile::PriceListInflateLimit);
        QTest::newRow("inflated size") << document.data() << QStringLiteral("inflates to more than");
    }

    // Each refused before its records are built, with the reason.
    void listsBeyondWhatAPriceListHolds()
    {
        QFETCH(QByteArray, container);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.zq3"));
        TestSupport::writeFile(path, Zlib::deflate(container));
        PriceList list;
        QString reason;
        // The expected result follows from the error column: loading succeeds exactly when the row
        // names no error.
        QCOMPARE(list.loadFromFile(path, &reason), error.isEmpty());
        QVERIFY2(reason.contains(error), qPrintable(reason));
        if (!error.isEmpty())
            QVERIFY(list.photoSizes.empty());
    }

    void loaderPrunesTypesWithoutDesignsAndAddsEffects()
    {
        QTemporaryDir dir;
        PriceList written;
        fillCatalogue(written);
        QVERIFY(PriceListWriter::save(written, dir.filePath(QStringLiteral("lumora.zq3"))));
        // Of the three album designs only this one counts. The next belongs to a type the price
        // list does not have, and the last has one image where two are needed. Type 1 is thus left
        // without a design and is removed.
        writeDesign(dir.filePath(QStringLiteral("albums/b.zqat")), "ZQAT", 2, 792, 2);
        writeDesign(dir.filePath(QStringLiteral("albums/a.zqat")), "ZQAT", 7, 792, 2); // no type 7
        writeDesign(dir.filePath(QStringLiteral("albums/c.zqat")), "ZQAT", 2, 792, 1); // damaged
        writeDesign(dir.filePath(QStringLiteral("calendars/x.zqct")), "ZQCT", 5, 528, 5);

        PriceList list;
        QVERIFY(CatalogueLoader::load(list, dir.filePath(QStringLiteral("lumora.zq3")), dir.path(),
                                      { QStringLiteral("nincs"), QStringLiteral("szürke"), QStringLiteral("szépia") }));
        QCOMPARE(list.albumTypes.size(), size_t(1));
        QCOMPARE(list.albumTypes[0]->id, 2);
        QCOMPARE(list.albumTypes[0]->designs.size(), size_t(1));
        QCOMPARE(list.albumTypes[0]->designs[0]->owner, list.albumTypes[0].get());
        QCOMPARE(list.calendarTypes.size(), size_t(1));
        QCOMPARE(list.effects.size(), size_t(3));
        QCOMPARE(list.effects[0]->id, 0);
        // The ids do not follow the position in the list: the three effects have the ids 0, 2 and
        // 1, so code must not use an id as an index.
        QCOMPARE(list.effects[1]->id, 2);
        QCOMPARE(list.effects[1]->name, QStringLiteral("szürke"));
        QCOMPARE(list.effects[2]->id, 1);
    }

    void loaderGoesOnAfterAFailedLoad()
    {
        QTemporaryDir dir;
        PriceList list;
        // The load reports the failure, yet the effects are still added. With no names passed in,
        // the first effect gets the default name "none".
        QVERIFY(!CatalogueLoader::load(list, dir.filePath(QStringLiteral("missing.zq3")), dir.path(), {}));
        QVERIFY(list.albumTypes.empty());
        QCOMPARE(list.effects.size(), size_t(3));
        QCOMPARE(list.effects[0]->name, QStringLiteral("none"));
    }
};

QTEST_GUILESS_MAIN(tst_PriceList)
#include "tst_PriceList.moc"
