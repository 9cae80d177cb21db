#include "imaging/JpegConverter.h"

#include "FormatFixtures.h"

#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <libexif/exif-data.h>

namespace {

// The patches of the samples as the lab should print them: in display
// orientation, the transparent corner on white.
QImage printed(bool transparentCorner, int orientation)
{
    QImage canvas(FormatFixtures::SampleSize, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, FormatFixtures::patches(FormatFixtures::SampleSize, transparentCorner));
    painter.end();
    return FormatFixtures::oriented(canvas, orientation);
}

// The sampling factors of the frame's components ("11 11 11" for 4:4:4).
QByteArray samplingOf(const QByteArray& jpeg)
{
    for (qsizetype at = 2; at + 4 < jpeg.size();) {
        const uchar marker = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            QByteArray factors;
            const int components = uchar(jpeg[at + 9]);
            for (int c = 0; c < components; ++c)
                factors += jpeg.mid(at + 10 + c * 3 + 1, 1).toHex() + ' ';
            return factors.trimmed();
        }
        at += 2 + length;
    }
    return {};
}

struct ExifDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

}

class tst_JpegConverter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every converted format becomes a baseline 4:4:4 JPEG of the picture in
    // display orientation whose patches are within ΔE 2 of the source's
    // sRGB colours (a Display P3 picture converted back), transparent parts
    // white; the same file gives the same bytes.
    void converts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("heic turned") << "heic" << 6 << false;
        QTest::newRow("heic mirrored") << "heic" << 2 << false;
        QTest::newRow("heic 10-bit Display P3") << "heic-10bit" << 1 << false;
        QTest::newRow("heic burst") << "heic-burst" << 8 << false;
        QTest::newRow("avif") << "avif" << 3 << false;
        QTest::newRow("webp with alpha") << "webp" << 1 << true;
        QTest::newRow("png 16-bit with alpha") << "png" << 1 << true;
        QTest::newRow("jxl") << "jxl" << 1 << false;
    }

    void converts()
    {
        QFETCH(QString, kind);
        QFETCH(int, orientation);
        QFETCH(bool, transparent);
        const QString path = FormatFixtures::sample(kind, m_dir.path(), orientation);
        QVERIFY(!path.isEmpty());
        QString error;
        const QByteArray jpeg = JpegConverter::convert(path, &error);
        QVERIFY2(!jpeg.isEmpty(), qPrintable(error));
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QCOMPARE(samplingOf(jpeg), QByteArray("11 11 11"));
        const QImage image = QImage::fromData(jpeg, "JPEG");
        FormatFixtures::checkPatches(image, printed(transparent, orientation), 2.0);
        QCOMPARE(JpegConverter::convert(path), jpeg);
    }

    // The EXIF block of a HEIC stays, without its orientation (the picture
    // is turned already) and without its thumbnail.
    void exifIsKeptWithoutOrientationAndThumbnail()
    {
        const QString path = FormatFixtures::sample(QStringLiteral("heic-exif"), m_dir.path(), 6);
        QVERIFY(!path.isEmpty());
        const QByteArray jpeg = JpegConverter::convert(path);
        QCOMPARE(QImage::fromData(jpeg).size(), QSize(64, 96));
        const std::unique_ptr<ExifData, ExifDeleter> exif(
            exif_data_new_from_data(reinterpret_cast<const unsigned char*>(jpeg.constData()), unsigned(jpeg.size())));
        QVERIFY(exif);
        ExifEntry* make = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_MAKE);
        QVERIFY(make);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(make->data)), QByteArray(FormatFixtures::ExifMake));
        QVERIFY(!exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION));
        QCOMPARE(exif->size, 0u);
        QCOMPARE(exif->ifd[EXIF_IFD_1]->count, 0u);
    }

    // A damaged file gives no JPEG but the reason.
    void damagedFileGivesNoJpeg()
    {
        const QString path = FormatFixtures::sample(QStringLiteral("heic"), m_dir.path());
        const QString cut = FormatFixtures::cut(path, m_dir.filePath(QStringLiteral("cut.heic")),
                                                QFileInfo(path).size() / 2);
        QString error;
        QVERIFY(JpegConverter::convert(cut, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(JpegConverter::convert(m_dir.filePath(QStringLiteral("missing.heic")), &error).isEmpty());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_JpegConverter)
#include "tst_JpegConverter.moc"
