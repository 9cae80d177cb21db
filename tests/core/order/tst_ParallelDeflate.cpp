/*
 * Compresses generated data with ParallelDeflate and checks that the result is one ordinary zlib
 * stream, whatever the number of threads or the size of the writes. A caller opens the deflater on
 * a device, writes, then calls finish, which completes the stream. The remaining tests refuse
 * output at the header, in mid-stream and at the trailer, and expect the error to be kept until
 * the next open.
 */
#include "FullDevice.h"
#include "io/Zlib.h"
#include "order/ParallelDeflate.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {
// The same seed gives the same bytes, so a failure can be repeated. Such data hardly shrinks,
// which keeps the compressed output about as large as the input.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// Order-like text whose phrases repeat across block boundaries.
QByteArray repetitiveText(qsizetype size)
{
    // The remainders by 97 and 7 come round together after 679 lines, about 25.7 KB. That is
    // within deflate's 32 KB window, so later text can refer back to a full earlier copy.
    QByteArray text;
    for (int line = 0; text.size() < size; ++line)
        text += "picture " + QByteArray::number(line % 97) + ".jpg 10x15 glossy copies "
            + QByteArray::number(line % 7) + "\r\n";
    // Whole lines overshoot the size; the cut makes it exact, which the rows around one block
    // need.
    text.truncate(size);
    return text;
}

// Compresses `input` written in pieces of `chunk` bytes (0: one write).
QByteArray compress(const QByteArray& input, qint64 chunk, int threads, int level = 9)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ParallelDeflate deflater;
    // Any failure returns an empty array. A finished stream always has a header and a trailer, so
    // callers can take an empty result as an error.
    if (!deflater.open(&buffer, level, threads))
        return {};
    const qint64 step = chunk > 0 ? chunk : std::max<qint64>(1, input.size());
    // For empty input the loop does not run, and open and finish alone must produce a valid
    // stream.
    for (qint64 at = 0; at < input.size(); at += step) {
        if (!deflater.write(input.constData() + at, std::min(step, input.size() - at)))
            return {};
    }
    // bytesOut has to count everything that reached the buffer, zlib header and trailer included.
    if (!deflater.finish() || deflater.bytesIn() != input.size() || deflater.bytesOut() != buffer.size())
        return {};
    return buffer.data();
}
}

