/*
 * Tests a writer that passes bytes on to a device and computes their MD5 digest on the way. The
 * order of calls is open(), then any mix of write() and copyFrom(), then finish(), after which the
 * digest is read. Failures come from sources that are too short, devices that fill up and a
 * missing device; once one has happened, it has to stay visible up to finish(), with a text saying
 * why.
 */
#include "FullDevice.h"
#include "order/Md5Writer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_Md5Writer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copiesAndDigestsTheStream_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("one byte") << qint64(1);
        // The odd 17 bytes make the last chunk a partial one, so its end has to be handled as
        // well.
        QTest::newRow("several copy chunks") << qint64(3 * 1024 * 1024 + 17);
    }
    void copiesAndDigestsTheStream()
    {
        QFETCH(qint64, size);
        QByteArray picture(size, Qt::Uninitialized);
        // The pattern depends on the position, so chunks that are lost or swapped change both the
        // file and the digest.
        for (qint64 i = 0; i < size; ++i)
            picture[i] = static_cast<char>((i * 7919) >> 5);
        QTemporaryDir dir;
        QFile source(dir.filePath(QStringLiteral("0.jpg")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(picture);
        source.close();
        QVERIFY(source.open(QIODevice::ReadOnly));

        QFile target(dir.filePath(QStringLiteral("pictures.data")));
        QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        Md5Writer writer;
        writer.open(&target);
        // Small block, long copy and large block follow each other, so the digest is right only if
        // the order of the bytes is kept across all three ways in.
        QVERIFY(writer.write(QByteArray("head")));
        QVERIFY(writer.copyFrom(source, size));
        const QByteArray tail(200000, 't'); // hashed on the helper thread
        QVERIFY(writer.write(tail));
        // Must come before the digest is read, since part of the hashing may still be running on
        // the helper thread.
        QVERIFY(writer.finish());
        target.close();

        const QByteArray expected = "head" + picture + tail;
        QCOMPARE(writer.bytesIn(), expected.size());
        QCOMPARE(writer.hexDigest(), QCryptographicHash::hash(expected, QCryptographicHash::Md5).toHex());
        QVERIFY(target.open(QIODevice::ReadOnly));
        QVERIFY(target.readAll() == expected);
    }

    void emptyStreamHasTheEmptyDigest()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Md5Writer writer;
        writer.open(&buffer);
        QVERIFY(writer.finish());
        // The well-known MD5 of empty input: a stream without a single write still has a valid
        // digest.
        QCOMPARE(writer.hexDigest(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    }

    void aShortSourceFails()
    {
        QBuffer source;
        source.setData(QByteArray(1000, 'p'));
        source.open(QIODevice::ReadOnly);
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        Md5Writer writer;
        writer.open(&target);
        // One byte more is asked for than the source has. The copy fails, finish() fails too, and
        // the error text names the number of missing bytes.
        QVERIFY(!writer.copyFrom(source, 1001));
        QVERIFY(!writer.finish());
        QVERIFY(writer.errorString().contains(QStringLiteral("1 bytes early")));
    }

    void aRefusedWriteIsReported()
    {
        // The device takes 10 bytes and refuses the rest. The first write fills it exactly, and
        // after the refused "x" the writer stays failed, so "y" does not reach the device either.
        FullDevice device(10);
        Md5Writer writer;
        writer.open(&device);
        QVERIFY(writer.write("0123456789", 10));
        QVERIFY(!writer.write("x", 1));
        QVERIFY(!writer.write("y", 1));
        QVERIFY(!writer.finish());
        QVERIFY(writer.errorString().contains(QStringLiteral("No space left")));
        QCOMPARE(device.data(), QByteArray("0123456789"));
    }

    void aCopyIntoAFullDeviceStops()
    {
        QBuffer source;
        source.setData(QByteArray(3 * 1024 * 1024, 'p'));
        source.open(QIODevice::ReadOnly);
        // Less than the 3145728 bytes of the source, so the device fills up in the middle of the
        // copy.
        FullDevice device(1500000);
        Md5Writer writer;
        writer.open(&device);
        QVERIFY(!writer.copyFrom(source, source.size()));
        QVERIFY(writer.errorString().contains(QStringLiteral("No space left")));
        // The count covers what the device took, not what was read from the source.
        QCOMPARE(writer.bytesIn(), device.data().size());
    }

    void writingWithoutADeviceFails()
    {
        Md5Writer writer;
        QVERIFY(!writer.write("x", 1));
        // Opening with a null pointer behaves like not opening at all: writes fail and so does
        // finish().
        writer.open(nullptr);
        QVERIFY(!writer.write("x", 1));
        QVERIFY(!writer.finish());
    }

    void aFullDiskIsReported()
    {
        // This Linux device can be opened but fails writes for lack of space, so the error comes
        // from the system and not from a test class.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly))
            QSKIP("/dev/full is not available");
        Md5Writer writer;
        writer.open(&full);
        // The result is ignored because 100 bytes fit into QFile's buffer. finish() therefore has
        // to flush, or the loss would go unnoticed.
        writer.write(QByteArray(100, 'x')); // buffered: the failure shows at the flush
        QVERIFY(!writer.finish());
        QVERIFY(!writer.errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Md5Writer)
#include "tst_Md5Writer.moc"
