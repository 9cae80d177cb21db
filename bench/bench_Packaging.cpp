// Packaging throughput: writing pictures.data from real-size picture files,
// compressed (ziptype 0), plain (ziptype 1) and automatic (ziptype 2), each
// with the MD5 of the stored file as the manifest needs it, next to pigz,
// md5sum and cp on the same bytes. Driven by bench/packaging.sh.
//
// Usage: bench_Packaging --data DIR --work DIR [--megabytes N] [--threads N]
//                        [--lab PATH --app-dir DIR]
// DIR holds the generated pictures (kept between runs); --work receives the
// outputs, which are deleted after each measurement.

#include "io/ByteWriter.h"
#include "io/Zlib.h"
#include "order/Md5Writer.h"
#include "order/ParallelDeflate.h"
#include "order/PicturesDataFile.h"
#include "order/Pictures.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <sys/resource.h>
#include <zlib.h>

namespace {
// Picture sizes take effect only when a file is drawn: photoSet() and rawSet() reuse files that
// already exist, so after a change here the data folder has to be emptied for the new size to
// count. A photo has 6000 x 4000 = 24 million pixels, a scan 3000 x 2000 = 6 million.
constexpr int photoWidth = 6000;
constexpr int photoHeight = 4000;
constexpr int rawWidth = 3000;
constexpr int rawHeight = 2000;
// Decimal megabyte, used alike for the printed sizes, the rates and the size asked for with
// --megabytes.
constexpr double megabyte = 1e6;

// The result of one measurement. A negative bytesOut marks a failed step; md5sum reports 0, since
// it leaves no output file to size.
struct Figures {
    QString name;
    qint64 bytesIn = 0;
    qint64 bytesOut = 0;
    double seconds = 0;
    double cpuSeconds = 0;
};

// User plus system time of this process, with all its threads, and of its child processes. The
// system counts a child only once it has ended and been waited for, which runTool() does before it
// returns, so the difference of two calls covers a tool's whole run. Two threads busy for 3 s add
// about 6 s here, so the figure can exceed the elapsed time.
double cpuSecondsSoFar()
{
    rusage self {};
    rusage children {};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime)
        + seconds(children.ru_stime);
}

// The rate is input bytes over elapsed time, so a compressed and a plain run over the same
// pictures compare directly, however small the output gets.
void print(const Figures& f)
{
    std::printf("%-44s %8.1f MB in %8.1f MB out %7.2f s %7.1f MB/s  cpu %6.2f s\n", qPrintable(f.name),
                double(f.bytesIn) / megabyte, double(f.bytesOut) / megabyte, f.seconds,
                double(f.bytesIn) / megabyte / f.seconds, f.cpuSeconds);
    // Standard output is buffered in blocks when it goes to a pipe or file; flushing shows each
    // line before the next long measurement starts.
    std::fflush(stdout);
}

// Sensor-like noise: the amplitude decides how large the JPEG gets.
void addNoise(QImage& image, int amplitude, quint64 seed)
{
    // The + 1 keeps seed 0 from giving state 0, from which the shifts and XORs below would never
    // get away: every pixel would then receive the same offset.
    quint64 state = seed * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The state advances once per pixel, and the three channels below take their noise
            // from different bits of it (shifts 8, 24 and 40), so red, green and blue vary
            // separately without three steps.
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            auto channel = [&](int value, int shift) {
                // The remainder spans 2 * amplitude + 1 values, centred on zero by the
                // subtraction: amplitude 2 gives 0 to 4, then -2 to 2. The clamp then keeps the
                // channel within 0 to 255.
                const int noise = int((state >> shift) % quint64(2 * amplitude + 1)) - amplitude;
                return std::clamp(value + noise, 0, 255);
            };
            const QRgb pixel = line[x];
            line[x] = qRgb(channel(qRed(pixel), 8), channel(qGreen(pixel), 24), channel(qBlue(pixel), 40));
        }
    }
}

