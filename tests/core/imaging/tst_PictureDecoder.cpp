#include "imaging/PictureDecoder.h"
#include "order/Pictures.h"

#include "ExifJpeg.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

bool near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) < 60 && qAbs(qGreen(pixel) - expected.green()) < 60
        && qAbs(qBlue(pixel) - expected.blue()) < 60;
}

// The colours at a quarter of the width and height from the top corners.
void checkCorners(const QImage& image, QColor topLeft, QColor topRight)
{
    QVERIFY(!image.isNull());
    const int y = image.height() / 4;
    QVERIFY2(near(image.pixel(image.width() / 4, y), topLeft), "top left");
    QVERIFY2(near(image.pixel(image.width() * 3 / 4, y), topRight), "top right");
}

}

class tst_PictureDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The stored picture is 160 x 80 in four colours; every orientation puts
    // other corners on top, and 5 to 8 turn the picture upright. The size,
    // the thumbnail (from the EXIF block or decoded) and the preview agree.
    void orientations_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<QColor>("topLeft");
        QTest::addColumn<QColor>("topRight");
        QTest::addColumn<bool>("upright");
        const struct {
            int orientation;
            QColor topLeft;
            QColor topRight;
            bool upright;
        } rows[] = {
            {1, Qt::red, Qt::green, false},  {2, Qt::green, Qt::red, false},
            {3, Qt::white, Qt::blue, false}, {4, Qt::blue, Qt::white, false},
            {5, Qt::red, Qt::blue, true},    {6, Qt::blue, Qt::red, true},
            {7, Qt::white, Qt::green, true}, {8, Qt::green, Qt::white, true},
        };
        for (const auto& row : rows)
            for (bool embedded : {false, true})
                QTest::addRow("%d %s", row.orientation, embedded ? "exif thumbnail" : "decoded")
                    << row.orientation << embedded << row.topLeft << row.topRight << row.upright;
    }

    void orientations()
    {
        QFETCH(int, orientation);
        QFETCH(bool, embedded);
        QFETCH(QColor, topLeft);
        QFETCH(QColor, topRight);
        QFETCH(bool, upright);
        const QString path = ExifJpeg::save(m_dir.filePath(QStringLiteral("o%1%2.jpg").arg(orientation).arg(embedded)),
                                            ExifJpeg::quadrants(QSize(160, 80)), orientation,
                                            embedded ? ExifJpeg::quadrants(QSize(80, 40)) : QImage());
        QVERIFY(!path.isEmpty());
        const QSize display = upright ? QSize(80, 160) : QSize(160, 80);
        QCOMPARE(Pictures::displaySizeOf(path), display);
        QCOMPARE(PictureDecoder::embeddedThumbnail(path).isEmpty(), !embedded);

        const QSize thumbnailSize = upright ? QSize(30, 60) : QSize(60, 30);
        const QImage thumbnail = PictureDecoder::thumbnail(path, thumbnailSize);
        QCOMPARE(thumbnail.size(), thumbnailSize);
        checkCorners(thumbnail, topLeft, topRight);
        const QImage whole = PictureDecoder::scaled(path, display, Qt::FastTransformation);
        QCOMPARE(whole.size(), display);
        checkCorners(whole, topLeft, topRight);
    }

    // A file cut off right after the start of its scan: the header reads,
    // the pixels do not. The decoder gives what it can, or nothing, at the
    // asked size; it never fails otherwise.
    void damagedFileGivesAtMostAStandIn()
    {
        QByteArray bytes = ExifJpeg::jpegBytes(ExifJpeg::quadrants(QSize(160, 80)));
        const qsizetype scan = bytes.indexOf("\xFF\xDA");
        QVERIFY(scan > 0);
        bytes.truncate(scan + 20);
        const QString path = m_dir.filePath(QStringLiteral("damaged.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QCOMPARE(Pictures::displaySizeOf(path), QSize(160, 80));
        const QImage thumbnail = PictureDecoder::thumbnail(path, QSize(60, 30));
        QVERIFY(thumbnail.isNull() || thumbnail.size() == QSize(60, 30));
    }

    void missingFileOrEmptyTargetGivesNoImage()
    {
        QVERIFY(PictureDecoder::thumbnail(m_dir.filePath(QStringLiteral("none.jpg")), QSize(60, 40)).isNull());
        const QString path = ExifJpeg::save(m_dir.filePath(QStringLiteral("e.jpg")), ExifJpeg::quadrants(QSize(16, 8)), 1);
        QVERIFY(PictureDecoder::thumbnail(path, QSize()).isNull());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_PictureDecoder)
#include "tst_PictureDecoder.moc"
