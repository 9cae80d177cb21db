// Upload throughput: a packaged order folder (the JPEGs of --pictures
// packaged as orderdesk packages an order of photo prints; pictures.data
// plain, as the default automatic compression leaves JPEGs) sent through the
// upload queue and its worker thread (UploadQueue + UploadWorker, the way
// orderdesk sends an order) to a local pyftpdlib server, next to `curl -T` of
// the same four files to the same server in the same run. Driven by
// bench/upload.sh.
//
// Usage: bench_Upload --work DIR --script PATH --pictures DIR [--megabytes N] [--rounds N]
// --pictures holds JPEGs (made there on demand and kept between runs);
// --work receives the order folder and the server's root.

#include "catalogue/PhotoSize.h"
#include "catalogue/PriceList.h"
#include "order/OrderPackager.h"
#include "order/Order.h"
#include "order/OrderList.h"
#include "order/Pictures.h"
#include "transfer/UploadQueue.h"
#include "transfer/UploadRequest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>

namespace {
// Measures how fast one packaged order travels over FTP to a server on the same machine, once
// through the upload queue and once through curl. main() collects enough JPEGs, packages them into
// an order folder and opens that folder as one UploadRequest, which both sides then send in every
// round. Each round starts its own Server with an emptied root and reads the port from it before
// any transfer. The best time of each side is kept, and the first failure ends the run with code
// 1.
constexpr double megabyte = 1e6;
constexpr int pictureWidth = 4000;
constexpr int pictureHeight = 3000;
// The server, the queue settings and the curl config all use this name, so it has to stay the same
// for the three.
const QString user = QStringLiteral("bench");

// A picture of noise over a gradient: large JPEGs that do not compress.
bool writeNoisePicture(const QString& path, quint32 seed)
{
    // Each pixel starts as 32 random bits and is then mixed with a vertical gradient whose shade
    // runs from 0 in the top row to 254 in the bottom one. With shade 100, random red 200, green
    // 200 and blue 50 become 150, 164 and 102, so no channel leaves 0 to 255.
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        random.fillRange(line, image.width());
        const int shade = y * 255 / image.height();
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((qRed(line[x]) + shade) / 2, qGreen(line[x]) / 2 + 64, (qBlue(line[x]) + 255 - shade) / 2);
    }
    // The picture is written under a .part name and renamed when complete, so an interrupted run
    // leaves nothing that the *.jpg listing would pick up. The format is named because that suffix
    // does not tell it.
    QImageWriter writer(path + QStringLiteral(".part"), "jpeg");
    writer.setQuality(90);
    return writer.write(image) && QFile::rename(path + QStringLiteral(".part"), path);
}

// The JPEGs of `dir` in name order until they hold `bytes`; missing ones are
// made first.
QStringList pictureSet(const QString& dir, qint64 bytes)
{
    // Files are taken whole, so the set usually ends a little above the wanted size: with 20 MB
    // wanted and pictures of 9 MB, the total goes 9, 18, 27 and three are used.
    QDir().mkpath(dir);
    QStringList files;
    qint64 total = 0;
    const QStringList names = QDir(dir).entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (total >= bytes)
            return files;
        files << QDir(dir).filePath(name);
        total += QFileInfo(files.last()).size();
    }
    // This point is reached with a total that is too small only after every listed file was
    // counted, so an existing noise picture is skipped here rather than added twice. The number is
    // also the seed, which makes noise0003.jpg the same picture whenever it is generated.
    for (quint32 n = 0; total < bytes; ++n) {
        const QString path = QDir(dir).filePath(QStringLiteral("noise%1.jpg").arg(n, 4, 10, QLatin1Char('0')));
        if (QFileInfo::exists(path))
            continue;
        std::printf("generating %s\n", qPrintable(path));
        std::fflush(stdout);
        // One failed picture gives up the whole set; main() treats the empty list as having no
        // order to send.
        if (!writeNoisePicture(path, n))
            return {};
        files << path;
        total += QFileInfo(path).size();
    }
    return files;
}

