/*
 * Checks the binary form of OrderData: the exact bytes, a save and load round trip, and the
 * refusal of bad input. The data is four sections, for photos, posters, calendars and albums, each
 * led by a 32-bit little-endian count, and the file holds it as one zlib stream.
 * OrderDataFile::parse reports bad bytes by throwing FormatError, while load returns false and can
 * fill in an error text. Many tests edit the bytes of one sample order at computed offsets, so a
 * change to that sample or to a record's size shifts those offsets too.
 */
#include "TestSupport.h"
#include "io/FormatError.h"
#include "io/Zlib.h"
#include "order/OrderDataFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
// The sample includes the awkward cases: a path too long for one piece, pages and places with
// empty paths, measures that need rounding, and an album page with no pictures or texts. The
// offsets in the tests below depend on its counts.
OrderData sampleOrder()
{
    OrderData order;
    order.photos.append({ QStringLiteral("/képek/") + QString(300, u'x') + QStringLiteral(".jpg"), 3, 1, true, false, 2 });
    order.photos.append({ QStringLiteral("1.jpg"), 4, 0, false, true, 1 });
    order.posters.append({ QStringLiteral("2.tif"), 7, 2, 50.125, 33.3456, true, 1 });
    OrderData::Calendar calendar;
    calendar.position = 1;
    calendar.typeId = 11;
    calendar.designId = 12;
    calendar.copies = 3;
    calendar.pages = { { QStringLiteral("3.jpg"), 101, 2, true, 1 }, { QString(), 102, 0, false, 0 } };
    order.calendars.append(calendar);
    OrderData::Album album;
    album.position = 4;
    album.typeId = 21;
    album.designId = 22;
    album.copies = 1;
    OrderData::AlbumPage page;
    page.pageLayoutId = 31;
    page.pictures = { { QStringLiteral("4.jpg"), 1, true, false, 3 }, { QString(), 0, false, true, 0 } };
    page.texts = { { QStringLiteral("Boldog születésnapot!"), 2, 0x0000ff, QStringLiteral("Times New Roman"), 5, 24, true } };
    album.pages = { page, OrderData::AlbumPage { 32, {}, {} } };
    order.albums.append(album);
    return order;
}

// The array is taken by value, so the caller's bytes stay unchanged and one valid order can serve
// many rows. The offset is not checked: four bytes must exist from there on.
QByteArray withInt32(QByteArray data, qint64 at, qint32 value)
{
    qToLittleEndian(value, data.data() + at);
    return data;
}
}

