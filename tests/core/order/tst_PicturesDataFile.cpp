/*
 * Writes a small picture list to pictures.data and reads the result back with a parser of its own.
 * Before each test, init() makes three pictures on disk, adds them to the list and marks the
 * middle one unused. The callbacks from hooks() answer from the test's fields and record into
 * them, so a test can see which pictures were asked about. The failure tests spoil one input, hook
 * or path and expect write() to return false.
 */
#include "TestSupport.h"
#include "io/ByteReader.h"
#include "io/Zlib.h"
#include "order/PicturesDataFile.h"
#include "order/Pictures.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Entry {
    QString packagedName;
    QString fileName;
    QByteArray bytes;
};

// Each entry is packaged name, byte size, file name, then the bytes; the size comes before the
// file name, so the reads cannot change places. Leftover bytes empty the result, which makes the
// callers' size check fail.
QList<Entry> parse(const QByteArray& data)
{
    ByteReader in(data);
    const qint32 count = in.readInt32();
    QList<Entry> entries;
    for (qint32 i = 0; i < count; ++i) {
        Entry entry;
        entry.packagedName = in.readShortString();
        const qint32 size = in.readInt32();
        entry.fileName = in.readShortString();
        entry.bytes = in.readBytes(size);
        entries.append(entry);
    }
    if (in.remaining() != 0)
        entries.clear();
    return entries;
}

// A JPEG padded with random bytes after its end marker, so that it spans
// several copy chunks and does not compress away.
QString makePicture(const QString& folder, const QString& name, int padding)
{
    const QString path = folder + u'/' + name;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path, "JPG");
    QByteArray noise(padding, Qt::Uninitialized);
    // The fixed seed gives the same noise on every run.
    QRandomGenerator rng(7);
    for (char& c : noise)
        c = static_cast<char>(rng.generate());
    QFile file(path);
    file.open(QIODevice::Append);
    file.write(noise);
    return path;
}
}

class tst_PicturesDataFile : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    Pictures m_pictures;
    QStringList m_paths;
    QSet<const Picture*> m_unused;
    QList<int> m_checked;
    int m_progress = 0;

    PicturesDataFile::Hooks hooks()
    {
        PicturesDataFile::Hooks h;
        h.isUsed = [this](const Picture* p) { return !m_unused.contains(p); };
        // Indexes are recorded in call order; the second parameter stays untouched because this
        // check passes at once.
        h.checkPicture = [this](int i, bool&) {
            m_checked.append(i);
            return true;
        };
        h.onProgress = [this] { ++m_progress; };
        return h;
    }
    QString outFile() const { return m_dir.filePath(QStringLiteral("pictures.data")); }

private Q_SLOTS:
    void init()
    {
        m_pictures.clear();
        m_unused.clear();
        m_checked.clear();
        m_progress = 0;
        // 3 << 20 is 3,145,728 bytes of padding. Saving also restores a picture that the previous
        // test removed or resized, since the folder lives for the whole run.
        m_paths = { makePicture(m_dir.path(), QStringLiteral("tükör.jpg"), 3 << 20),
                    makePicture(m_dir.path(), QStringLiteral("unused.jpg"), 10),
                    makePicture(m_dir.path(), QStringLiteral("b.JPEG"), 100) };
        for (const QString& path : m_paths)
            QVERIFY(m_pictures.add(path));
        // The set holds pointers into m_pictures, so it is cleared with the list and filled only
        // after the pictures are added.
        m_unused.insert(m_pictures.item(1));
    }

    void writesUsedPictures_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::newRow("plain") << false;
        QTest::newRow("zlib") << true;
    }

    void writesUsedPictures()
    {
        QFETCH(bool, compress);
        QByteArray digest;
        QVERIFY(PicturesDataFile::write(outFile(), m_pictures, compress, hooks(), &digest));
        QByteArray data = TestSupport::readFile(outFile());
        // The digest covers the file as stored, so it is compared before the data is inflated.
        QCOMPARE(digest, QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
        if (compress) {
            QProcess python;
            python.start(QStringLiteral("/usr/bin/python3"),
                         { QStringLiteral("-c"),
                           QStringLiteral("import zlib,sys; zlib.decompress(open(sys.argv[1],'rb').read())"),
                           outFile() });
            QVERIFY(python.waitForFinished());
            QCOMPARE(python.exitCode(), 0);
            data = Zlib::inflate(data).value_or(QByteArray());
        }
        const QList<Entry> entries = parse(data);
        QCOMPARE(entries.size(), 2);
        // The packaged name is the picture's index in the list plus its own suffix, letter case
        // kept. Skipping the unused picture leaves a gap: 0, then 2.
        QCOMPARE(entries.at(0).packagedName, QStringLiteral("0.jpg"));
        QCOMPARE(entries.at(0).fileName, QStringLiteral("tükör.jpg"));
        QCOMPARE(entries.at(0).bytes, TestSupport::readFile(m_paths.at(0)));
        QCOMPARE(entries.at(1).packagedName, QStringLiteral("2.JPEG"));
        QCOMPARE(entries.at(1).bytes, TestSupport::readFile(m_paths.at(2)));
        QCOMPARE(m_checked, (QList<int> { 0, 2 }));
        QCOMPARE(m_progress, 3);
    }

    void retriesUntilTheCheckPasses()
    {
        PicturesDataFile::Hooks h = hooks();
        int asked = 0;
        // Picture 0 passes at once. Picture 2 gets false, false, true, so asked ends at 3.
        h.checkPicture = [&asked](int i, bool&) { return i != 2 || ++asked == 3; };
        QVERIFY(PicturesDataFile::write(outFile(), m_pictures, false, h));
        QCOMPARE(asked, 3);
        QCOMPARE(parse(TestSupport::readFile(outFile())).size(), 2);
    }

    void failedCheckEndsTheRun()
    {
        PicturesDataFile::Hooks h = hooks();
        // Setting ok to false ends the run, whereas returning false with ok untouched, as in the
        // retry test, asks again.
        h.checkPicture = [](int i, bool& ok) {
            ok = i != 2;
            return ok;
        };
        QVERIFY(!PicturesDataFile::write(outFile(), m_pictures, true, h));
    }

    void unreadablePictureFails()
    {
        QVERIFY(QFile::remove(m_paths.at(2)));
        QVERIFY(!PicturesDataFile::write(outFile(), m_pictures, false, hooks()));
    }

    // The entry's byte count is an Int32: a larger file is refused before
    // anything of it is read (the file is sparse and takes no disk space).
    void pictureBeyondInt32Fails()
    {
        QFile big(m_paths.at(2));
        // 1 << 31 is 2,147,483,648, one more than an Int32 holds; the shift needs qint64 for the
        // same reason.
        QVERIFY(big.resize(qint64(1) << 31));
        QVERIFY(!PicturesDataFile::write(outFile(), m_pictures, false, hooks()));
        // The first picture takes a little over 3 MiB, so a limit of 4 MiB leaves room for it but
        // not for the big one.
        QVERIFY(QFileInfo(outFile()).size() < (qint64(4) << 20));
    }

    void unwritableFileFails()
    {
        QVERIFY(!PicturesDataFile::write(m_dir.filePath(QStringLiteral("no/such/pictures.data")),
                                         m_pictures, false, hooks()));
    }
};

QTEST_GUILESS_MAIN(tst_PicturesDataFile)
#include "tst_PicturesDataFile.moc"