// Packages one photo print of every picture under `parent`; returns the
// order folder, or an empty text.
QString packageOrder(const QStringList& pictures, const QString& parent, const QString& work)
{
    Order order;
    auto size = std::make_unique<PhotoSize>();
    // The size belongs to the order's own price list, which owns it after the move below. That is
    // why addPhoto() gets the pointer from the list and not from the emptied unique_ptr.
    size->owner = &order.priceList();
    size->id = 1;
    size->name = QStringLiteral("10x15");
    size->unitPrice = 35;
    size->widthMm = 100;
    size->heightMm = 150;
    order.priceList().photoSizes.push_back(std::move(size));
    for (const QString& picture : pictures) {
        if (!order.addPhoto(picture, order.priceList().photoSizes.front().get(), true, false, 1, nullptr))
            return {};
    }
    order.customer().address().setName(QStringLiteral("Bench Mark"));
    // The 2 here and the 2 returned by onMediaRequest belong together: the compression choice is
    // made for the same medium that the callback then names, without asking anyone.
    order.setCompressPictures(OrderPackager::compressPicturesFor(2, order.pictures(), order.compressPictures()));
    order.onMediaRequest = [](int) { return 2; };
    OrderList orderList(work + QStringLiteral("/orders.list"));
    OrderPackager packager(order);
    if (!packager.packageAndRecord(parent, QStringLiteral("bench"), QString(), orderList)) {
        std::fprintf(stderr, "packaging failed: %d\n", order.lastError());
        return {};
    }
    return packager.folder();
}

// Runs the FTP server script for as long as the object lives. The constructor empties the server's
// root, starts the script and waits for its first output line, which holds the port; the
// destructor kills the process and waits for its end, so the next round can clear the root with no
// old server using it.
class Server {
public:
    Server(const QString& script, const QString& work, const QString& passwordFile)
    {
        const QString root = work + QStringLiteral("/server");
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        m_process.start(QStringLiteral("/usr/bin/python3"),
            { script, QStringLiteral("--root"), root, QStringLiteral("--user"), user,
                QStringLiteral("--password-file"), passwordFile, QStringLiteral("--log"),
                work + QStringLiteral("/server.log") });
        // Output may arrive in pieces, so this waits until a full line is there. It gives up when
        // 15 seconds pass without new output or the process ends; the text read then gives no
        // number, and port becomes 0, which main() checks for.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(15000)) { }
        port = QString::fromLatin1(m_process.readLine()).trimmed().toInt();
    }
    ~Server()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    int port = 0;

private:
    QProcess m_process;
};

// Seconds from queuing the order until the worker has ended with it
// uploaded; negative on failure.
double uploadWithQueue(int port, const QString& password, const UploadRequest& request)
{
    // A new queue for each call means the order added below is its first entry, whose state
    // decides the result.
    UploadQueue queue;
    UploadSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    settings.user = user;
    settings.password = password;
    queue.setSettings(settings);
    QEventLoop loop;
    // Connected before the order is queued, so the end of the worker cannot be missed; without
    // this signal loop.exec() would not return.
    QObject::connect(&queue, &UploadQueue::workerFinished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    request.addTo(queue);
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return queue.entries().first()->state == QueuedUpload::UploadState::Uploaded ? seconds : -1;
}

// Seconds of one `curl -T` of the order's files into "/CURL/"; negative on
// failure.
double uploadWithCurl(int port, const QString& configFile, const UploadRequest& request)
{
    QStringList paths;
    // Each line of files() has the form name=bytes, and the part before the first equals sign is
    // the file name.
    for (const QString& line : request.files())
        paths << request.folder() + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0);
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    // The braces make curl send all files in one run, as {a,b,c}, so a path must not hold a comma
    // or a brace itself. The slash at the end of the URL makes curl keep each local file name, and
    // -K reads the login from the config file instead of the command line.
    curl.start(QStringLiteral("curl"),
        { QStringLiteral("-sS"), QStringLiteral("--ftp-create-dirs"), QStringLiteral("-K"), configFile,
            QStringLiteral("-T"), QLatin1Char('{') + paths.join(QLatin1Char(',')) + QLatin1Char('}'),
            QStringLiteral("ftp://127.0.0.1:%1/CURL/").arg(port) });
    // -1 removes the default limit of 30 seconds, which a large order could exceed.
    curl.waitForFinished(-1);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0 ? seconds : -1;
}