// A varied outdoor-like scene: sky and ground gradients, soft shapes, lines
// and noise, different for every seed.
QImage drawScene(int width, int height, quint32 seed)
{
    // Every random choice comes from this one generator, so adding, removing or moving a draw
    // changes all that follows it in the scene.
    QRandomGenerator random(seed);
    auto colour = [&random] { return QColor(random.bounded(256), random.bounded(256), random.bounded(256)); };
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The horizon lies in the middle third: at height 4000 it is 1333 plus 0 to 1332, so both the
    // sky and the ground always get some rows.
    const int horizon = height / 3 + random.bounded(height / 3);
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, colour());
    sky.setColorAt(1, colour());
    painter.fillRect(0, 0, width, horizon, sky);
    QLinearGradient ground(0, horizon, width, height);
    ground.setColorAt(0, colour());
    ground.setColorAt(0.5, colour());
    ground.setColorAt(1, colour());
    painter.fillRect(0, horizon, width, height - horizon, ground);
    for (int i = 0; i < 60; ++i) {
        const QPointF centre(random.bounded(width), random.bounded(height));
        // Scales with the picture: 50 to 1049 pixels at width 6000, 50 to 549 at width 3000.
        const double radius = 50 + random.bounded(width / 6);
        QRadialGradient glow(centre, radius);
        QColor inner = colour();
        QColor outer = colour();
        outer.setAlpha(random.bounded(40, 200));
        glow.setColorAt(0, inner);
        glow.setColorAt(1, outer);
        painter.setBrush(glow);
        painter.setPen(QPen(colour(), 1 + random.bounded(12)));
        // Every third shape, 20 of the 60, is a closed path from the centre through five points
        // anywhere in the picture; the other 40 are ellipses whose height is 0.3 to 1.3 times
        // their width.
        if (i % 3 == 0) {
            QPainterPath path;
            path.moveTo(centre);
            for (int k = 0; k < 5; ++k)
                path.lineTo(random.bounded(width), random.bounded(height));
            path.closeSubpath();
            painter.drawPath(path);
        } else {
            painter.drawEllipse(centre, radius, radius * (0.3 + random.bounded(1.0)));
        }
    }
    for (int i = 0; i < 400; ++i) {
        painter.setPen(QPen(colour(), 1 + random.bounded(6)));
        painter.drawLine(random.bounded(width), random.bounded(height), random.bounded(width),
                         random.bounded(height));
    }
    // Painting has to be finished before addNoise() changes the pixels directly. The noise comes
    // last so that it covers every shape, with an amplitude of 2 to 7; addNoise() reads the rows
    // as QRgb, which the 32-bit format chosen above allows.
    painter.end();
    addNoise(image, 2 + random.bounded(6), seed);
    return image;
}

