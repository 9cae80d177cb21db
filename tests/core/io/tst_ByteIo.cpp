/*
 * Checks the byte-level helpers against fixed values: numbers and strings written by ByteWriter
 * must come back through ByteReader, and damaged input must be refused. The reader reports failure
 * by throwing FormatError, while Zlib::inflate returns an empty optional. The tests share no
 * state.
 */
#include "io/Cp1250.h"
#include "io/ByteReader.h"
#include "io/ByteWriter.h"
#include "io/FormatError.h"
#include "io/Rounding.h"
#include "io/Zlib.h"

#include <QTest>

class tst_ByteIo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripsNumbersAndShortStrings()
    {
        ByteWriter writer;
        writer.writeInt16(-2);
        writer.writeInt32(0x12345678);
        writer.writeDouble(1181.25);
        writer.writeShortString(QStringLiteral("Fényes őszi fű"));
        // A short string fills 256 bytes whatever its length, so the total does not depend on the
        // text.
        QCOMPARE(writer.pos(), 2 + 4 + 8 + 256);
        QCOMPARE(writer.data().mid(2, 4), QByteArray("\x78\x56\x34\x12", 4));

        const QByteArray data = writer.data();
        ByteReader reader(data);
        QCOMPARE(reader.readInt16(), qint16(-2));
        QCOMPARE(reader.readInt32(), 0x12345678);
        QCOMPARE(reader.readDouble(), 1181.25);
        QCOMPARE(reader.readShortString(), QStringLiteral("Fényes őszi fű"));
        QCOMPARE(reader.remaining(), 0);
    }

    void shortDataThrows()
    {
        const QByteArray data("\x01\x02\x03", 3);
        ByteReader reader(data);
        QVERIFY_THROWS_EXCEPTION(FormatError, reader.readInt32());
        QVERIFY_THROWS_EXCEPTION(FormatError, reader.seek(4));
        // The product is about 1.2e12. In 32 bits it would wrap to -576 and seem to fit in the
        // three bytes.
        QVERIFY_THROWS_EXCEPTION(FormatError, reader.requireRecords(0x7fffffff, 576));
        QVERIFY_THROWS_EXCEPTION(FormatError, reader.readShortStringBytes());
    }

    void cp1250BytesAreTheLabCodePage()
    {
        QCOMPARE(Cp1250::encode(QStringLiteral("őű Ft")), QByteArray("\xf5\xfb Ft"));
        // A hex escape swallows every hex digit after it; these work because r and z are none.
        QCOMPARE(Cp1250::decode(QByteArray("\xc1rv\xedzt\xfbr\xf5")), QStringLiteral("Árvíztűrő"));
    }

    void zlibRoundTripAndDamage()
    {
        const QByteArray plain(100000, 'x');
        const QByteArray packed = Zlib::deflate(plain);
        QCOMPARE(Zlib::inflate(packed).value(), plain);
        QVERIFY(!Zlib::inflate(packed.left(packed.size() / 2)).has_value());
        QVERIFY(!Zlib::inflate(QByteArray()).has_value());
        // The stream is whole, but its 100000 bytes exceed the 1000 allowed.
        QVERIFY(!Zlib::inflate(packed, 1000).has_value());
    }

    void roundingIsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        // Rounding halves away from zero would give -3 here and 3 for 2.5; the 3.5 row alone
        // cannot tell the two apart.
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("2.51") << 2.51 << qint64(3);
    }
    void roundingIsHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(roundHalfEven(value), expected);
    }
};

QTEST_GUILESS_MAIN(tst_ByteIo)
#include "tst_ByteIo.moc"