class tst_OrderDataFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyOrderIsFourZeroCounts()
    {
        QCOMPARE(OrderDataFile::serialize(OrderData()), QByteArray(16, '\0'));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("orders.data"));
        QVERIFY(OrderDataFile::save(file, OrderData()));
        // Python's zlib serves as an independent reader, showing that the file is a plain zlib
        // stream and not just something this code can read back. The test needs the interpreter at
        // this path; a failed assertion gives a non-zero exit code.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     { QStringLiteral("-c"),
                       QStringLiteral("import zlib,sys; assert zlib.decompress(open(sys.argv[1],'rb').read()) == bytes(16)"),
                       file });
        QVERIFY(python.waitForFinished());
        QCOMPARE(python.exitCode(), 0);
    }

    void recordLayout()
    {
        const QByteArray data = OrderDataFile::serialize(sampleOrder());
        // Each constant is the end of the section it names, so it is also the start of the next
        // one. They come to 2084, 3144, 5240 and 7876 bytes. A fixed-size path field takes 1024
        // bytes, in four pieces of 256: a length byte and up to 255 bytes of text.
        const qint64 photos = 4 + 2 * 1040;
        const qint64 posters = photos + 4 + 1056;
        const qint64 calendars = posters + 4 + 20 + 2 * 1036;
        const qint64 albums = calendars + 4 + 20 + 12 + 2 * 1032 + 524 + 12;
        QCOMPARE(data.size(), albums);
        // The long path fills the first piece and continues in the second.
        QCOMPARE(static_cast<quint8>(data.at(4)), quint8(255));
        // The path has 7 + 300 + 4 = 311 characters, and the accented letter takes one byte, where
        // UTF-8 would need two. The second piece therefore holds 311 - 255 = 56 bytes.
        QCOMPARE(static_cast<quint8>(data.at(4 + 256)), quint8(311 - 255));
        QCOMPARE(qFromLittleEndian<qint32>(data.constData() + 4 + 1024), 3);
        QCOMPARE(data.at(4 + 1032), '\x01');
        QCOMPARE(qFromLittleEndian<qint32>(data.constData() + 4 + 1036), 2);
        // The second measure follows the path, two 32-bit ids and the first measure: 1024 + 8 + 8
        // = 1040. The sample's 33.3456 is rounded when written.
        QCOMPARE(qFromLittleEndian<double>(data.constData() + photos + 4 + 1040), 33.35);
        QCOMPARE(qFromLittleEndian<qint32>(data.constData() + posters + 4), 1);
        // The page count is the last of the five integers in a product's header, after position,
        // type, design and copies.
        QCOMPARE(qFromLittleEndian<qint32>(data.constData() + posters + 4 + 16), 2);
        QCOMPARE(data.at(posters + 4 + 20 + 1033), '\x01');
        // The text record: alignment, colour, style, size, rotated.
        const qint64 text = calendars + 4 + 20 + 12 + 2 * 1032;
        QCOMPARE(data.at(text + 256), '\x02');
        QCOMPARE(qFromLittleEndian<qint32>(data.constData() + text + 260), 0xff);
        // Style 5, size 24 (0x18) and the rotated flag sit in consecutive bytes after the font
        // name, which fills 264 to 519.
        QCOMPARE(data.mid(text + 520, 3), QByteArray("\x05\x18\x01"));
    }

    void roundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("saved.zqs"));
        const OrderData written = sampleOrder();
        QVERIFY(OrderDataFile::save(file, written));
        OrderData read;
        QVERIFY(OrderDataFile::load(file, read));
        QCOMPARE(read.photos.size(), 2);
        QCOMPARE(read.photos.at(0).path, written.photos.at(0).path);
        QCOMPARE(read.photos.at(1).autoCorrect, true);
        // 50.125 has an exact binary form and lies halfway between two results. The expected value
        // is 50.12, the even digit, not 50.13.
        QCOMPARE(read.posters.at(0).widthCm, 50.12);
        QCOMPARE(read.posters.at(0).copies, 1);
        QCOMPARE(read.calendars.at(0).position, 1);
        QCOMPARE(read.calendars.at(0).pages.size(), 2);
        QCOMPARE(read.calendars.at(0).pages.at(0).rotation, quint8(1));
        QVERIFY(read.calendars.at(0).pages.at(1).path.isEmpty());
        QCOMPARE(read.albums.at(0).pages.size(), 2);
        const OrderData::AlbumPage& page = read.albums.at(0).pages.at(0);
        QCOMPARE(page.pictures.at(0).rotation, quint8(3));
        // In the sample an album picture has fit as its second flag, whereas a photo has it first,
        // followed by autoCorrect. Mixing up the two orders would swap the values.
        QCOMPARE(page.pictures.at(1).fit, true);
        QCOMPARE(page.texts.at(0).text, QStringLiteral("Boldog születésnapot!"));
        QCOMPARE(page.texts.at(0).fontName, QStringLiteral("Times New Roman"));
        QCOMPARE(page.texts.at(0).size, quint8(24));
        QCOMPARE(read.albums.at(0).pages.at(1).pageLayoutId, 32);
    }

    void hostileData_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray valid = OrderDataFile::serialize(sampleOrder());
        // Here each constant is the start of the section it names, unlike in recordLayout, where
        // the same names mark the ends.
        const qint64 posters = 4 + 2 * 1040;
        const qint64 calendars = posters + 4 + 1056;
        const qint64 albums = calendars + 4 + 20 + 2 * 1036;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("three counts") << QByteArray(12, '\0');
        QTest::newRow("cut in a record") << valid.left(posters + 100);
        // The last page is a bare 12-byte header without pictures or texts, so dropping one byte
        // cuts its text count.
        QTest::newRow("cut before the last page") << valid.left(valid.size() - 1);
        QTest::newRow("huge photo count") << withInt32(valid, 0, 0x7fffffff);
        QTest::newRow("negative photo count") << withInt32(valid, 0, -1);
        QTest::newRow("huge calendar count") << withInt32(valid, calendars, 0x7fffffff);
        QTest::newRow("huge calendar pages") << withInt32(valid, calendars + 4 + 16, 0x7fffffff);
        QTest::newRow("negative album pages") << withInt32(valid, albums + 4 + 16, -3);
        QTest::newRow("huge album pictures") << withInt32(valid, albums + 4 + 20 + 4, 0x7fffffff);
        QTest::newRow("huge album texts") << withInt32(valid, albums + 4 + 20 + 8, 0x7fffffff);
        // After the page header 2600 bytes remain. Two pictures take 2064 and three texts 1572, so
        // either group would fit alone, but together they need 3636. The check has to cover the
        // sum.
        QTest::newRow("pictures and texts overrun together") << withInt32(valid, albums + 4 + 20 + 8, 3);
    }

    void hostileData()
    {
        QFETCH(QByteArray, data);
        // The same bytes are tried twice: directly, where the parser must throw, and compressed in
        // a file, where load must turn that into a false result.
        QVERIFY_THROWS_EXCEPTION(FormatError, OrderDataFile::parse(data));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("orders.data"));
        TestSupport::writeFile(file, Zlib::deflate(data));
        OrderData order;
        QVERIFY(!OrderDataFile::load(file, order));
    }

    // Counts that declare more lines than an order may hold are refused
    // before a line is read, so that the small fixture, which holds none
    // of them, says why.
    void tooManyLinesRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        const qint32 over = qint32(OrderDataFile::MaxLines) + 1;
        const QByteArray none(4, '\0');
        const auto int32 = [](qint32 value) { return withInt32(QByteArray(4, '\0'), 0, value); };
        // These are a product's position, type, design and copies. The page count that completes
        // the 20-byte header is appended in the rows below.
        const QByteArray product = int32(1) + int32(11) + int32(12) + int32(1);
        QTest::newRow("photo prints") << int32(over);
        QTest::newRow("calendar pages") << none + none + int32(1) + product + int32(over);
        // The limit applies to pictures and texts together: 25000 and 25001 are each within it,
        // but their sum of 50001 is one too many.
        QTest::newRow("album pictures and texts")
            << none + none + none + int32(1) + product + int32(1) + int32(31) + int32(over / 2) + int32(over / 2 + 1);
    }

    void tooManyLinesRefused()
    {
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("order.zqs"));
        TestSupport::writeFile(file, Zlib::deflate(data));
        OrderData order;
        QString error;
        QVERIFY(!OrderDataFile::load(file, order, &error));
        // The number is written out here, so a change of MaxLines also needs a change to this
        // text.
        QVERIFY2(error.contains(QStringLiteral("more than 50000 lines")), qPrintable(error));
    }

    void inflatingBeyondTheLimitRefused()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("order.zqs"));
        // Zero bytes compress very well, so the file itself is small and only its inflated size
        // passes the limit, by one byte. Checking the error text below shows that this limit was
        // the reason for the refusal.
        TestSupport::writeFile(file, Zlib::deflate(QByteArray(OrderDataFile::MaxSize + 1, '\0')));
        OrderData order;
        QString error;
        QVERIFY(!OrderDataFile::load(file, order, &error));
        QVERIFY2(error.contains(QStringLiteral("inflates to more than %1 bytes").arg(OrderDataFile::MaxSize)), qPrintable(error));
    }

    void damagedFileFails_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray stream = Zlib::deflate(QByteArray(16, '\0'));
        // These bytes would be a valid empty order once inflated, but they do not begin with a
        // zlib header.
        QTest::newRow("not zlib") << QByteArray(16, '\0');
        // A zlib stream ends with a four-byte checksum. Cutting three bytes leaves the compressed
        // data whole but the checksum incomplete, and the load must still fail.
        QTest::newRow("cut stream") << stream.left(stream.size() - 3);
    }

    void damagedFileFails()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orders.data"));
        TestSupport::writeFile(path, file);
        OrderData order;
        QVERIFY(!OrderDataFile::load(path, order));
        // A file that does not exist gives the same false result as a damaged one, without an
        // exception reaching the caller.
        QVERIFY(!OrderDataFile::load(dir.filePath(QStringLiteral("missing")), order));
    }
};

QTEST_GUILESS_MAIN(tst_OrderDataFile)
#include "tst_OrderDataFile.moc"