// Writes under a temporary name and renames at the end, so a run stopped half-way leaves no
// partial picture under the final name, which the next run would take for a finished one. The
// format is passed in because the ".part" suffix doesn't tell it. QFile::rename() refuses to
// overwrite; the callers come here only when `path` does not exist. Quality -1 means the format's
// default.
bool saveImage(const QImage& image, const QString& path, const QByteArray& format, int quality)
{
    QImageWriter writer(path + QStringLiteral(".part"), format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return QFile::rename(path + QStringLiteral(".part"), path);
}

// Size of the picture files alone. The pictures.data made from them is larger by 4 bytes plus 516
// per picture.
qint64 totalSize(const QStringList& files)
{
    qint64 total = 0;
    for (const QString& file : files)
        total += QFileInfo(file).size();
    return total;
}

// The JPEGs in `dir` (numbered, made on demand) until they hold `megabytes`.
QStringList photoSet(const QString& dir, qint64 megabytes)
{
    QDir().mkpath(dir);
    QStringList files;
    qint64 total = 0;
    // Stops at the first file that reaches the target, so the set is at most one file larger: for
    // 10 MB and files of 6 MB it takes two. The number is also the scene's seed, so photo0007.jpg
    // is always drawn from seed 7. A target of 0 gives an empty list, which main() treats like a
    // failure.
    for (quint32 n = 0; total < megabytes * qint64(megabyte); ++n) {
        const QString path = dir + QStringLiteral("/photo%1.jpg").arg(n, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(path)) {
            std::printf("generating %s\n", qPrintable(path));
            std::fflush(stdout);
            if (!saveImage(drawScene(photoWidth, photoHeight, n), path, "jpeg", 92))
                return {};
        }
        files << path;
        total += QFileInfo(path).size();
    }
    return files;
}

// Uncompressed scans: alternately BMP and TIFF, `count` files.
QStringList rawSet(const QString& dir, int count)
{
    QDir().mkpath(dir);
    QStringList files;
    // Even numbers become BMP and odd ones TIFF: a count of 3 gives scan0.bmp, scan1.tif and
    // scan2.bmp.
    for (int n = 0; n < count; ++n) {
        const QByteArray format = n % 2 ? "tiff" : "bmp";
        const QString path = dir + QStringLiteral("/scan%1.").arg(n) + QString::fromLatin1(format == "tiff" ? "tif" : "bmp");
        if (!QFileInfo::exists(path)) {
            std::printf("generating %s\n", qPrintable(path));
            std::fflush(stdout);
            // Seeds from 1000 up keep the scans different from the photos, which count from 0. The
            // conversion drops the unused fourth byte of each pixel, leaving 3000 x 2000 x 3 = 18
            // million bytes of pixel data per scan.
            const QImage scene = drawScene(rawWidth, rawHeight, 1000 + quint32(n)).convertToFormat(QImage::Format_RGB888);
            if (!saveImage(scene, path, format, -1))
                return {};
        }
        files << path;
    }
    return files;
}

// The choice behind the automatic mode: a single BMP or TIFF makes measureSet() compress the whole
// set. It goes by the suffix in any letter case and never opens a file; an empty list gives false.
bool hasUncompressedFormat(const QStringList& files)
{
    for (const QString& file : files) {
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff") || suffix == QLatin1String("bmp"))
            return true;
    }
    return false;
}

// The pictures.data layout: count, then per picture a 516-byte header and the file.
bool writePictures(const QStringList& files, ByteSink& sink)
{
    // Both packing modes send this same byte stream through their sink, which is why the inflated
    // compressed file can be checked against the MD5 of the plain one. On failure the sink is left
    // unfinished, and packPictures() skips finish().
    ByteWriter count;
    count.writeInt32(qint32(files.size()));
    if (!sink.write(count.data()))
        return false;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QFile file(files[i]);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // Two short strings around a 32-bit size: 256 + 4 + 256 = 516 bytes. The first is the
        // index with the file's suffix, such as "0.jpg", the second the file's own name. The size
        // must fit a signed 32-bit number and must equal the bytes copied after the header, as a
        // reader needs it to find the next one.
        ByteWriter header;
        header.writeShortStringBytes(QByteArray::number(i) + '.' + QFileInfo(files[i]).suffix().toLatin1());
        header.writeInt32(qint32(file.size()));
        header.writeShortStringBytes(QFileInfo(files[i]).fileName().toLatin1());
        if (!sink.write(header.data()) || !sink.copyFrom(file, file.size()))
            return false;
    }
    return true;
}

// Writes pictures.data to `path` compressed or plain; the MD5 of the stored
// file goes to `md5Hex`.
bool packPictures(const QStringList& files, const QString& path, bool compress, int threads, QByteArray& md5Hex)
{
    // Unbuffered, so QFile adds no buffer of its own beneath the sinks.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    if (!compress) {
        Md5Writer writer;
        writer.open(&out);
        const bool ok = writePictures(files, writer) && writer.finish();
        // Taken only after finish(), when nothing more is written. It is set on failure too, so
        // callers must look at the returned bool first.
        md5Hex = writer.hexDigest();
        if (!ok)
            std::fprintf(stderr, "plain write failed: %s\n", qPrintable(writer.errorString()));
        return ok;
    }
    // Declared before the deflater, which is given its address, so that it is destroyed after it.
    // It digests the compressed output, not the pictures, because the manifest needs the MD5 of
    // the file as stored.
    QCryptographicHash md5(QCryptographicHash::Md5);
    ParallelDeflate deflater;
    deflater.setOutputDigest(&md5);
    // Level 9 matches the -9 given to pigz in measureSet(). The chain stops at the first failing
    // step, so finish() runs only on a complete stream.
    const bool ok = deflater.open(&out, 9, threads) && writePictures(files, deflater) && deflater.finish();
    md5Hex = md5.result().toHex();
    if (!ok)
        std::fprintf(stderr, "compressed write failed: %s\n", qPrintable(deflater.errorString()));
    return ok;
}

