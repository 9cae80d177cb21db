// Thumbnails of 12-MP JPEGs through the function the editors use
// (Picture::readThumbnail: the EXIF thumbnail when there is one, else a
// DCT-scaled decode), on a pool of 1 or 2 threads. Driven by
// bench/thumbnails.sh, which runs vipsthumbnail on the same files.
//
// Usage: bench_Thumbnails make DIR COUNT   (DIR/plain and DIR/exif, COUNT each)
//        bench_Thumbnails run DIR THREADS  (prints the seconds for DIR/*.jpg)

#include "order/Picture.h"
#include "order/Pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libexif/exif-data.h>

namespace {

// Builds pairs of JPEG test pictures and times how fast thumbnails are read from a folder of them.
// In make mode, photo() paints a picture from its number, jpeg() encodes it once, and those bytes
// go unchanged into plain and with an extra EXIF segment into exif, so a pair differs only in the
// embedded thumbnail. In run mode, one task per file goes to a thread pool, and the tasks share
// nothing but an atomic success counter. The seconds are printed only if the counter matches the
// number of files.
constexpr QSize PhotoSize {4000, 3000};

// A camera-like picture: soft gradients and shapes under pixel noise, so
// that it compresses like a photograph (a few MB at quality 90).
QImage photo(int seed)
{
    // The painter covers the whole image, so the uninitialised pixels a new QImage starts with
    // never show.
    QImage image(PhotoSize, QImage::Format_RGB32);
    // All randomness comes from this generator, so the order of the calls below decides the
    // picture and the same seed paints it again.
    QRandomGenerator random(static_cast<quint32>(seed));
    QPainter painter(&image);
    QLinearGradient sky(0, 0, PhotoSize.width(), PhotoSize.height());
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 220));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 160, 90));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 150, 60 + random.bounded(180)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(PhotoSize.width()), random.bounded(PhotoSize.height())),
                            100 + random.bounded(600), 100 + random.bounded(600));
    }
    // Painting has to end before the loop below changes the pixels directly through scanLine().
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The noise runs from -12 to 12 and is the same for all three channels, so it changes
            // brightness rather than hue. The clamp keeps a channel in range: 250 + 12 gives 255,
            // not 262.
            const int noise = static_cast<int>(random.bounded(25)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + noise, 255), qBound(0, qGreen(p) + noise, 255),
                           qBound(0, qBlue(p) + noise, 255));
        }
    }
    return image;
}

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The JPEG with an APP1 EXIF block holding a 160 x 120 thumbnail.
QByteArray withExifThumbnail(const QByteArray& file, const QImage& image)
{
    // 160 x 120 has the same 4:3 shape as PhotoSize, so ignoring the aspect ratio distorts
    // nothing.
    const QByteArray thumb = jpeg(image.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    // The buffer comes from malloc because the ExifData takes it over and exif_data_unref()
    // releases it with the rest; a pointer into thumb would be freed wrongly.
    exif->data = static_cast<unsigned char*>(malloc(static_cast<size_t>(thumb.size())));
    memcpy(exif->data, thumb.constData(), static_cast<size_t>(thumb.size()));
    exif->size = static_cast<unsigned int>(thumb.size());
    unsigned char* block = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &block, &size);
    exif_data_unref(exif);
    // The block from libexif already starts with the "Exif" identifier, so only the marker and the
    // length are put before it.
    const QByteArray app1(reinterpret_cast<const char*>(block), static_cast<qsizetype>(size));
    free(block);
    // A JPEG segment length counts its own two bytes but not the marker, and is stored high byte
    // first. A block of 5000 bytes gives 5002, written as 0x13 0x8A.
    const int length = static_cast<int>(app1.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xff)).append(app1);
    QByteArray result = file;
    // Offset 2 is just behind the start-of-image marker, which must stay first in the file.
    result.insert(2, segment);
    return result;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int make(const QString& dir, int count)
{
    for (const char* sub : {"plain", "exif"})
        QDir(dir).mkpath(QString::fromLatin1(sub));
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        const QString plain = dir + QStringLiteral("/plain/") + name;
        const QString exif = dir + QStringLiteral("/exif/") + name;
        // A pair is kept only if both files exist; if one is missing, both are written again from
        // the same seed.
        if (QFile::exists(plain) && QFile::exists(exif))
            continue;
        const QImage image = photo(i);
        const QByteArray file = jpeg(image);
        if (!write(plain, file) || !write(exif, withExifThumbnail(file, image))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}

int run(const QString& dir, int threads)
{
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::atomic<int> made {0};
    QElapsedTimer timer;
    // The clock starts after the folder has been listed, so only queuing and making the thumbnails
    // is measured.
    timer.start();
    for (const QString& name : names) {
        const QString path = dir + u'/' + name;
        // The path is copied into the task because it is gone after this loop step; the counter is
        // captured by reference and must live until waitForDone() returns.
        pool.start([path, &made] {
            // What the editor's loader does for a picture: its header size,
            // then the thumbnail.
            const Picture::Request request {path, QString(),
                                            Picture::thumbnailSizeFor(Pictures::displaySizeOf(path))};
            if (!Picture::readThumbnail(request).isNull())
                ++made;
        });
    }
    pool.waitForDone();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (made != names.size()) {
        std::fprintf(stderr, "only %d of %lld thumbnails made\n", made.load(), qlonglong(names.size()));
        return 1;
    }
    std::printf("%.3f\n", seconds);
    return 0;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"make")
        return make(args[2], args[3].toInt());
    // A THREADS argument that is zero, negative or not a number runs with one thread.
    if (args.size() == 4 && args[1] == u"run")
        return run(args[2], std::max(1, args[3].toInt()));
    std::fprintf(stderr, "usage: bench_Thumbnails make DIR COUNT | run DIR THREADS\n");
    return 2;
}
