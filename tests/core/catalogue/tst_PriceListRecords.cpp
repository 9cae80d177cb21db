/*
 * Pins the binary layout of the fixed-size price list records. Each test builds the expected bytes
 * by offset with Layout, reads them into a record through PriceListRecords::read, compares the
 * fields, then writes the record back and expects identical bytes. Building the bytes
 * independently matters: a reader and writer that shared the same wrong offset would still agree
 * with each other. Numbers are little-endian, and a text field takes 256 bytes: one length byte
 * and up to 255 bytes of windows-1250 text.
 */
#include "catalogue/PriceListRecords.h"
#include "catalogue/AlbumType.h"
#include "catalogue/CalendarType.h"
#include "catalogue/PhotoSize.h"
#include "catalogue/PosterMedium.h"
#include "catalogue/FeeTable.h"
#include "catalogue/Transport.h"
#include "catalogue/Endpoint.h"
#include "io/Cp1250.h"

#include <QTest>
#include <QtEndian>
#include <cstring>

namespace {
// A record laid out by hand: every field at its documented offset, every
// other byte zero.
class Layout {
public:
    // The full record size is allocated as zeros up front, so padding and the unused tails of text
    // fields are already right, and setters may be called in any order.
    explicit Layout(qint64 size) : bytes(size, '\0') {}
    Layout& i32(qint64 at, qint32 value)
    {
        // Writes through a raw pointer without a bounds check, so the offset plus four must lie
        // within the size given to the constructor.
        qToLittleEndian(value, bytes.data() + at);
        return *this;
    }
    Layout& f64(qint64 at, double value)
    {
        // The double's bits are copied into an integer because the byte order is fixed on
        // integers; the stored bytes are then the same on a big-endian host.
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian(bits, bytes.data() + at);
        return *this;
    }
    Layout& byte(qint64 at, char value)
    {
        bytes[at] = value;
        return *this;
    }
    Layout& text(qint64 at, const QString& value)
    {
        // The length byte counts encoded bytes, not UTF-8 ones: "ő" is one byte in windows-1250,
        // so its field starts with 1. The text must encode to at most 255 bytes, or the length
        // would not fit its byte.
        const QByteArray encoded = Cp1250::encode(value);
        bytes[at] = static_cast<char>(encoded.size());
        bytes.replace(at + 1, encoded.size(), encoded);
        return *this;
    }
    // Read at the end of a setter chain. The caller gets its own QByteArray before the temporary
    // Layout is destroyed.
    QByteArray bytes;
};

// Reads one record and also checks that the reader consumed the whole of it, which catches a
// trailing field or padding that was left unread.
template <typename T>
T readBack(const QByteArray& bytes)
{
    ByteReader in(bytes);
    T item;
    PriceListRecords::read(in, item);
    // On failure QCOMPARE executes a plain return, which does not compile in a function returning
    // T, hence the lambda. A mismatch is recorded as a failure, but readBack itself carries on and
    // returns the item.
    [&] { QCOMPARE(in.remaining(), 0); }();
    return item;
}

// The result is compared with the whole hand-made record, so padding must be written as zeros and
// reserved fields must be kept as they were read.
template <typename T>
QByteArray writeOut(const T& item)
{
    ByteWriter out;
    PriceListRecords::write(out, item);
    return out.take();
}
}

