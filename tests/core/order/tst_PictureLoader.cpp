/*
 * Checks that pictures are decoded in the background and arrive unharmed. Requests go to a loader
 * working on a picture list; it decodes on its threads, stores the results in the pictures and
 * signals each thumbnail, then signals idle once nothing is left. The results are delivered while
 * the test waits in the event loop, so the checks follow a wait. The picture list is declared
 * before the loader and therefore outlives it.
 */
#include "catalogue/PriceList.h"
#include "order/Order.h"
#include "order/PictureLoader.h"

#include "ExifJpeg.h"
#include "ModelFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_PictureLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (int i = 0; i < 12; ++i) {
            // Odd files get an embedded thumbnail and even ones none, so both ways of making a
            // thumbnail are covered. 1 + i % 8 runs through 1 to 8, the range of EXIF
            // orientations, and then 1 to 4 again. The widths differ, 400 to 510, so a result
            // stored in the wrong picture shows up.
            const QImage thumbnail = i % 2 ? ExifJpeg::quadrants(QSize(160, 120)) : QImage();
            m_paths << ExifJpeg::save(m_dir.filePath(QStringLiteral("p%1.jpg").arg(i)),
                                      ExifJpeg::quadrants(QSize(400 + 10 * i, 300)), 1 + i % 8, thumbnail);
            QVERIFY(!m_paths.last().isEmpty());
        }
    }

    // Two threads deliver into the pictures exactly what a decode on this
    // thread gives, whatever order they finish in.
    void resultsEqualASequentialRun()
    {
        Pictures pictures;
        std::vector<Picture*> added;
        for (const QString& path : m_paths)
            added.push_back(pictures.add(path));
        PictureLoader loader(pictures);
        loader.setThreadCount(2);
        QSignalSpy idle(&loader, &PictureLoader::idle);
        QSignalSpy ready(&loader, &PictureLoader::thumbnailReady);
        for (Picture* picture : added) {
            loader.requestThumbnail(picture);
            loader.requestThumbnail(picture);   // queued once
            loader.requestDisplayImage(picture);
        }
        // wait() needs a signal sent after it is called, so idle must not be sent while the
        // requests are still being made.
        QVERIFY(idle.wait(10000));
        // Twelve signals for twenty-four thumbnail requests: the repeated request was merged with
        // the first.
        QCOMPARE(ready.size(), static_cast<qsizetype>(m_paths.size()));
        for (Picture* picture : added) {
            QVERIFY(picture->thumbnailMade());
            // The static readers get the same request the loader would use and decode it on this
            // thread, which gives the reference to compare with.
            QCOMPARE(picture->cachedThumbnail(), Picture::readThumbnail(picture->thumbnailRequest()));
            QCOMPARE(picture->cachedDisplayImage(), Picture::readDisplayImage(picture->displayRequest()));
        }
    }

    // Pricing and packaging never show thumbnails: adding and changing
    // photos decodes nothing; the thumbnail is rendered when first asked.
    void addingAndChangingPhotosDecodesNothing()
    {
        Order order;
        PhotoSize* first = ModelFixture::addPhotoSize(order.priceList(), 1, 10);
        PhotoSize* second = ModelFixture::addPhotoSize(order.priceList(), 2, 20, 0, 130, 180);
        PhotoPrint* photo = order.addPhoto(m_paths[0], first, false, true, 1, nullptr);
        QVERIFY(photo);
        photo->setSize(second);
        photo->setFit(true);
        QVERIFY(!photo->picture()->thumbnailMade());
        // One print at the second size's price of 20: the price follows the change of size without
        // a decode.
        QCOMPARE(order.photos().totalPrice(), 20.0);
        QVERIFY(!photo->thumbnail().isNull());
        // The size depends on the paper's shape, so the check asks just that it fits the 58 x 42
        // area.
        QVERIFY(QRect(0, 0, 58, 42).contains(QRect(QPoint(), photo->thumbnail().size())));
        QVERIFY(photo->picture()->thumbnailMade());
    }

    void missingFileIsAnnouncedAndNothingStored()
    {
        const QString path = m_dir.filePath(QStringLiteral("gone.jpg"));
        // A copy is used because the file is deleted below, and the other tests still need the
        // original.
        QVERIFY(QFile::copy(m_paths[1], path));
        Pictures pictures;
        Picture* picture = pictures.add(path);
        QVERIFY(picture);
        // The file must exist for add() to accept it, so it disappears between adding and
        // decoding.
        QVERIFY(QFile::remove(path));
        PictureLoader loader(pictures);
        QSignalSpy ready(&loader, &PictureLoader::thumbnailReady);
        loader.requestThumbnail(picture);
        // The signal comes even though the decode failed; whoever waits for this thumbnail would
        // otherwise wait forever.
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.at(0).at(0).value<Picture*>(), picture);
        QVERIFY(!picture->thumbnailMade());
        QVERIFY(picture->cachedThumbnail().isNull());
    }

    // A picture released while its thumbnail is made gets nothing, and the
    // loader's end waits for running work.
    void pictureGoneBeforeItsResult()
    {
        Pictures pictures;
        Picture* picture = pictures.add(m_paths[2]);
        PictureLoader loader(pictures);
        QSignalSpy ready(&loader, &PictureLoader::thumbnailReady);
        QSignalSpy idle(&loader, &PictureLoader::idle);
        loader.requestThumbnail(picture);
        // This was the sole reference, so the list drops the picture and the pointer must not be
        // used again. The loader still has to reach idle, without a signal for the picture.
        picture->release();
        QCOMPARE(pictures.count(), 0);
        QVERIFY(idle.wait(5000));
        QCOMPARE(ready.size(), 0);
        {
            // The inner block ends the loader right after the request, while the list and the
            // picture still exist for work that is under way.
            PictureLoader ending(pictures);
            Picture* again = pictures.add(m_paths[3]);
            ending.requestThumbnail(again);
        }
    }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
};

QTEST_GUILESS_MAIN(tst_PictureLoader)
#include "tst_PictureLoader.moc"