QByteArray md5OfFile(const QString& path);

// The order's own writer, with the manifest MD5 taken while writing.
qint64 packWithOrderWriter(const QStringList& files, const QString& path, bool compress)
{
    // Runs inside the timed step, so adding the pictures counts towards the measured time as well.
    // Returns the size of the written file, or -1, which measure() reports as a failure.
    Pictures pictures;
    for (const QString& file : files) {
        if (!pictures.add(file))
            return -1;
    }
    // The hooks accept every picture, so the whole set is written, as in packPictures(). An empty
    // digest counts as a failure even when the write succeeds.
    PicturesDataFile::Hooks hooks;
    hooks.isUsed = [](const Picture*) { return true; };
    hooks.checkPicture = [](int, bool&) { return true; };
    QByteArray digest;
    if (!PicturesDataFile::write(path, pictures, compress, hooks, &digest) || digest.isEmpty())
        return -1;
    return QFileInfo(path).size();
}

// Returns an empty array when the file cannot be read. That equals no real digest, so the check in
// measureSet() then prints WRONG.
QByteArray md5OfFile(const QString& path)
{
    QFile file(path);
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !md5.addData(&file))
        return {};
    return md5.result().toHex();
}

// Inflates a zlib file in a stream and returns the MD5 of what came out.
QByteArray md5OfInflated(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QCryptographicHash md5(QCryptographicHash::Md5);
    QByteArray in(1 << 20, Qt::Uninitialized);
    QByteArray out(1 << 20, Qt::Uninitialized);
    int status = Z_OK;
    // The outer loop feeds 1 MB of input at a time; the inner one calls inflate() until that input
    // is used up, since 1 MB of compressed data can expand to many output buffers. Only the filled
    // part of the buffer, its size less avail_out, goes into the digest.
    while (status == Z_OK) {
        const qint64 read = file.read(in.data(), in.size());
        if (read <= 0)
            break;
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = uInt(read);
        while (stream.avail_in > 0 && status == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            status = inflate(&stream, Z_NO_FLUSH);
            md5.addData(QByteArrayView(out.constData(), out.size() - qsizetype(stream.avail_out)));
        }
    }
    inflateEnd(&stream);
    // Only Z_STREAM_END proves that the stream was complete and its checksum matched; a truncated
    // or damaged file gives an empty result instead of the MD5 of a part.
    return status == Z_STREAM_END ? md5.result().toHex() : QByteArray();
}

// Runs `program` with stdin/stdout redirected to files (empty: none).
bool runTool(const QString& program, const QStringList& args, const QString& input, const QString& output)
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    else
        process.setStandardOutputFile(QProcess::nullDevice());
    // The arguments go to the program as a list, without a shell, so paths with spaces need no
    // quoting.
    process.start(program, args);
    // -1 waits without a limit; the default of 30 seconds would be too short for compressing a
    // large set. A program that cannot be started fails here as well.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Times one call of `step`, which does the work and returns its output size, or a negative number
// on failure. A failed step is still printed, with FAILED after its name, and the remaining
// measurements go on.
template <typename Step>
Figures measure(const QString& name, qint64 bytesIn, Step step)
{
    Figures figures;
    figures.name = name;
    figures.bytesIn = bytesIn;
    const double cpuBefore = cpuSecondsSoFar();
    QElapsedTimer timer;
    timer.start();
    figures.bytesOut = step();
    // Read straight after the step, before the CPU time is queried, so that only the step itself
    // is timed.
    figures.seconds = double(timer.nsecsElapsed()) / 1e9;
    figures.cpuSeconds = cpuSecondsSoFar() - cpuBefore;
    if (figures.bytesOut < 0)
        figures.name += QStringLiteral(" FAILED");
    print(figures);
    return figures;
}

