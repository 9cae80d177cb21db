/*
 * Checks reading and writing of album and calendar design files, and how a price list takes the
 * designs in. Two helpers build the inflated bytes of a good design, which the tests pass on as
 * they are, damage, or deflate into a temporary file. Parsing throws FormatError on damaged bytes,
 * while the price list's loaders return false and attach nothing. Where the reason for a refusal
 * matters, the lab tool is run on the same file and its error output is searched.
 */
#include "TestSupport.h"
#include "catalogue/AlbumDesignFile.h"
#include "catalogue/CalendarDesignFile.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/DesignImage.h"
#include "catalogue/PriceList.h"
#include "io/Cp1250.h"
#include "io/ByteWriter.h"
#include "io/FormatError.h"
#include "io/Zlib.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The offsets noted up to 536 count from the end of the six magic bytes, while 798 counts from the
// start of the file: 6 + 536 + 256, as each short string fills 256 bytes whatever its text. The
// pictures come last because their lengths vary.
QByteArray albumBytes(qint32 typeId, const QByteArray& preview, const QByteArray& background)
{
    ByteWriter out;
    out.writeBytes("ZQAT30");
    out.writeInt32(typeId);
    out.writeInt32(3);                                   // 4: template id
    out.writeShortString(QStringLiteral("Esküvő"));      // 8
    out.writeInt32(5);                                   // 264: picture position
    out.writeInt32(-1);                                  // 268: reserved
    out.writeInt32(12);                                  // 272: default font size
    out.writeInt32(99);                                  // 276: reserved
    out.writeShortString(QStringLiteral("első"));        // 280
    out.writeShortString(QStringLiteral("második"));     // 536
    out.writeInt32(static_cast<qint32>(preview.size())); // 798
    out.writeBytes(preview);
    out.writeInt32(static_cast<qint32>(background.size()));
    out.writeBytes(background);
    return out.take();
}

// The fifth picture is `lastImage` when one is given.
QByteArray calendarBytes(qint32 typeId, const QByteArray& lastImage = {})
{
    ByteWriter out;
    out.writeBytes("ZQCT30");
    out.writeInt32(typeId);
    out.writeInt32(8);
    out.writeShortString(QStringLiteral("Őszi"));
    out.writeInt32(5);
    out.writeInt32(1);
    out.writeShortString(QStringLiteral("szöveg"));
    for (int i = 0; i < 5; ++i) {
        // Without a lastImage the pictures are a, bb, ccc, dddd and eeeee, so that a swapped or
        // misread picture shows in both its length and its letter. An empty lastImage counts as
        // none.
        const QByteArray image = i == 4 && !lastImage.isEmpty() ? lastImage : QByteArray(i + 1, static_cast<char>('a' + i));
        out.writeInt32(static_cast<qint32>(image.size()));
        out.writeBytes(image);
    }
    return out.take();
}

// Gives the list one album type with id 1 and one calendar type with id 2. Designs built with
// those ids find an owner; id 7, used further down, finds none.
void addTypes(PriceList& list)
{
    auto album = std::make_unique<AlbumType>();
    album->id = 1;
    list.albumTypes.push_back(std::move(album));
    auto calendar = std::make_unique<CalendarType>();
    calendar->id = 2;
    list.calendarTypes.push_back(std::move(calendar));
}
}