// Writes a text that only the owner may read. The permissions are set while the file is still
// empty, before the password goes in, and the length is compared in UTF-8 bytes because write()
// counts bytes, not characters.
bool writePrivate(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Adds up the sizes noted behind the equals sign in the request's lines, without looking at the
// files. Both sides are rated with this one total.
qint64 folderBytes(const UploadRequest& request)
{
    qint64 total = 0;
    for (const QString& line : request.files())
        total += line.section(QLatin1Char('='), 1).toLongLong();
    return total;
}

void print(const char* name, double seconds, qint64 bytes)
{
    // Megabytes are decimal here: 500,000,000 bytes in 2.5 s print as 200.0 MB/s.
    std::printf("%-28s %8.2f s %9.1f MB/s\n", name, seconds, double(bytes) / megabyte / seconds);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({ { QStringLiteral("work"), QStringLiteral("scratch folder"), QStringLiteral("DIR") },
        { QStringLiteral("script"), QStringLiteral("ftp_server.py"), QStringLiteral("PATH") },
        { QStringLiteral("pictures"), QStringLiteral("JPEG folder"), QStringLiteral("DIR") },
        { QStringLiteral("megabytes"), QStringLiteral("order size"), QStringLiteral("N"), QStringLiteral("500") },
        { QStringLiteral("rounds"), QStringLiteral("best of"), QStringLiteral("N"), QStringLiteral("3") } });
    parser.process(app);
    const QString work = parser.value(QStringLiteral("work"));
    const QString pictureDir = parser.value(QStringLiteral("pictures"));
    const qint64 megabytes = parser.value(QStringLiteral("megabytes")).toLongLong();
    const int rounds = qMax(1, parser.value(QStringLiteral("rounds")).toInt());
    if (work.isEmpty() || pictureDir.isEmpty() || megabytes < 1)
        return 2;

    const QStringList pictures = pictureSet(pictureDir, megabytes * qint64(megabyte));
    const QString parent = work + QStringLiteral("/orders");
    // Orders of an earlier run are removed, while the pictures stay because making them is slow.
    QDir(parent).removeRecursively();
    const QString folder = pictures.isEmpty() ? QString() : packageOrder(pictures, parent, work);
    UploadRequest request;
    if (folder.isEmpty() || !request.open(folder)) {
        std::fprintf(stderr, "no packaged order to send\n");
        return 1;
    }
    // In base 36 the password has only digits and lower-case letters, so it needs no escaping
    // inside the quoted line of the curl config.
    const QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    const QString passwordFile = work + QStringLiteral("/password");
    const QString curlConfig = work + QStringLiteral("/curl.config");
    if (!writePrivate(passwordFile, password)
        || !writePrivate(curlConfig, QStringLiteral("user = \"%1:%2\"\n").arg(user, password)))
        return 1;

    // Larger than any real time, so the first result replaces it. Both values are set after one
    // round, because its two turns cover both sides.
    double bestQueue = 1e30;
    double bestCurl = 1e30;
    for (int round = 0; round < rounds; ++round) {
        Server server(parser.value(QStringLiteral("script")), work, passwordFile);
        if (server.port <= 0)
            return 1;
        // Each side goes first in every other round.
        for (int turn = 0; turn < 2; ++turn) {
            // In round 0 the queue goes first (0 + 0 is even), in round 1 curl does (0 + 1 is
            // odd). Neither side is thus always the one that finds the files already read into the
            // system's cache.
            if ((turn + round) % 2 == 0) {
                const double seconds = uploadWithQueue(server.port, password, request);
                if (seconds < 0) {
                    std::fprintf(stderr, "queue upload failed\n");
                    return 1;
                }
                bestQueue = qMin(bestQueue, seconds);
            } else {
                const double seconds = uploadWithCurl(server.port, curlConfig, request);
                if (seconds < 0) {
                    std::fprintf(stderr, "curl upload failed\n");
                    return 1;
                }
                bestCurl = qMin(bestCurl, seconds);
            }
        }
    }
    const qint64 total = folderBytes(request);
    std::printf("order %s: %lld bytes in %lld files (%lld pictures), best of %d rounds\n",
        qPrintable(request.orderId()), total, qlonglong(request.files().size()), qlonglong(pictures.size()), rounds);
    print("queue + worker (UploadWorker)", bestQueue, total);
    print("curl -T", bestCurl, total);
    // The byte total cancels out, so the speed ratio is the inverse ratio of the times: curl in 4
    // s against the queue in 5 s gives 0.80, and a value below 1 means the queue is slower.
    std::printf("ratio (queue MB/s / curl MB/s): %.2f\n", bestCurl / bestQueue);
    return 0;
}
