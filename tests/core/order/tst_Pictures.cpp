/*
 * Checks the list of pictures and what it knows of each file: sizes of preview and thumbnail, EXIF
 * handling, accepted formats, reference counts, places in the list and the caching of file facts.
 * Adding a path reads the file's facts and gives a shared, counted picture; the last release takes
 * it out of the list. Helpers write real files, some built byte by byte, and several tests change
 * a file behind the list's back to see which answer it gives. The facts are kept per version of a
 * file, and a moment object on the stack freezes them for its own thread.
 */
#include "imaging/PictureDecoder.h"
#include "order/PictureFactsCache.h"
#include "order/PictureFactsMoment.h"
#include "order/Pictures.h"
#include "platform/VolumeInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <libexif/exif-data.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives back the path, or an empty string when the image could not be written, so that callers can
// check it in one expression.
QString savePicture(const QString& path, QSize size, const char* format, QColor colour = Qt::blue)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, format))
        return {};
    return path;
}

QByteArray jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A JPEG stored as 400 x 300 (upper half red, lower half blue) with EXIF
// orientation 6 (turn a quarter clockwise to show it) and an embedded green
// 160 x 120 thumbnail.
QString saveRotatedJpegWithThumbnail(const QString& path)
{
    QImage stored(400, 300, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    // The two halves differ in colour, so the preview shows whether and which way it was turned.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 400; ++x)
            stored.setPixel(x, y, qRgb(255, 0, 0));
    QImage small(160, 120, QImage::Format_RGB32);
    small.fill(Qt::green);
    const QByteArray thumb = jpegBytes(small);

    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    // The entry must belong to a content block before it is initialised: libexif looks up the byte
    // order through the parent and does nothing without one.
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, 6);
    // The content block holds its own reference by now, so this drops just the one from
    // exif_entry_new().
    exif_entry_unref(entry);
    // The memory passes to the ExifData, which frees it with free() when it is released; it must
    // therefore come from malloc() and not from new.
    exif->data = static_cast<unsigned char*>(malloc(static_cast<size_t>(thumb.size())));
    memcpy(exif->data, thumb.constData(), static_cast<size_t>(thumb.size()));
    exif->size = static_cast<unsigned int>(thumb.size());
    unsigned char* block = nullptr;
    unsigned int blockSize = 0;
    // The saved block is a separate allocation that already starts with the Exif header. It
    // outlives exif and has to be freed here by the caller.
    exif_data_save_data(exif, &block, &blockSize);
    exif_data_unref(exif);

    const QByteArray app1 = QByteArray(reinterpret_cast<const char*>(block), blockSize);
    free(block);
    // A JPEG segment length is 16 bits, high byte first, and counts its own two bytes but not the
    // marker. A payload of 4998 bytes gives 5000, written as 0x13 0x88. The block must therefore
    // stay below 64 KB, which the small single-coloured thumbnail ensures.
    const int length = static_cast<int>(app1.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xff)).append(app1);
    QByteArray file = jpegBytes(stored);
    // Offset 2 is directly behind the start-of-image marker, so the EXIF segment comes before
    // everything the encoder wrote.
    file.insert(2, segment);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return {};
    return path;
}

// Rewrites the file in place (same inode) and sets its modification time.
bool rewrite(const QString& path, const QByteArray& bytes, const struct timespec& modified)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    // The file is closed before the time is set, because a buffered write flushed later would
    // change the time again.
    file.close();
    // The first entry is the access time and the second the modification time.
    const struct timespec times[2] = { modified, modified };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// BMP is uncompressed, so two sizes with the same number of pixels, such as 40 x 20 and 20 x 40,
// can give files of equal length. The tests of cached facts rely on that.
QByteArray bmpBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// JPEG compression shifts colours a little, so each channel may be off by up to 39.
bool near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) < 40 && qAbs(qGreen(pixel) - expected.green()) < 40
        && qAbs(qBlue(pixel) - expected.blue()) < 40;
}

}