class tst_DesignFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void albumDesignLayout()
    {
        const QByteArray bytes = albumBytes(1, "PNG", "background");
        // The preview length, 3 for PNG, is stored with the lowest byte first. The explicit size
        // keeps the zero bytes in the expected value.
        QCOMPARE(bytes.mid(798, 4), QByteArray("\x03\x00\x00\x00", 4));
        const AlbumDesign design = AlbumDesignFile::parse(bytes);
        QCOMPARE(design.albumTypeId, 1);
        QCOMPARE(design.id, 3);
        QCOMPARE(design.name, QStringLiteral("Esküvő"));
        QCOMPARE(design.picturePosition, 5);
        QCOMPARE(design.reserved1, -1);
        QCOMPARE(design.defaultFontSize, 12);
        QCOMPARE(design.reserved2, 99);
        QCOMPARE(design.text1, QStringLiteral("első"));
        QCOMPARE(design.text2, QStringLiteral("második"));
        QCOMPARE(design.previewData, QByteArray("PNG"));
        QCOMPARE(design.backgroundData, QByteArray("background"));
        // Composing must give back the same bytes, so the reserved values -1 and 99 have to
        // survive parsing too.
        QCOMPARE(AlbumDesignFile::compose(design), bytes);
    }

    void calendarDesignLayout()
    {
        const QByteArray bytes = calendarBytes(2);
        // The first picture's length starts at 534: 6 magic bytes, two integers, a 256-byte
        // string, two integers and another 256-byte string. The literal is split before the a,
        // which would otherwise be read as part of the hex escape.
        QCOMPARE(bytes.mid(534, 5), QByteArray("\x01\x00\x00\x00" "a", 5));
        const CalendarDesign design = CalendarDesignFile::parse(bytes);
        QCOMPARE(design.calendarTypeId, 2);
        QCOMPARE(design.id, 8);
        QCOMPARE(design.name, QStringLiteral("Őszi"));
        QCOMPARE(design.picturePosition, 5);
        QCOMPARE(design.fitMode, 1);
        QCOMPARE(design.text, QStringLiteral("szöveg"));
        QCOMPARE(design.imageData[CalendarDesign::Preview], QByteArray("a"));
        QCOMPARE(design.imageData[CalendarDesign::PagePortrait], QByteArray("eeeee"));
        QCOMPARE(CalendarDesignFile::compose(design), bytes);
    }

    void damagedDesign_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("album");
        const QByteArray album = albumBytes(1, "PNG", "background");
        const QByteArray calendar = calendarBytes(2);
        QTest::newRow("empty") << QByteArray() << true;
        // A calendar's magic in front of an otherwise good album: the kind must be checked as well
        // as the version digits after it.
        QTest::newRow("album magic") << QByteArray("ZQCT").append(album.mid(4)) << true;
        QTest::newRow("album version") << QByteArray("ZQAT31").append(album.mid(6)) << true;
        // Byte 500 falls inside the first text, which runs from 286 to 541.
        QTest::newRow("album record cut") << album.left(500) << true;
        QTest::newRow("album image cut") << album.left(album.size() - 1) << true;
        // The background length sits at 805, after the preview length at 798 and the three bytes
        // of PNG. Four ff bytes read as -1.
        QTest::newRow("album negative length") << albumBytes(1, "PNG", "").replace(805, 4, "\xff\xff\xff\xff") << true;
        // Reads as 2147483647, the largest signed 32-bit length, with almost no data behind it.
        QTest::newRow("album huge length") << albumBytes(1, "", "").replace(798, 4, "\xff\xff\xff\x7f") << true;
        QTest::newRow("calendar magic") << QByteArray("ZQAT").append(calendar.mid(4)) << false;
        QTest::newRow("calendar version") << QByteArray("ZQCT31").append(calendar.mid(6)) << false;
        // Each picture takes four length bytes plus its data, so 5, 6 and 7 bytes cover the first
        // three and the cut falls just where the fourth length would begin.
        QTest::newRow("calendar fourth image missing") << calendar.left(534 + 5 + 6 + 7) << false;
        QTest::newRow("calendar huge length") << calendar.left(534).append("\xff\xff\xff\x7f") << false;
    }

    void damagedDesign()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, album);
        PriceList list;
        addTypes(list);
        if (album) {
            QVERIFY_THROWS_EXCEPTION(FormatError, AlbumDesignFile::parse(bytes));
            // The loader reports the same damage as false instead of throwing, and neither type
            // may have gained a design afterwards.
            QVERIFY(!list.loadAlbumDesign(bytes));
        } else {
            QVERIFY_THROWS_EXCEPTION(FormatError, CalendarDesignFile::parse(bytes));
            QVERIFY(!list.loadCalendarDesign(bytes));
        }
        QVERIFY(list.albumTypes[0]->designs.empty());
        QVERIFY(list.calendarTypes[0]->designs.empty());
    }

    // A few bytes of picture header that declare 15,000 x 15,000 pixels: the
    // design is refused, saying so, before anything is decoded.
    void hugePictureRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        // A binary greyscale PNM header with no pixel data after it, so the size can only come
        // from the header.
        const QByteArray huge("P5\n15000 15000\n255\n");
        QTest::newRow("album background") << albumBytes(1, "PNG", huge) << QStringLiteral("a.zqat");
        QTest::newRow("album preview") << albumBytes(1, huge, "") << QStringLiteral("a.zqat");
        QTest::newRow("calendar page") << calendarBytes(2, huge) << QStringLiteral("c.zqct");
    }

    void hugePictureRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        // Files on disk are deflated, whereas the loaders that take a QByteArray get the inflated
        // bytes.
        TestSupport::writeFile(file, Zlib::deflate(bytes));
        PriceList list;
        addTypes(list);
        // Both loaders must refuse each file: one meets the oversized picture, the other a design
        // of the wrong kind.
        QVERIFY(!list.loadAlbumDesign(file));
        QVERIFY(!list.loadCalendarDesign(file));
        // The loaders return only true or false, so the lab tool's error text shows that the
        // picture size was the cause.
        const TestSupport::LabResult dumped = TestSupport::runLab({ QStringLiteral("design"), QStringLiteral("dump"), file });
        QCOMPARE(dumped.exitCode, 1);
        QVERIFY2(dumped.err.contains("15000 x 15000 pixels"), dumped.err.constData());
    }

    void inflatingBeyondTheLimitRefused()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("big.zqat"));
        // The background alone is as long as the limit, so the fields around it push the inflated
        // size over. A run of zeros deflates well, which keeps the file itself small.
        TestSupport::writeFile(file, Zlib::deflate(albumBytes(1, "PNG", QByteArray(CatalogueFile::DesignInflateLimit, '\0'))));
        PriceList list;
        addTypes(list);
        QVERIFY(!list.loadAlbumDesign(file));
        const TestSupport::LabResult dumped = TestSupport::runLab({ QStringLiteral("design"), QStringLiteral("dump"), file });
        QCOMPARE(dumped.exitCode, 1);
        QVERIFY2(dumped.err.contains("inflates to more than " + QByteArray::number(CatalogueFile::DesignInflateLimit)),
                 dumped.err.constData());
    }

    void pictureLargerThanAPrintDecodedScaled()
    {
        QImage wide(6000, 30, QImage::Format_RGB32);
        wide.fill(Qt::darkCyan);
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&jpeg, "jpeg").write(wide));
        const AlbumDesign design = AlbumDesignFile::parse(albumBytes(1, "", jpeg.data()));
        // The height follows from keeping the proportions: 30 x 5000 / 6000 = 25. It is a fixed
        // number, so it fits only a LargestPrintSide of 5000 and must change along with that
        // constant.
        QCOMPARE(design.background().size(), QSize(DesignImage::LargestPrintSide, 25));
    }

    void designsAttachToTheirType()
    {
        PriceList list;
        addTypes(list);
        QVERIFY(list.loadAlbumDesign(albumBytes(1, "p", "b")));
        QVERIFY(list.loadCalendarDesign(calendarBytes(2)));
        QCOMPARE(list.albumTypes[0]->designs.size(), size_t(1));
        // The types are held by unique_ptr, so their addresses stay the same when the vector grows
        // and owner can be compared with them.
        QCOMPARE(list.albumTypes[0]->designs[0]->owner, list.albumTypes[0].get());
        QCOMPARE(list.calendarTypes[0]->designs.size(), size_t(1));
        QCOMPARE(list.calendarTypes[0]->designs[0]->owner, list.calendarTypes[0].get());
    }

    // An unknown type id is not damage: loading returns true, but the design is attached to
    // nothing.
    void designOfUnknownTypeIsIgnored()
    {
        PriceList list;
        addTypes(list);
        QVERIFY(list.loadAlbumDesign(albumBytes(7, "p", "b")));
        QVERIFY(list.loadCalendarDesign(calendarBytes(7)));
        QVERIFY(list.albumTypes[0]->designs.empty());
        QVERIFY(list.calendarTypes[0]->designs.empty());
    }

    void folderLoadsSortedAndSkipsDamaged()
    {
        QTemporaryDir dir;
        const QString albums = dir.filePath(QStringLiteral("albums"));
        // Written b before a, so that the order checked below comes from sorting and not from
        // creation.
        TestSupport::writeFile(albums + QStringLiteral("/b.zqat"), Zlib::deflate(albumBytes(1, "b", "")));
        TestSupport::writeFile(albums + QStringLiteral("/a.zqat"), Zlib::deflate(albumBytes(1, "a", "")));
        TestSupport::writeFile(albums + QStringLiteral("/c.zqat"), "not zlib");
        // The content is a good album design; only the extension keeps it out of the folder load.
        TestSupport::writeFile(albums + QStringLiteral("/d.zqct"), Zlib::deflate(albumBytes(1, "d", "")));
        // The whole design is 807 bytes long; 800 cuts through the preview's length field.
        TestSupport::writeFile(albums + QStringLiteral("/e.zqat"), Zlib::deflate(albumBytes(1, "e", "").left(800)));
        PriceList list;
        addTypes(list);
        QVERIFY(!list.loadAlbumDesign(albums + QStringLiteral("/c.zqat")));
        // One bad file does not fail the folder: c is refused when loaded by itself just above,
        // yet here the result is true and only a and b are attached.
        QVERIFY(list.loadAlbumDesigns(albums));
        QCOMPARE(list.albumTypes[0]->designs.size(), size_t(2));
        QCOMPARE(list.albumTypes[0]->designs[0]->previewData, QByteArray("a"));
        QCOMPARE(list.albumTypes[0]->designs[1]->previewData, QByteArray("b"));
        // A folder that does not exist counts as success with nothing to load.
        QVERIFY(list.loadCalendarDesigns(dir.filePath(QStringLiteral("missing"))));
    }
};

QTEST_GUILESS_MAIN(tst_DesignFiles)
#include "tst_DesignFiles.moc"