// Reads the files once so every measurement starts from the page cache.
void warmCache(const QStringList& files)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (const QString& path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            while (file.read(buffer.data(), buffer.size()) > 0) {
            }
    }
}

// Settings shared by all measurements. `threads` goes to ParallelDeflate through packPictures();
// `verify` is cleared by --no-verify.
struct Run {
    QString work;
    int threads = 2;
    bool verify = true;
};

// ziptype 1 (plain + MD5), ziptype 0 (ParallelDeflate + MD5) and the tools on
// the same bytes: the plain pictures.data is the input of pigz, md5sum and cp.
void measureSet(const Run& run, const QString& label, const QStringList& files)
{
    warmCache(files);
    const QString plain = run.work + QStringLiteral("/plain.data");
    const QString packed = run.work + QStringLiteral("/packed.data");
    const QString other = run.work + QStringLiteral("/other.data");
    QByteArray plainMd5;
    QByteArray packedMd5;
    const qint64 pictureBytes = totalSize(files);
    std::printf("\n%s: %lld files, %.1f MB\n", qPrintable(label), qlonglong(files.size()),
                double(pictureBytes) / megabyte);

    // Has to come first: pigz, md5sum and cp read this file, its size is the base of the ratios,
    // and its MD5 serves the check at the end. It therefore stays on disk, as does the packed
    // file, while the steps writing to `other` delete it again before they return.
    const Figures copy = measure(QStringLiteral("plain pictures.data + MD5 (ziptype 1)"), pictureBytes, [&] {
        return packPictures(files, plain, false, run.threads, plainMd5) ? QFileInfo(plain).size() : -1;
    });
    const qint64 plainBytes = QFileInfo(plain).size();
    const bool automatic = hasUncompressedFormat(files);
    measure(QStringLiteral("pictures.data, ziptype 2 (%1)").arg(automatic ? QStringLiteral("compresses") : QStringLiteral("plain")),
            pictureBytes, [&] {
                QByteArray md5;
                const bool ok = packPictures(files, other, automatic, run.threads, md5);
                const qint64 size = QFileInfo(other).size();
                QFile::remove(other);
                return ok ? size : -1;
            });
    const Figures ours = measure(QStringLiteral("ParallelDeflate -9 + MD5 (ziptype 0), %1 thr").arg(run.threads), pictureBytes, [&] {
        return packPictures(files, packed, true, run.threads, packedMd5) ? QFileInfo(packed).size() : -1;
    });
    // Plain first, then compressed. The label shows the ziptype, where 1 is plain and 0
    // compressed, hence the reversed numbers.
    for (const bool compress : { false, true }) {
        measure(QStringLiteral("PicturesDataFile::write z%1 + MD5").arg(compress ? 0 : 1), pictureBytes, [&] {
            const qint64 size = packWithOrderWriter(files, other, compress);
            QFile::remove(other);
            return size;
        });
    }
    const Figures pigz = measure(QStringLiteral("pigz -9 -z -p 2 (same bytes)"), plainBytes, [&] {
        const bool ok = runTool(QStringLiteral("pigz"), { QStringLiteral("-9"), QStringLiteral("-z"), QStringLiteral("-p"), QStringLiteral("2"), QStringLiteral("-c") },
                                plain, other);
        const qint64 size = QFileInfo(other).size();
        QFile::remove(other);
        return ok ? size : -1;
    });
    // Hashing alone, to set beside the plain write, which copies and hashes in one pass.
    measure(QStringLiteral("md5sum (same bytes)"), plainBytes, [&] {
        return runTool(QStringLiteral("md5sum"), { plain }, {}, {}) ? 0 : -1;
    });
    const Figures cp = measure(QStringLiteral("cp (same bytes)"), plainBytes, [&] {
        const bool ok = runTool(QStringLiteral("cp"), { plain, other }, {}, {});
        const qint64 size = QFileInfo(other).size();
        QFile::remove(other);
        return ok ? size : -1;
    });
    // Reads the files back: each digest taken while writing must match the file on disk, and the
    // packed file must inflate to exactly the plain one. This lies outside measure(), so it adds
    // nothing to the figures.
    if (run.verify) {
        const bool plainOk = md5OfFile(plain) == plainMd5;
        const bool packedOk = md5OfFile(packed) == packedMd5 && md5OfInflated(packed) == plainMd5;
        std::printf("check: plain MD5 %s, compressed MD5 and inflated content %s\n", plainOk ? "ok" : "WRONG",
                    packedOk ? "ok" : "WRONG");
    }
    // Compares rates and not times, because the inputs differ slightly: our runs count the picture
    // files, the tools the plain pictures.data with its headers. 1000 MB in 4 s against 1000 MB in
    // 5 s is 250 against 200 MB/s, printed as 125%.
    auto rate = [](const Figures& f) { return double(f.bytesIn) / f.seconds; };
    std::printf("compressed/plain size %.4f (pigz %.4f); ziptype 0 at %.0f%% of pigz's MB/s; ziptype 1 at %.0f%% of cp's MB/s\n",
                double(QFileInfo(packed).size()) / double(plainBytes), double(pigz.bytesOut) / double(plainBytes),
                100.0 * rate(ours) / rate(pigz), 100.0 * rate(copy) / rate(cp));
    // Removed only now, as the size ratio above still reads the packed file.
    QFile::remove(plain);
    QFile::remove(packed);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder of the generated pictures."), QStringLiteral("DIR"),
                                        QStringLiteral("/tmp/lumora-bench-pictures"));
    const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Folder for the outputs."), QStringLiteral("DIR"),
                                        QStringLiteral("/tmp/lumora-bench-work"));
    const QCommandLineOption megabytesOption(QStringLiteral("megabytes"), QStringLiteral("Size of the JPEG set."), QStringLiteral("N"),
                                             QStringLiteral("1000"));
    const QCommandLineOption rawOption(QStringLiteral("raw-files"), QStringLiteral("Number of BMP/TIFF scans."), QStringLiteral("N"),
                                       QStringLiteral("8"));
    const QCommandLineOption threadsOption(QStringLiteral("threads"), QStringLiteral("Compression threads."), QStringLiteral("N"),
                                           QString::number(QThread::idealThreadCount()));
    const QCommandLineOption noVerifyOption(QStringLiteral("no-verify"), QStringLiteral("Skip the output checks."));
    const QCommandLineOption generateOption(QStringLiteral("generate-only"), QStringLiteral("Only make the pictures."));
    parser.addOptions({ dataOption, workOption, megabytesOption, rawOption, threadsOption, noVerifyOption, generateOption });
    // Ends the program itself on --help or an unknown option.
    parser.process(app);

    Run run;
    run.work = parser.value(workOption);
    run.threads = parser.value(threadsOption).toInt();
    run.verify = !parser.isSet(noVerifyOption);
    QDir().mkpath(run.work);
    const QString data = parser.value(dataOption);
    const QStringList photos = photoSet(data + QStringLiteral("/jpeg"), parser.value(megabytesOption).toLongLong());
    const QStringList raws = rawSet(data + QStringLiteral("/raw"), parser.value(rawOption).toInt());
    if (photos.isEmpty())
        return 1;
    // Checked after both sets are made, so --generate-only prepares the scans as well as the
    // JPEGs.
    if (parser.isSet(generateOption))
        return 0;

    // The JPEG set has no BMP or TIFF, so its automatic run stays plain; the scans in the mixed
    // set make that one compress.
    measureSet(run, QStringLiteral("JPEG set"), photos);
    if (!raws.isEmpty()) {
        // At least one JPEG, even when the quarter rounds down to none: 200 photos give 50, 3 give
        // 1. Without scans, by --raw-files 0 or because one could not be made, the mixed set is
        // left out.
        QStringList mixed = photos.mid(0, std::max<qsizetype>(1, photos.size() / 4));
        mixed += raws;
        measureSet(run, QStringLiteral("mixed set (a quarter of the JPEGs + BMP/TIFF scans)"), mixed);
    }
    return 0;
}