class tst_PriceListRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void photoSize()
    {
        // Doubles start at multiples of 8: the name ends at 260, so the price is at 264, and the
        // quantity at 280 is followed by four unused bytes. The second text ends at 316 + 256 =
        // 572, and the record is padded to 576.
        const QByteArray bytes = Layout(576).i32(0, 7).text(4, QStringLiteral("10x15 fényes")).f64(264, 45.5)
            .f64(272, 1.25).i32(280, 5).f64(288, 102).f64(296, 152).i32(304, 150).i32(308, 250)
            .i32(312, -3).text(316, QStringLiteral("ő")).bytes;
        const auto size = readBack<PhotoSize>(bytes);
        QCOMPARE(size.id, 7);
        QCOMPARE(size.name, QStringLiteral("10x15 fényes"));
        QCOMPARE(size.unitPrice, 45.5);
        QCOMPARE(size.reservedReal, 1.25);
        QCOMPARE(size.minimumQuantity, 5);
        QCOMPARE(size.widthMm, 102.0);
        QCOMPARE(size.heightMm, 152.0);
        QCOMPARE(size.acceptableDpi, 150);
        QCOMPARE(size.goodDpi, 250);
        QCOMPARE(size.reserved, -3);
        QCOMPARE(size.secondText, QStringLiteral("ő"));
        QCOMPARE(writeOut(size), bytes);
    }

    void posterMedia()
    {
        // The last integer ends at 316 and four bytes of padding bring the record to 320, a
        // multiple of 8.
        const QByteArray bytes = Layout(320).i32(0, 3).text(4, QStringLiteral("Vászon")).f64(264, 8750)
            .f64(272, 0.5).f64(280, 1500).f64(288, 90).f64(296, 150).i32(304, 80).i32(308, 150)
            .i32(312, 9).bytes;
        const auto media = readBack<PosterMedium>(bytes);
        QCOMPARE(media.id, 3);
        QCOMPARE(media.name, QStringLiteral("Vászon"));
        QCOMPARE(media.pricePerSquareMetre, 8750.0);
        QCOMPARE(media.reservedReal, 0.5);
        QCOMPARE(media.minimumCharge, 1500.0);
        QCOMPARE(media.maxShortSideCm, 90.0);
        QCOMPARE(media.maxLongSideCm, 150.0);
        QCOMPARE(media.acceptableDpi, 80);
        QCOMPARE(media.goodDpi, 150);
        QCOMPARE(media.reserved, 9);
        QCOMPARE(writeOut(media), bytes);
    }

    void albumRecords()
    {
        // Five integers run from 280 to 300, so four bytes are skipped before the base price at
        // 304. Three doubles then end exactly at 328.
        const QByteArray typeBytes = Layout(328).i32(0, 1).text(4, QStringLiteral("Fotókönyv")).f64(264, 300)
            .f64(272, 210).i32(280, 20).i32(284, 60).i32(288, 150).i32(292, 250).i32(296, 4)
            .f64(304, 6000).f64(312, 250).f64(320, 0.75).bytes;
        const auto type = readBack<AlbumType>(typeBytes);
        QCOMPARE(type.id, 1);
        QCOMPARE(type.name, QStringLiteral("Fotókönyv"));
        QCOMPARE(type.pageWidth, 300.0);
        QCOMPARE(type.pageHeight, 210.0);
        QCOMPARE(type.minimumPages, 20);
        QCOMPARE(type.maximumPages, 60);
        QCOMPARE(type.acceptableDpi, 150);
        QCOMPARE(type.goodDpi, 250);
        QCOMPARE(type.reserved, 4);
        QCOMPARE(type.basePrice, 6000.0);
        QCOMPARE(type.pricePerPage, 250.0);
        QCOMPARE(type.reservedReal, 0.75);
        QCOMPARE(writeOut(type), typeBytes);

        // Only an id and a name: 4 + 256 = 260 bytes. With no double in the record there is no
        // rounding up to 8. The places on the page are not part of it; they have a record of their
        // own, below.
        const QByteArray pageBytes = Layout(260).i32(0, 11).text(4, QStringLiteral("Két kép")).bytes;
        const auto pageLayout = readBack<PageLayout>(pageBytes);
        QCOMPARE(pageLayout.id, 11);
        QCOMPARE(pageLayout.name, QStringLiteral("Két kép"));
        QCOMPARE(writeOut(pageLayout), pageBytes);

        // The integer at offset 4 is the kind, and 1 makes isPicture() true. Top is stored before
        // left, so the unequal values 10 and 12.5 would reveal a swap.
        const QByteArray objectBytes = Layout(40).i32(0, 8).i32(4, 1).f64(8, 280).f64(16, 200)
            .f64(24, 10).f64(32, 12.5).bytes;
        const auto object = readBack<LayoutPlace>(objectBytes);
        QCOMPARE(object.reserved, 8);
        QVERIFY(object.isPicture());
        QCOMPARE(object.width, 280.0);
        QCOMPARE(object.height, 200.0);
        QCOMPARE(object.top, 10.0);
        QCOMPARE(object.left, 12.5);
        QCOMPARE(writeOut(object), objectBytes);
    }

    void calendarRecords()
    {
        // The reserved integer at 288 ends at 292, and the price waits until 296 to be aligned to
        // 8.
        const QByteArray typeBytes = Layout(312).i32(0, 5).text(4, QStringLiteral("Falinaptár")).f64(264, 297)
            .f64(272, 420).i32(280, 150).i32(284, 250).i32(288, 6).f64(296, 4900).f64(304, 0.25).bytes;
        const auto type = readBack<CalendarType>(typeBytes);
        QCOMPARE(type.id, 5);
        QCOMPARE(type.name, QStringLiteral("Falinaptár"));
        QCOMPARE(type.pageWidth, 297.0);
        QCOMPARE(type.pageHeight, 420.0);
        QCOMPARE(type.acceptableDpi, 150);
        QCOMPARE(type.goodDpi, 250);
        QCOMPARE(type.reserved, 6);
        QCOMPARE(type.price, 4900.0);
        QCOMPARE(type.reservedReal, 0.25);
        QCOMPARE(writeOut(type), typeBytes);

        // Two groups of four doubles, landscape then portrait, each ordered width, height, top,
        // left. The cover flag is a single byte at 328, and seven bytes of padding complete the
        // 336.
        const QByteArray pageBytes = Layout(336).i32(0, 1).text(4, QStringLiteral("Borító")).f64(264, 277)
            .f64(272, 185).f64(280, 10).f64(288, 11).f64(296, 200).f64(304, 280).f64(312, 12)
            .f64(320, 48).byte(328, 1).bytes;
        const auto page = readBack<CalendarPageLayout>(pageBytes);
        QCOMPARE(page.id, 1);
        QCOMPARE(page.name, QStringLiteral("Borító"));
        QCOMPARE(page.landscapeWidth, 277.0);
        QCOMPARE(page.landscapeHeight, 185.0);
        QCOMPARE(page.landscapeTop, 10.0);
        QCOMPARE(page.landscapeLeft, 11.0);
        QCOMPARE(page.portraitWidth, 200.0);
        QCOMPARE(page.portraitHeight, 280.0);
        QCOMPARE(page.portraitTop, 12.0);
        QCOMPARE(page.portraitLeft, 48.0);
        QVERIFY(page.cover);
        QCOMPARE(writeOut(page), pageBytes);
    }

    void transferAndTransport()
    {
        // Four unused bytes follow the id so that the six doubles can start at 8; they end at 8 +
        // 6 * 8 = 56.
        const QByteArray transferBytes = Layout(56).i32(0, 2).f64(8, 10000).f64(16, 990).f64(24, 20000)
            .f64(32, 490).f64(40, 30000).f64(48, 0).bytes;
        const auto transfer = readBack<FeeTable>(transferBytes);
        QCOMPARE(transfer.id, 2);
        QCOMPARE(transfer.firstLimit, 10000.0);
        QCOMPARE(transfer.firstFee, 990.0);
        QCOMPARE(transfer.secondLimit, 20000.0);
        QCOMPARE(transfer.secondFee, 490.0);
        QCOMPARE(transfer.thirdLimit, 30000.0);
        QCOMPARE(writeOut(transfer), transferBytes);

        // Seven texts follow mapRegion back to back, from 264 to 2056. The name comes last of
        // these, far from the short text at offset 4. The flag at 2060 is one byte, and three
        // bytes of padding give 2064, a multiple of 4, which suffices without doubles. The
        // different strings show up any swapped pair.
        const QByteArray transportBytes = Layout(2064).i32(0, 61).text(4, QStringLiteral("rövid"))
            .i32(260, -1).text(264, QStringLiteral("sor 1")).text(520, QStringLiteral("sor 2"))
            .text(776, QStringLiteral("a@b.hu")).text(1032, QStringLiteral("link")).text(1288, QStringLiteral("http://x"))
            .text(1544, QStringLiteral("GLS")).text(1800, QStringLiteral("Futár")).i32(2056, 2).byte(2060, 1).bytes;
        const auto transport = readBack<Transport>(transportBytes);
        QCOMPARE(transport.id, 61);
        QCOMPARE(transport.shortText, QStringLiteral("rövid"));
        QCOMPARE(transport.mapRegion, -1);
        QCOMPARE(transport.detailLine1, QStringLiteral("sor 1"));
        QCOMPARE(transport.detailLine2, QStringLiteral("sor 2"));
        QCOMPARE(transport.email, QStringLiteral("a@b.hu"));
        QCOMPARE(transport.linkText, QStringLiteral("link"));
        QCOMPARE(transport.linkTarget, QStringLiteral("http://x"));
        QCOMPARE(transport.titlePrefix, QStringLiteral("GLS"));
        QCOMPARE(transport.name, QStringLiteral("Futár"));
        QCOMPARE(transport.transferId, 2);
        QVERIFY(transport.needsAddress);
        QCOMPARE(writeOut(transport), transportBytes);
    }

    void update()
    {
        // No padding at all here: five texts fill 4 to 1284, then the port and the reserved
        // integer end at 1292. The port is a full 32-bit integer, not 16 bits.
        const QByteArray bytes = Layout(1292).i32(0, 4).text(4, QStringLiteral("upload"))
            .text(260, QStringLiteral("ftp.example")).text(516, QStringLiteral("/in"))
            .text(772, QStringLiteral("user")).text(1028, QStringLiteral("jelszó")).i32(1284, 2121).i32(1288, 77).bytes;
        const auto endpoint = readBack<Endpoint>(bytes);
        QCOMPARE(endpoint.id, 4);
        QCOMPARE(endpoint.name, QStringLiteral("upload"));
        QCOMPARE(endpoint.host, QStringLiteral("ftp.example"));
        QCOMPARE(endpoint.remotePath, QStringLiteral("/in"));
        QCOMPARE(endpoint.user, QStringLiteral("user"));
        QCOMPARE(endpoint.password, QStringLiteral("jelszó"));
        QCOMPARE(endpoint.port, 2121);
        QCOMPARE(endpoint.reserved, 77);
        QCOMPARE(writeOut(endpoint), bytes);
    }
};

QTEST_GUILESS_MAIN(tst_PriceListRecords)
#include "tst_PriceListRecords.moc"
