/*
 * Checks MD5 results against the published test vectors and the empty answers for unknown
 * algorithms and unreadable files. Each vector goes through three routes, at once, byte by byte
 * and from a file, which must agree. Failures show up as an empty text or a false return, so a
 * caller has to test for those.
 */
#include "TestSupport.h"
#include "digest/Digest.h"

#include <QTemporaryDir>
#include <QTest>

class tst_Digest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rfc1321Vectors_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("md5");
        // With an empty message the byte loop does not run, so this row also covers a result taken
        // without any data added.
        QTest::newRow("empty") << QByteArray() << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("a") << QByteArray("a") << QStringLiteral("0cc175b9c0f1b6a831c399e269772661");
        QTest::newRow("abc") << QByteArray("abc") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("message digest") << QByteArray("message digest")
                                        << QStringLiteral("f96b697d7cb7938d525a2f31aaf161d0");
        QTest::newRow("a-z") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                             << QStringLiteral("c3fcd3d76192e4007dfb496cca67e13b");
        // These 62 bytes leave no room in a 64-byte block for MD5's closing bit and length, so the
        // padding spills into a second block.
        QTest::newRow("A-Za-z0-9")
            << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
            << QStringLiteral("d174ab98d277d9f5a5611c2c9f419d9f");
        // At 80 bytes the message itself crosses the 64-byte block border.
        QTest::newRow("digits x8")
            << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
            << QStringLiteral("57edf4a22be3c955ac49da2e2107b67a");
    }

    void rfc1321Vectors()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, md5);
        QCOMPARE(Digest::ofData(Digest::Md5, message), md5);

        // Feeding single bytes makes the digest collect partial blocks between calls, which the
        // one-call route need not do.
        Digest incremental(Digest::Md5);
        for (char c : message)
            incremental.addData(QByteArrayView(&c, 1));
        QCOMPARE(incremental.hexResult(), md5);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.bin"));
        TestSupport::writeFile(path, message);
        QCOMPARE(Digest::ofFile(Digest::Md5, path), md5);
    }

    void unknownAlgorithmGivesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.bin"));
        TestSupport::writeFile(path, "abc");
        Digest digest(0);
        QVERIFY(!digest.isValid());
        digest.addData("abc");
        QVERIFY(digest.hexResult().isEmpty());
        // The file exists and can be read, so the false return comes from the unknown algorithm.
        QVERIFY(!digest.addFile(path));
        QVERIFY(Digest::ofData(42, "abc").isEmpty());
        QVERIFY(Digest::ofFile(-1, path).isEmpty());
    }

    void unreadableFileGivesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(Digest::ofFile(Digest::Md5, dir.filePath(QStringLiteral("missing"))).isEmpty());
        // A folder exists but cannot be read as a file, and must give the same empty text as a
        // missing one.
        QVERIFY(Digest::ofFile(Digest::Md5, dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Digest)
#include "tst_Digest.moc"
