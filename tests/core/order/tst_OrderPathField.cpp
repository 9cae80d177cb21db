/*
 * Round-trips a path through OrderPathField and checks the raw bytes between write and read. The
 * field holds four pieces 256 bytes apart, each a length byte and up to 255 characters. A path
 * longer than 1020 characters is cut without an error, while a record that ends early throws
 * FormatError.
 */
#include "io/ByteReader.h"
#include "io/ByteWriter.h"
#include "io/FormatError.h"
#include "order/OrderPathField.h"

#include <QTest>

class tst_OrderPathField : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void piecesAndCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("empty") << 0 << QList<int> { 0, 0, 0, 0 };
        QTest::newRow("one piece") << 255 << QList<int> { 255, 0, 0, 0 };
        QTest::newRow("300") << 300 << QList<int> { 255, 45, 0, 0 };
        QTest::newRow("1020") << 1020 << QList<int> { 255, 255, 255, 255 };
        QTest::newRow("1100 cut") << 1100 << QList<int> { 255, 255, 255, 255 };
    }

    void piecesAndCut()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, pieces);
        QString path;
        // The accented letters must take one byte each, or the lengths would not fit: 300
        // characters give 255 + 45.
        for (int i = 0; i < length; ++i)
            path += QChar(u"/aőÉ"[i % 4]);
        ByteWriter out;
        OrderPathField::write(out, path);
        QCOMPARE(out.pos(), OrderPathField::Size);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(static_cast<quint8>(out.data().at(i * 256)), pieces.at(i));
        const QByteArray data = out.data();
        ByteReader in(data);
        QCOMPARE(OrderPathField::read(in), path.left(1020));
        QCOMPARE(in.remaining(), 0);
    }

    void shortRecordThrows()
    {
        const QByteArray data(1000, '\x10');
        // Each length byte reads as 16, which is valid, so only the missing end can throw.
        ByteReader in(data);
        QVERIFY_THROWS_EXCEPTION(FormatError, OrderPathField::read(in));
    }
};

QTEST_GUILESS_MAIN(tst_OrderPathField)
#include "tst_OrderPathField.moc"