class tst_Pictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void previewAndThumbnailSizes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<QSize>("thumbnail");
        // The preview has to fit 750 x 700 and the thumbnail 60 x 60, keeping the shape. For 5000
        // x 3000 the width decides: 750 / 5000 = 0.15, and 3000 x 0.15 = 450.
        QTest::newRow("wide") << QSize(5000, 3000) << QSize(750, 450) << QSize(60, 36);
        QTest::newRow("tall") << QSize(2000, 4000) << QSize(350, 700) << QSize(30, 60);
        QTest::newRow("limit not scaled") << QSize(750, 700) << QSize(750, 700) << QSize(60, 56);
        // The height decides here: 700 x 700 / 750 = 653.3, which gives 653.
        QTest::newRow("portrait over limit") << QSize(700, 750) << QSize(653, 700) << QSize(56, 60);
        QTest::newRow("square") << QSize(1000, 1000) << QSize(700, 700) << QSize(60, 60);
        QTest::newRow("3:2") << QSize(1200, 800) << QSize(750, 500) << QSize(60, 40);
        // The thumbnail height is 250 x 60 / 1200 = 12.5, which goes to the even 12; ordinary
        // rounding would give 13. The preview height is 156.25 and gives 156.
        QTest::newRow("half to even") << QSize(1200, 250) << QSize(750, 156) << QSize(60, 12);
    }
    void previewAndThumbnailSizes()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, preview);
        QFETCH(QSize, thumbnail);
        QCOMPARE(Picture::previewSizeFor(picture), preview);
        QCOMPARE(Picture::thumbnailSizeFor(picture), thumbnail);
    }

    void decodedImagesHaveExactSizes_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<QSize>("thumbnail");
        // The preview height is 900 x 750 / 1600 = 421.9, so 422, and the thumbnail height 33.75,
        // so 34. The decoded image must hit these numbers exactly, whatever scale the decoder
        // works at.
        QTest::newRow("jpeg wide") << "jpg" << QSize(1600, 900) << QSize(750, 422) << QSize(60, 34);
        QTest::newRow("bmp tall") << "bmp" << QSize(300, 1000) << QSize(210, 700) << QSize(18, 60);
        // A picture below the preview limit is not enlarged: 120 x 80 stays as it is.
        QTest::newRow("tiff small") << "tif" << QSize(120, 80) << QSize(120, 80) << QSize(60, 40);
    }
    void decodedImagesHaveExactSizes()
    {
        QFETCH(QString, format);
        QFETCH(QSize, picture);
        QFETCH(QSize, preview);
        QFETCH(QSize, thumbnail);
        // The format is passed on its own as well as in the file name, so the encoder does not
        // have to guess it from the extension.
        const QString path = savePicture(m_dir.filePath(QStringLiteral("sized.") + format), picture,
                                         format.toLatin1().constData());
        QVERIFY(!path.isEmpty());
        Pictures pictures;
        Picture* p = pictures.add(path);
        QVERIFY(p);
        QCOMPARE(QSize(p->width(), p->height()), picture);
        QCOMPARE(p->fileSize(), QFileInfo(path).size());
        QCOMPARE(p->displayImage().size(), preview);
        QCOMPARE(p->thumbnail().size(), thumbnail);
        QCOMPARE(p->sizeText(), QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()));
    }

    void exifOrientationAndThumbnail()
    {
        const QString path = saveRotatedJpegWithThumbnail(m_dir.filePath(QStringLiteral("turned.jpg")));
        QVERIFY(!path.isEmpty());
        QVERIFY(Pictures::isSupportedPicture(path));
        Pictures pictures;
        Picture* p = pictures.add(path);
        QVERIFY(p);
        // Width and height are those of the picture as shown: the stored 400 x 300 becomes 300 x
        // 400 after the quarter turn.
        QCOMPARE(p->width(), 300);
        QCOMPARE(p->height(), 400);
        const QImage thumb = p->thumbnail();
        // The embedded 160 x 120 is turned too, and 120 x 160 fits 60 x 60 as 45 x 60.
        QCOMPARE(thumb.size(), QSize(45, 60));
        // The picture itself has just red and blue, so green can come from nowhere but the
        // embedded thumbnail.
        QVERIFY2(near(thumb.pixel(22, 30), Qt::green), "thumbnail not taken from the EXIF block");
        const QImage preview = p->displayImage();
        QCOMPARE(preview.size(), QSize(300, 400));
        // The stored upper half (red) is on the right once turned clockwise.
        QVERIFY(near(preview.pixel(280, 200), Qt::red));
        QVERIFY(near(preview.pixel(20, 200), Qt::blue));
    }

    // Markers longer than the first bytes read of a file (a camera's notes
    // and thumbnail) before the EXIF block and the frame header: both are
    // still found.
    void headerBehindLongMarkers()
    {
        const QString path = saveRotatedJpegWithThumbnail(m_dir.filePath(QStringLiteral("camera.jpg")));
        QVERIFY(!path.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const QByteArray notes(30000, 'n');
        QByteArray comment("\xFF\xFE", 2);
        // The length is 30000 + 2 = 30002, written as 0x75 0x32. This comment segment goes in
        // front of the EXIF segment, which pushes both EXIF and frame header some 30000 bytes
        // further back.
        comment.append(char((notes.size() + 2) >> 8)).append(char((notes.size() + 2) & 0xff)).append(notes);
        bytes.insert(2, comment);
        // The new content is longer than the old, so writing from the start covers the whole file
        // and needs no truncation.
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QVERIFY(Pictures::isSupportedPicture(path));
        QCOMPARE(Pictures::displaySizeOf(path), QSize(300, 400));
        Pictures pictures;
        Picture* p = pictures.add(path);
        QVERIFY(p);
        QCOMPARE(QSize(p->width(), p->height()), QSize(300, 400));
        QVERIFY(!p->damaged());
    }

    void supportedPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("supported");
        QTest::newRow("jpeg") << "a.jpg" << QByteArray("JPEG") << true;
        QTest::newRow("upper-case jpeg") << "b.JPEG" << QByteArray("JPEG") << true;
        QTest::newRow("tiff") << "c.tiff" << QByteArray("TIFF") << true;
        QTest::newRow("bmp") << "d.bmp" << QByteArray("BMP") << true;
        QTest::newRow("fragment .jp decodes") << "e.jp" << QByteArray("JPEG") << true;
        QTest::newRow("png") << "f.png" << QByteArray("PNG") << true;
        // Name and content both have to be right: this file is a real PPM and is refused, as is
        // the real JPEG without an extension, while text named .jpg is refused for its content.
        QTest::newRow("ppm") << "f.ppm" << QByteArray("PPM") << false;
        QTest::newRow("no extension") << "g" << QByteArray("JPEG") << false;
        QTest::newRow("jpg that is text") << "h.jpg" << QByteArray() << false;
        QTest::newRow("fragment .jp that is text") << "i.jp" << QByteArray() << false;
    }
    void supportedPictures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, supported);
        const QString path = m_dir.filePath(name);
        // An empty format marks the rows whose file holds plain text instead of an image.
        if (format.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture at all");
        } else {
            QVERIFY(!savePicture(path, QSize(40, 30), format.constData()).isEmpty());
        }
        QCOMPARE(Pictures::isSupportedPicture(path), supported);
        QVERIFY(!Pictures::isSupportedPicture(m_dir.filePath(QStringLiteral("missing.jpg"))));
    }

    void referenceCounting()
    {
        const QString path = savePicture(m_dir.filePath(QStringLiteral("shared.jpg")), QSize(64, 48), "JPEG");
        Pictures pictures;
        QCOMPARE(pictures.find(path), nullptr);
        Picture* first = pictures.add(path);
        QVERIFY(first);
        QCOMPARE(first->refCount(), 1);
        // Adding a known path gives the same picture and one more reference, so each successful
        // add needs a release of its own.
        QCOMPARE(pictures.add(path), first);
        QCOMPARE(first->refCount(), 2);
        QCOMPARE(pictures.count(), 1);
        first->release();
        QCOMPARE(pictures.count(), 1);
        first->release();
        QCOMPARE(pictures.count(), 0);
        // A file that cannot be read gives a null pointer and leaves no entry behind.
        QCOMPARE(pictures.add(m_dir.filePath(QStringLiteral("missing.jpg"))), nullptr);
        QCOMPARE(pictures.count(), 0);
    }

    void samePathOnAnotherVolumeIsAnotherPicture()
    {
        QTemporaryDir other(QStringLiteral("/dev/shm/lumora-test-XXXXXX"));
        // The test needs two volumes with different serials; where the shared memory folder is not
        // a separate one, it is skipped and not failed.
        if (!other.isValid() || volumeSerialOf(other.path()) == volumeSerialOf(m_dir.path()))
            QSKIP("no second filesystem to stand in for another disc");
        const QString mount = m_dir.filePath(QStringLiteral("drive"));
        QVERIFY(QDir().mkpath(mount));
        const QString path = mount + QStringLiteral("/photo.jpg");
        QVERIFY(!savePicture(path, QSize(64, 48), "JPEG").isEmpty());
        Pictures pictures;
        Picture* first = pictures.add(path);
        QVERIFY(first);

        // Another medium in the same drive: same path, other volume.
        QVERIFY(QDir(mount).removeRecursively());
        QVERIFY(!savePicture(other.filePath(QStringLiteral("photo.jpg")), QSize(64, 48), "JPEG").isEmpty());
        QVERIFY(QFile::link(other.path(), mount));
        Picture* second = pictures.add(path);
        QVERIFY(second);
        // The key is the path together with the volume, so the old picture keeps its single
        // reference and its place while the new one gets the next place.
        QVERIFY(second != first);
        QCOMPARE(pictures.count(), 2);
        QVERIFY(first->volumeSerial() != second->volumeSerial());
        QCOMPARE(first->refCount(), 1);
        QCOMPARE(pictures.indexOf(first), 0);
        QCOMPARE(pictures.indexOf(second), 1);

        // The first picture's medium is gone: its preview is its thumbnail.
        QVERIFY(first->displayImage().isNull());
        // Takes away just the link, so that clearing the shared folder later does not go through
        // it.
        QFile::remove(mount);
    }

    // A file's header is read once per version of the file (size, time,
    // inode); every add of the path shares one picture, which takes the
    // file's facts again once it changed.
    void factsAreReadOncePerFileVersion()
    {
        const QString path = m_dir.filePath(QStringLiteral("version.bmp"));
        const QByteArray wide = bmpBytes(QSize(40, 20));
        const QByteArray tall = bmpBytes(QSize(20, 40));
        // The size must not give the change away, or the step with equal times would prove
        // nothing.
        QCOMPARE(tall.size(), wide.size());
        struct stat info {};
        // The time is given in seconds and nanoseconds. Fixed values make two versions equal or
        // different at will, without waiting for the clock.
        QVERIFY(rewrite(path, wide, { 1700000000, 5 }));
        Pictures pictures;
        Picture* first = pictures.add(path);
        QVERIFY(first);
        QCOMPARE(first->width(), 40);

        // Same size and time: taken as the file already read.
        QVERIFY(rewrite(path, tall, { 1700000000, 5 }));
        // The content is already the tall picture, but size, time and inode match the version read
        // before, so the old facts stand.
        QCOMPARE(Pictures::displaySizeOf(path), QSize(40, 20));
        QCOMPARE(pictures.add(path), first);
        QCOMPARE(first->width(), 40);

        // Another time: read again, by the shared picture too.
        QVERIFY(rewrite(path, tall, { 1700000001, 5 }));
        // This call already refreshes the cached facts. The add after it must still notice that
        // the shared picture holds older ones and update it.
        QCOMPARE(Pictures::displaySizeOf(path), QSize(20, 40));
        QCOMPARE(pictures.add(path), first);
        QCOMPARE(first->width(), 20);
        QCOMPARE(first->height(), 40);
        // Three adds of one path, with a change of the file in between, are still three references
        // to one picture.
        QCOMPARE(first->refCount(), 3);
        QCOMPARE(pictures.count(), 1);
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(first->fileSize(), qint64(info.st_size));
    }

    // Within a moment a path is looked at once: a load naming it on many
    // lines shares those facts; the next moment, and any other thread, see
    // the file as it is.
    void aMomentLooksAtEachPathOnce()
    {
        const QString path = m_dir.filePath(QStringLiteral("moment.bmp"));
        QVERIFY(rewrite(path, bmpBytes(QSize(40, 20)), { 1700000000, 5 }));
        const QString gone = m_dir.filePath(QStringLiteral("moment-gone.jpg"));
        Pictures pictures;
        Picture* first = nullptr;
        {
            // The moment lasts for the enclosing block: its constructor starts it and its
            // destructor ends it, so the checks after the block see the file afresh.
            const PictureFactsMoment moment;
            first = pictures.add(path);
            QVERIFY(first);
            // A refusal is remembered as well: the file created two lines further down must stay
            // unsupported until the moment ends.
            QVERIFY(!Pictures::isSupportedPicture(gone));
            // The new time would make this a new version outside a moment; inside it the file is
            // not looked at again.
            QVERIFY(rewrite(path, bmpBytes(QSize(20, 40)), { 1700000002, 5 }));
            QVERIFY(!savePicture(gone, QSize(8, 6), "JPEG").isEmpty());
            {
                // The inner moment joins the outer one: it sees the facts already gathered, and
                // its end does not end the outer one, as the next checks show.
                const PictureFactsMoment inner;
                QCOMPARE(Pictures::displaySizeOf(path), QSize(40, 20));
            }
            QCOMPARE(pictures.add(path), first);
            QCOMPARE(first->width(), 40);
            QVERIFY(!Pictures::isSupportedPicture(gone));
            QSize elsewhere;
            std::thread other([&] { elsewhere = Pictures::displaySizeOf(path); });
            // The result is read after the join, so no lock is needed for it.
            other.join();
            QCOMPARE(elsewhere, QSize(20, 40));
        }
        QCOMPARE(Pictures::displaySizeOf(path), QSize(20, 40));
        QVERIFY(Pictures::isSupportedPicture(gone));
        QCOMPARE(pictures.add(path), first);
        QCOMPARE(first->width(), 20);
        // The adds before, inside and after the changes gave one picture three references.
        QCOMPARE(first->refCount(), 3);
    }

    // The files of a load are looked at ahead, on several threads, into the
    // moment: the answers are those of each file, taken before any change.
    void lookingAheadFillsTheMoment()
    {
        QStringList paths;
        // The width tells the files apart, so an answer filed under the wrong path would be
        // noticed.
        for (int i = 0; i < 12; ++i)
            paths << savePicture(m_dir.filePath(QStringLiteral("ahead%1.jpg").arg(i)), QSize(10 + i, 8), "JPEG");
        const QString missing = m_dir.filePath(QStringLiteral("ahead-missing.jpg"));
        const PictureFactsMoment moment;
        // The moment must exist before this call, as the facts go into it. Each path is listed
        // twice, which must do no harm, and a missing file has to be remembered as missing.
        PictureFactsCache::lookAhead(paths + paths + QStringList {missing});
        // File 3 is deleted after the look ahead and must still answer 13 x 8 below.
        QVERIFY(QFile::remove(paths[3]));
        QVERIFY(!savePicture(missing, QSize(8, 6), "JPEG").isEmpty());
        for (int i = 0; i < 12; ++i)
            QCOMPARE(Pictures::displaySizeOf(paths[i]), QSize(10 + i, 8));
        QVERIFY(!Pictures::isSupportedPicture(missing));
    }

    // A FIFO named like a picture is never opened for reading: nothing waits
    // for a writer that never comes.
    void fifoIsRefusedWithoutWaiting()
    {
        const QByteArray fifo = QFile::encodeName(m_dir.filePath(QStringLiteral("x.jpg")));
        // Opening a FIFO for reading normally blocks until somebody opens it for writing, so a
        // check by name alone would hang.
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const QString path = QFile::decodeName(fifo);
        // The thread writes refused before it sets done, and the test reads it after the join;
        // that is why done is atomic and refused need not be.
        std::atomic<bool> done { false };
        bool refused = false;
        std::thread reader([&] {
            // These calls refuse in their own ways: false, a null image, empty bytes, and a file
            // that does not count as truncated.
            refused = !Pictures::isSupportedPicture(path) && PictureDecoder::thumbnail(path, QSize(60, 45)).isNull()
                && PictureDecoder::scaled(path, QSize(60, 45), Qt::FastTransformation).isNull()
                && PictureDecoder::embeddedThumbnail(path).isEmpty() && !PictureDecoder::isTruncated(path);
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        // A reader stuck in open() is let go by a writer, so the test ends.
        while (!done) {
            const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            std::this_thread::yield();
        }
        reader.join();
        QVERIFY(refused);
    }

    void previewFallsBackToThumbnailWhenFileIsGone()
    {
        const QString path = savePicture(m_dir.filePath(QStringLiteral("gone.jpg")), QSize(1600, 1200), "JPEG");
        Pictures pictures;
        Picture* p = pictures.add(path);
        QVERIFY(p);
        // The thumbnail has to be made while the file exists, since it is what displayImage()
        // falls back to afterwards.
        QCOMPARE(p->thumbnail().size(), QSize(60, 45));
        QVERIFY(QFile::remove(path));
        QCOMPARE(p->displayImage().size(), QSize(60, 45));
    }

    void thumbnailsOnly()
    {
        const QString path = savePicture(m_dir.filePath(QStringLiteral("only.jpg")), QSize(1600, 1200), "JPEG");
        Pictures pictures;
        pictures.setThumbnailsOnly(true);
        Picture* p = pictures.add(path);
        // The setting is looked up when the image is asked for, so switching it back gives the
        // same picture its full preview.
        QCOMPARE(p->displayImage().size(), QSize(60, 45));
        pictures.setThumbnailsOnly(false);
        // The height is 1200 x 750 / 1600 = 562.5, which goes to the even 562.
        QCOMPARE(p->displayImage().size(), QSize(750, 562));
    }

    void listOperations()
    {
        const QString jpeg = savePicture(m_dir.filePath(QStringLiteral("x.jpeg")), QSize(20, 10), "JPEG");
        const QString bmp = savePicture(m_dir.filePath(QStringLiteral("y.Bmp")), QSize(20, 10), "BMP");
        Pictures pictures;
        Picture* a = pictures.add(jpeg);
        QVERIFY(!pictures.hasUncompressedFormat());
        Picture* b = pictures.add(bmp);
        QVERIFY(pictures.hasUncompressedFormat());
        // The packaged name is the place in the list plus the file's own extension with its letter
        // case kept, so equal file names from different folders cannot clash.
        QCOMPARE(a->packagedName(), QStringLiteral("0.jpeg"));
        QCOMPARE(b->packagedName(), QStringLiteral("1.Bmp"));
        QCOMPARE(b->name(), QStringLiteral("y.Bmp"));
        QCOMPARE(pictures.totalSize(), a->fileSize() + b->fileSize());
        QCOMPARE(pictures.item(1), b);
        // An index past either end gives a null pointer.
        QCOMPARE(pictures.item(2), nullptr);
        QCOMPARE(pictures.item(-1), nullptr);
        pictures.sortByVolume();
        QCOMPARE(pictures.count(), 2);
        pictures.clear();
        QCOMPARE(pictures.count(), 0);
    }

    // A picture's place (its packaged name) follows the list through adds,
    // releases at the front, back and middle, sorting and clearing; names
    // differing only in case are different files.
    void placesFollowTheList()
    {
        QStringList paths;
        // The first two names need a file system that tells upper and lower case apart; elsewhere
        // they would be one file.
        for (const char* name : {"a.jpg", "A.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
            paths << savePicture(m_dir.filePath(QLatin1String(name)), QSize(8, 6), "JPEG");
        Pictures pictures;
        Pictures other;
        QList<Picture*> added;
        for (const QString& path : paths)
            added << pictures.add(path);
        QCOMPARE(pictures.count(), 6);
        // Checks both directions, from picture to place and from place to picture, so that an
        // index left stale by a removal is caught, and the count, so that no extra entry hides at
        // the end.
        const auto placesAre = [&pictures](const QList<Picture*>& expected) {
            for (int i = 0; i < expected.size(); ++i)
                if (pictures.indexOf(expected[i]) != i || pictures.item(i) != expected[i])
                    return false;
            return pictures.count() == expected.size();
        };
        QVERIFY(placesAre(added));
        QCOMPARE(added[1]->packagedName(), QStringLiteral("1.jpg"));
        // The other list holds a picture of the same path, but a different object, so it has no
        // place in this list.
        QCOMPARE(pictures.indexOf(other.add(paths[0])), -1);
        QCOMPARE(pictures.indexOf(nullptr), -1);

        pictures.add(paths[2]);  // a second reference moves nothing
        // This drops the second reference, so the picture stays where it is and added still
        // matches the list.
        added[2]->release();
        QVERIFY(placesAre(added));
        added.takeLast()->release();
        QVERIFY(placesAre(added));
        added << pictures.add(paths[5]);
        QVERIFY(placesAre(added));
        // Now the last reference to b.jpg goes, and the pictures behind it move up by one place.
        added.takeAt(2)->release();
        QVERIFY(placesAre(added));
        added.takeFirst()->release();
        QVERIFY(placesAre(added));
        // The list is A, c, d, e by now, so a.jpg, added again, gets place 4 and not its former
        // place 0.
        added << pictures.add(paths[0]);
        QVERIFY(placesAre(added));
        QCOMPARE(added.last()->packagedName(), QStringLiteral("4.jpg"));
        pictures.sortByVolume();  // one volume: the order stays
        QVERIFY(placesAre(added));
        pictures.clear();
        QCOMPARE(pictures.count(), 0);
        // After clear() the pointers in added are no longer valid; a new picture starts again at
        // place 0.
        Picture* fresh = pictures.add(paths[3]);
        QCOMPARE(pictures.indexOf(fresh), 0);
    }

private:
    // Shared by the tests and kept until the last has run, so a file from one is still there for
    // the next: a.jpg of the supported formats is written over by the test of places. No test may
    // create missing.jpg, which two of them expect to be absent.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_Pictures)
#include "tst_Pictures.moc"
