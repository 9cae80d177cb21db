#include "order/PictureFactsCache.h"

#include "imaging/PictureDecoder.h"
#include "imaging/PictureFormat.h"
#include "io/LocalFileName.h"
#include "io/RegularFile.h"
#include "order/PictureFactsMoment.h"
#include "order/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Far above the pictures of any order; past it the cache starts afresh, so
// that browsing folder after folder cannot grow it without end.
constexpr qsizetype MaxEntries = 200000;

QMutex& cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, PictureFacts>& cache()
{
    static QHash<QString, PictureFacts> facts;
    return facts;
}

// The bytes of a file's start that hold the header of a picture without
// an EXIF thumbnail, then of nearly every picture (a JPEG's EXIF block
// with its thumbnail comes before the frame header).
constexpr qint64 ShortHeaderBytes = 4 * 1024;
constexpr qint64 HeaderBytes = 64 * 1024;

// Whether `bytes`, the start of a file, hold a whole header: for a JPEG,
// every marker segment up to and with its first scan's, followed one
// after another (anything unusual answers false); any other start is taken
// to hold its format's header.
bool holdsHeader(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xD8"))
        return true;
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && uchar(bytes[at]) == 0xFF) {
        const uchar marker = uchar(bytes[at + 1]);
        const int length = (uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3]);
        if (marker == 0xFF || marker == 0xD8 || marker == 0xD9 || length < 2)
            return false;
        at += 2 + length;
        if (marker == 0xDA)
            return at <= bytes.size();
    }
    return false;
}

// `length` bytes at `offset`, fewer at the file's end.
QByteArray readAt(int descriptor, qint64 offset, qint64 length)
{
    if (offset < 0 || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    const ssize_t got = ::pread(descriptor, bytes.data(), size_t(length), off_t(offset));
    bytes.resize(got > 0 ? got : 0);
    return bytes;
}

// The display size in the header held by `bytes` (empty when they hold
// none); `readable`: whether an image reader takes them.
QSize headerSizeOf(const QByteArray& bytes, bool& readable)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    readable = reader.canRead();
    return PictureDecoder::headerSize(reader);
}

// The header's size, else the decoded size.
QSize displaySize(QImageReader& reader)
{
    const QSize size = PictureDecoder::headerSize(reader);
    return size.isValid() ? size : reader.read().size();
}
}

PictureFacts PictureFactsCache::of(const QString& path)
{
    QHash<QString, PictureFacts>* moment = PictureFactsMoment::seen();
    if (!moment)
        return look(path);
    const auto found = moment->constFind(path);
    if (found != moment->constEnd())
        return *found;
    return *moment->insert(path, look(path));
}

PictureFacts PictureFactsCache::look(const QString& path)
{
    struct stat info {};
    if (::stat(LocalFileName::encode(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const qint64 modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    {
        const QMutexLocker lock(&cacheMutex());
        const auto found = cache().constFind(path);
        if (found != cache().constEnd() && found->fileSize == info.st_size && found->modifiedNs == modified
            && found->inode == info.st_ino && found->device == info.st_dev)
            return *found;
    }
    PictureFacts facts = read(path, info.st_size, modified);
    facts.inode = info.st_ino;
    facts.device = info.st_dev;
    const QMutexLocker lock(&cacheMutex());
    if (cache().size() >= MaxEntries)
        cache().clear();
    cache().insert(path, facts);
    return facts;
}

void PictureFactsCache::lookAhead(const QStringList& paths)
{
    QHash<QString, PictureFacts>* moment = PictureFactsMoment::seen();
    if (!moment)
        return;
    QStringList fresh;
    QSet<QString> taken;
    for (const QString& path : paths)
        if (!moment->contains(path) && !taken.contains(path)) {
            taken.insert(path);
            fresh << path;
        }
    std::vector<PictureFacts> facts(size_t(fresh.size()));
    std::atomic<qsizetype> next {0};
    const auto work = [&] {
        for (qsizetype i = next++; i < fresh.size(); i = next++)
            facts[size_t(i)] = look(fresh[i]);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < QThread::idealThreadCount() && t < fresh.size(); ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    for (qsizetype i = 0; i < fresh.size(); ++i)
        moment->insert(fresh[i], facts[size_t(i)]);
}

void PictureFactsCache::clear()
{
    const QMutexLocker lock(&cacheMutex());
    cache().clear();
}

// Called right after a stat() found a regular file at `path`.
PictureFacts PictureFactsCache::read(const QString& path, qint64 fileSize, qint64 modifiedNs)
{
    PictureFacts facts;
    facts.regular = true;
    facts.fileSize = fileSize;
    facts.modifiedNs = modifiedNs;
    qint64 size = 0;
    const int descriptor = RegularFile::openFoundRegular(path, &size);
    if (descriptor < 0)
        return facts;
    facts.exists = true;
    // The header from one read of the file's start (few system calls and
    // bytes: an order may name tens of thousands of pictures), a short one
    // when it holds the header; the whole file only when the header reaches
    // further. A JPEG's size needs all its markers up to the scan, which
    // hold its EXIF orientation too.
    QByteArray start = readAt(descriptor, 0, qMin(size, ShortHeaderBytes));
    if (size > start.size() && !holdsHeader(start))
        start = readAt(descriptor, 0, qMin(size, HeaderBytes));
    bool readable = false;
    facts.displaySize = headerSizeOf(start, readable);
    // The descriptor becomes a QFile (which then closes it) only when needed.
    QFile file;
    const auto fileOpen = [&file, descriptor] {
        return file.isOpen() || file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    };
    if (facts.displaySize.isEmpty() && fileOpen() && file.seek(0)) {
        QImageReader reader(&file);
        readable = reader.canRead();
        facts.displaySize = displaySize(reader);
    }
    const PictureFormat::Kind kind = PictureFormat::ofPath(path);
    facts.supported = kind != PictureFormat::Kind::None && readable && !facts.displaySize.isEmpty();
    // A converted picture must decode whole: the lab gets only what it
    // decodes to, so a cut one is refused rather than sent grey.
    if (facts.supported && !PictureFormat::sentAsIs(kind))
        facts.supported = fileOpen() && !PictureFormat::isCut(kind, file);
    // A JPEG that ends in its end marker is whole; any other is walked.
    const bool jpeg = start.startsWith("\xFF\xD8");
    facts.damaged = jpeg && !facts.displaySize.isEmpty() && readAt(descriptor, size - 2, 2) != "\xFF\xD9"
        && fileOpen() && PictureDecoder::isTruncated(file);
    if (!file.isOpen())
        ::close(descriptor);
    return facts;
}
