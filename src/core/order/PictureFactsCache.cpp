#include "order/PictureFactsCache.h"

#include "imaging/PictureDecoder.h"
#include "io/LocalFileName.h"
#include "io/RegularFile.h"
#include "order/Pictures.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMutex>

#include <sys/stat.h>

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

bool extensionListed(const QString& path)
{
    const QString extension = pictureExtension(path).toUpper();
    return !extension.isEmpty() && QStringLiteral(".JPG, .JPEG, .TIF, .TIFF, .BMP").contains(extension);
}

// Pixel size in display orientation from the header; the decoded size when
// the header does not tell it.
QSize displaySize(QImageReader& reader)
{
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return reader.read().size();
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}
}

PictureFacts PictureFactsCache::of(const QString& path)
{
    struct stat info {};
    if (::stat(LocalFileName::encode(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const qint64 modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    {
        const QMutexLocker lock(&cacheMutex());
        const auto found = cache().constFind(path);
        if (found != cache().constEnd() && found->fileSize == info.st_size && found->modifiedNs == modified
            && found->inode == info.st_ino)
            return *found;
    }
    PictureFacts facts = read(path, info.st_size, modified);
    facts.inode = info.st_ino;
    const QMutexLocker lock(&cacheMutex());
    if (cache().size() >= MaxEntries)
        cache().clear();
    cache().insert(path, facts);
    return facts;
}

void PictureFactsCache::clear()
{
    const QMutexLocker lock(&cacheMutex());
    cache().clear();
}

PictureFacts PictureFactsCache::read(const QString& path, qint64 fileSize, qint64 modifiedNs)
{
    PictureFacts facts;
    facts.fileSize = fileSize;
    facts.modifiedNs = modifiedNs;
    QFile file;
    if (!RegularFile::open(path, file))
        return facts;
    facts.exists = true;
    QImageReader reader(&file);
    const bool readable = reader.canRead();
    facts.displaySize = displaySize(reader);
    facts.supported = extensionListed(path) && readable && !facts.displaySize.isEmpty();
    facts.damaged = !facts.displaySize.isEmpty() && PictureDecoder::isTruncated(path);
    return facts;
}
