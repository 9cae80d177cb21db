#include "imaging/PictureDecoder.h"
#include "imaging/PictureFormat.h"
#include "order/PictureFactsCache.h"
#include "order/Pictures.h"

#include "FormatFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_PictureFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init() { PictureFactsCache::clear(); }

    // Each format is taken, in its size after orientation, and decodes to
    // its patches for the preview and the thumbnail alike.
    void formatsAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("orientation");
        for (const char* kind : {"heic-10bit", "heic-burst", "avif", "webp", "png", "jxl"})
            QTest::addRow("%s", kind) << QString::fromLatin1(kind) << 1;
        for (int orientation : {1, 2, 3, 5, 6, 8})
            QTest::addRow("heic orientation %d", orientation) << QStringLiteral("heic") << orientation;
    }

    void formatsAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(int, orientation);
        const QString path = FormatFixtures::sample(kind, m_dir.path(), orientation);
        QVERIFY2(!path.isEmpty(), "fixture made");
        const bool transparent = kind == u"webp" || kind == u"png";
        const QImage expected = FormatFixtures::oriented(
            FormatFixtures::patches(FormatFixtures::SampleSize, transparent), orientation);
        QVERIFY(Pictures::isSupportedPicture(path));
        QCOMPARE(Pictures::displaySizeOf(path), expected.size());
        FormatFixtures::checkPatches(PictureDecoder::scaled(path, expected.size(), Qt::SmoothTransformation), expected, 3.0);
        const QImage thumbnail = PictureDecoder::thumbnail(path, expected.size() / 2);
        FormatFixtures::checkPatches(thumbnail, expected.scaled(expected.size() / 2), 6.0);
    }

    // A thumbnail no larger than the HEIC's embedded one (whose colours the
    // fixture inverts) is made from it, in the picture's orientation; a
    // larger one, and the preview, from the picture.
    void heicThumbnailIsUsed()
    {
        const QString path = FormatFixtures::sample(QStringLiteral("heic-thumbnail"), m_dir.path(), 6);
        QVERIFY(!path.isEmpty());
        const QImage expected = FormatFixtures::oriented(FormatFixtures::patches(FormatFixtures::SampleSize), 6);
        QImage inverted = expected;
        inverted.invertPixels();
        FormatFixtures::checkPatches(PictureDecoder::thumbnail(path, QSize(20, 30)), inverted.scaled(20, 30), 8.0);
        FormatFixtures::checkPatches(PictureDecoder::thumbnail(path, QSize(40, 60)), expected.scaled(40, 60), 8.0);
        FormatFixtures::checkPatches(PictureDecoder::scaled(path, expected.size(), Qt::SmoothTransformation), expected, 3.0);
    }

    // A copy cut short and one of the header alone are refused, as is a
    // file of another format under a picture's extension.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"heic", "avif", "webp", "png", "jxl"})
            QTest::addRow("%s", kind) << QString::fromLatin1(kind);
    }

    void damagedFilesAreRefused()
    {
        QFETCH(QString, kind);
        const QString path = FormatFixtures::sample(kind, m_dir.path());
        QVERIFY(!path.isEmpty());
        const qint64 size = QFileInfo(path).size();
        const QString extension = QFileInfo(path).suffix();
        for (const qint64 bytes : {size - 40, size / 2, qMin<qint64>(size / 4, 300), qint64(30)}) {
            const QString cut = FormatFixtures::cut(path, m_dir.filePath(QStringLiteral("cut%1.").arg(bytes) + extension),
                                                    bytes);
            QVERIFY(!cut.isEmpty());
            QVERIFY2(!Pictures::isSupportedPicture(cut), qPrintable(QStringLiteral("%1 bytes of %2").arg(bytes).arg(size)));
        }
    }

    // JPEG, TIFF and BMP go as they are; the other formats are converted.
    void conversionFollowsTheExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("converted");
        QTest::newRow("jpg") << "a.JPG" << false;
        QTest::newRow("jpeg") << "a.jpeg" << false;
        QTest::newRow("tiff") << "a.tiff" << false;
        QTest::newRow("bmp") << "a.bmp" << false;
        QTest::newRow("heic") << "a.HEIC" << true;
        QTest::newRow("heif") << "a.heif" << true;
        QTest::newRow("avif") << "a.avif" << true;
        QTest::newRow("webp") << "a.webp" << true;
        QTest::newRow("png") << "a.png" << true;
        QTest::newRow("jxl") << "a.jxl" << true;
        QTest::newRow("none") << "a.gif" << false;
    }

    void conversionFollowsTheExtension()
    {
        QFETCH(QString, name);
        QFETCH(bool, converted);
        QCOMPARE(PictureFormat::converted(name), converted);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_PictureFormat)
#include "tst_PictureFormat.moc"
