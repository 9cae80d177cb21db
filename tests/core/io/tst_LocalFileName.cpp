/*
 * Checks that a file name made of arbitrary bytes survives the trip into a QString and back, and
 * that a file can be written and read under such a name. The first test works on strings alone,
 * one row per byte pattern. The second sends a decoded raw name through the writer and the reader,
 * and looks at the disk with the original bytes in between.
 */
#include "io/AtomicFile.h"
#include "io/LocalFileName.h"
#include "io/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <sys/stat.h>

class tst_LocalFileName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("raw");
        QTest::newRow("ascii") << QByteArray("photo.jpg") << false;
        QTest::newRow("hungarian") << QByteArray("\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91.jpg") << false;
        QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x93\xb7.jpg") << false;
        // U+10000 becomes the surrogate pair D800 DC00 in UTF-16. Its low half must not be taken
        // for a raw byte, because a high half stands before it.
        QTest::newRow("four-byte, low half in the raw range") << QByteArray("\xf0\x90\x80\x80") << false;
        QTest::newRow("byte 0xff") << QByteArray("\xff.jpg") << true;
        QTest::newRow("latin-2 name") << QByteArray("\xe1rv\xedzt\xfbr\xf5") << true;
        QTest::newRow("cut sequence at the end") << QByteArray("a\xc3") << true;
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << true;
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << true;
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << true;
        QTest::newRow("raw byte after a four-byte letter") << QByteArray("\xf0\x9f\x93\xb7\xff") << true;
    }

    void keepsEveryByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, raw);
        const QString name = LocalFileName::decode(bytes);
        // Encoding has to undo decoding for broken input too. Valid UTF-8 must also decode just as
        // Qt decodes it.
        QCOMPARE(LocalFileName::encode(name), bytes);
        QCOMPARE(LocalFileName::hasRawBytes(name), raw);
        if (!raw)
            QCOMPARE(name, QString::fromUtf8(bytes));
    }

    // The writers and the reader reach the very name given, which Qt's own
    // file classes cannot.
    void writesAndReadsRawNames_data()
    {
        QTest::addColumn<int>("access");
        QTest::addColumn<int>("mode");
        QTest::newRow("shared") << int(AtomicFile::Access::Shared) << 0640;
        QTest::newRow("private") << int(AtomicFile::Access::Private) << 0600;
    }

    void writesAndReadsRawNames()
    {
        QFETCH(int, access);
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray bytes = QFile::encodeName(dir.path()) + "/\xff\xe1rlista";
        const QString name = LocalFileName::decode(bytes);
        // With this mask a file created as 0666 ends up as 0640, the mode the shared row expects,
        // whatever mask the test was started with.
        const mode_t previous = ::umask(027);
        const bool written = AtomicFile::write(name, "content", nullptr, AtomicFile::Access(access));
        ::umask(previous);
        // Checked after the mask is restored, since a failing QVERIFY returns at once and would
        // leave the process with the changed mask.
        QVERIFY(written);
        struct stat info {};
        QCOMPARE(::stat(bytes.constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), mode);
        QCOMPARE(RegularFile::read(name, 100).value_or(QByteArray()), QByteArray("content"));
        // No temporary file is left beside it.
        const std::filesystem::path folder(QFile::encodeName(dir.path()).toStdString());
        QCOMPARE(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
        // Qt's own removal cannot reach the name.
        std::filesystem::remove(bytes.toStdString());
    }
};

QTEST_APPLESS_MAIN(tst_LocalFileName)
#include "tst_LocalFileName.moc"