class tst_ParallelDeflate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inflatesToTheInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qint64>("chunk");
        QTest::addColumn<int>("threads");
        const qint64 block = ParallelDeflate::BlockSize;
        // Every size and write pattern runs with one thread and with two.
        for (int threads : { 1, 2 }) {
            const QByteArray suffix = " / threads " + QByteArray::number(threads);
            QTest::newRow("empty" + suffix) << QByteArray() << qint64(0) << threads;
            QTest::newRow("one byte" + suffix) << QByteArray("x") << qint64(0) << threads;
            QTest::newRow("exactly one block" + suffix) << repetitiveText(block) << qint64(0) << threads;
            QTest::newRow("one block and one byte" + suffix) << repetitiveText(block + 1) << qint64(0) << threads;
            QTest::newRow("text over many blocks" + suffix) << repetitiveText(11 * block + 123) << qint64(0) << threads;
            QTest::newRow("text in small writes" + suffix) << repetitiveText(3 * block + 5) << qint64(7) << threads;
            QTest::newRow("random data" + suffix) << randomBytes(5 * block + 77, 1) << qint64(0) << threads;
            QTest::newRow("random data in odd writes" + suffix) << randomBytes(5 * block + 77, 2) << qint64(50001) << threads;
        }
    }
    void inflatesToTheInput()
    {
        QFETCH(QByteArray, input);
        QFETCH(qint64, chunk);
        QFETCH(int, threads);
        const QByteArray packed = compress(input, chunk, threads);
        QVERIFY(!packed.isEmpty());
        QCOMPARE(packed.left(2), QByteArray("\x78\xda")); // zlib header of level 9
        const std::optional<QByteArray> unpacked = Zlib::inflate(packed);
        QVERIFY(unpacked.has_value());
        QCOMPARE(unpacked->size(), input.size());
        QVERIFY(*unpacked == input);
    }

    void outputDoesNotDependOnThreadsOrWriteSizes()
    {
        const QByteArray input = repetitiveText(4 * ParallelDeflate::BlockSize) + randomBytes(300000, 3);
        const QByteArray single = compress(input, 0, 1);
        // Needed because compress returns an empty array on failure: three failed runs would
        // otherwise compare as equal.
        QVERIFY(!single.isEmpty());
        QCOMPARE(compress(input, 0, 2), single);
        // Writes of 4096 bytes must be gathered into the same blocks as one large write, or the
        // output would differ.
        QCOMPARE(compress(input, 4096, 3), single);
    }

    // Each block is primed with the input before it: a random pattern that
    // repeats through many blocks costs about one pattern, not one per block.
    void blocksReferToEarlierBlocks()
    {
        // At 30000 bytes the pattern is shorter than deflate's 32 KB window, so the previous copy
        // is always within reach. The 1,200,000 bytes of input must therefore pack into less than
        // 60,000.
        const QByteArray pattern = randomBytes(30000, 4);
        const QByteArray input = pattern.repeated(40);
        const QByteArray packed = compress(input, 0, 2);
        QCOMPARE(Zlib::inflate(packed).value(), input);
        QVERIFY2(packed.size() < 2 * pattern.size(), QByteArray::number(packed.size()).constData());
    }

    void otherLevelsSetTheHeader_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("header");
        // The second header byte carries a coarse level class and a check value, so levels 0 and 1
        // share the same header.
        QTest::newRow("stored") << 0 << QByteArray("\x78\x01");
        QTest::newRow("fastest") << 1 << QByteArray("\x78\x01");
        QTest::newRow("default") << 6 << QByteArray("\x78\x9c");
    }
    void otherLevelsSetTheHeader()
    {
        QFETCH(int, level);
        QFETCH(QByteArray, header);
        const QByteArray input = repetitiveText(2 * ParallelDeflate::BlockSize + 9);
        const QByteArray packed = compress(input, 0, 2, level);
        QCOMPARE(packed.left(2), header);
        QCOMPARE(Zlib::inflate(packed).value(), input);
    }

    void pythonReadsTheStream()
    {
        const QByteArray input = repetitiveText(3 * ParallelDeflate::BlockSize) + randomBytes(200000, 5);
        const QByteArray packed = compress(input, 0, 2);
        QProcess python;
        // Reads the stream with Python's zlib module, independently of Zlib::inflate. Only the MD5
        // in hex comes back, so no binary data has to pass through the text output.
        python.start(QStringLiteral("/usr/bin/python3"),
                     { QStringLiteral("-c"),
                       QStringLiteral("import hashlib, sys, zlib\n"
                                      "sys.stdout.write(hashlib.md5(zlib.decompress(sys.stdin.buffer.read())).hexdigest())") });
        if (!python.waitForStarted())
            QSKIP("/usr/bin/python3 is not available");
        python.write(packed);
        // Python reads until end of input; with the channel left open it would wait until the
        // timeout.
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        QCOMPARE(python.readAllStandardOutput(), QCryptographicHash::hash(input, QCryptographicHash::Md5).toHex());
    }

    void digestCoversTheOutput()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QCryptographicHash md5(QCryptographicHash::Md5);
        ParallelDeflate deflater;
        // Has to be set before open, which already writes the zlib header; the digest must cover
        // those bytes too.
        deflater.setOutputDigest(&md5);
        QVERIFY(deflater.open(&buffer));
        QVERIFY(deflater.write(repetitiveText(700000)));
        QVERIFY(deflater.finish());
        QCOMPARE(md5.result(), QCryptographicHash::hash(buffer.data(), QCryptographicHash::Md5));
    }

    void reportsARefusedWrite_data()
    {
        QTest::addColumn<qint64>("capacity");
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("writes");
        // A device with no room makes open fail, and write then has to fail too, without a usable
        // stream.
        QTest::newRow("header refused") << qint64(0) << 2 << false << false;
        QTest::newRow("mid-stream, threads 1") << qint64(100000) << 1 << true << false;
        QTest::newRow("mid-stream, threads 2") << qint64(100000) << 2 << true << false;
        // A negative capacity is counted from the full stream size. Everything but the trailer
        // fits, so the refusal first shows in finish.
        QTest::newRow("trailer refused") << qint64(-4) << 2 << true << true;
    }
    void reportsARefusedWrite()
    {
        QFETCH(qint64, capacity);
        QFETCH(int, threads);
        QFETCH(bool, opens);
        QFETCH(bool, writes);
        // More blocks than can be in flight, so some must be written during write().
        const QByteArray input = randomBytes(30 * ParallelDeflate::BlockSize, 6);
        // Measuring with one thread is enough, since the output size does not depend on the number
        // of threads.
        if (capacity < 0) // everything but the 4-byte trailer fits
            capacity += compress(input, 0, 1).size();
        FullDevice device(capacity);
        ParallelDeflate deflater;
        QCOMPARE(deflater.open(&device, 9, threads), opens);
        QCOMPARE(deflater.write(input), writes);
        // Whichever call met the refusal, finish must fail as well and the device's own message
        // must still be available.
        QVERIFY(!deflater.finish());
        QVERIFY(deflater.failed());
        QVERIFY2(deflater.errorString().contains(QStringLiteral("No space left")),
                 qPrintable(deflater.errorString()));
        QVERIFY(!deflater.write("more", 4));
    }

    void reportsAFullDisk()
    {
        // This Linux device can be opened, but each write to it fails as if the disk were full.
        // Unbuffered matters: with a buffer, QFile would accept the header and open would seem to
        // succeed.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("/dev/full is not available");
        ParallelDeflate deflater;
        QVERIFY(!deflater.open(&full));
        QVERIFY(!deflater.write(randomBytes(400000, 7)));
        QVERIFY(!deflater.finish());
        QVERIFY(!deflater.errorString().isEmpty());
    }

    void refusesAClosedDeviceAndABadLevel()
    {
        // Never opened, so the deflater must refuse it, and write and finish must fail without a
        // device to work on.
        QBuffer closed;
        ParallelDeflate deflater;
        QVERIFY(!deflater.open(&closed));
        QVERIFY(!deflater.write("x", 1));
        QVERIFY(!deflater.finish());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // zlib levels end at 9. The refused open must leave the buffer untouched, because the next
        // stream starts in it and is later inflated from its first byte.
        QVERIFY(!deflater.open(&buffer, 10));
        QVERIFY(deflater.open(&buffer, 9, 2)); // reusable after a failure
        QVERIFY(deflater.write("x", 1));
        QVERIFY(deflater.finish());
        QCOMPARE(Zlib::inflate(buffer.data()).value(), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(tst_ParallelDeflate)
#include "tst_ParallelDeflate.moc"
