/*
 * Reads picture sizes and thumbnails on a thread pool and delivers them in batches through a
 * signal. Each path first gets a readSize() task, which may queue a readThumbnail() task; both
 * hand results to post(), and flush() emits them from this object's thread. Every task carries the
 * generation it was queued under, and cancel() raises m_generation, so results of an earlier list
 * are dropped.
 */
#include "imaging/ThumbnailQueue.h"

#include "imaging/PictureDecoder.h"
#include "io/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPainter>
#include <QThread>

namespace {
// Sizes first: the whole list shows before the first thumbnail is made.
constexpr int SizePriority = 1;
constexpr int ThumbnailPriority = 0;

QSize displaySize(const QString& path)
{
    QFile file;
    if (!RegularFile::open(path, file))
        return {};
    QImageReader reader(&file);
    return PictureDecoder::headerSize(reader);
}
}

ThumbnailQueue::ThumbnailQueue(QObject* parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
}

ThumbnailQueue::~ThumbnailQueue()
{
    cancel();
    // Tasks hold `this`, so those still running must end before the members go.
    m_pool.waitForDone();
}

void ThumbnailQueue::cancel()
{
    // Raised before m_ready is emptied: post() compares generations under the mutex, so an old
    // result is either cleared below or refused there.
    ++m_generation;
    m_pool.clear();
    m_count = 0;
    QMutexLocker lock(&m_mutex);
    m_ready.clear();
}

void ThumbnailQueue::start(const QStringList& paths, bool forceThumbnails)
{
    cancel();
    m_force = forceThumbnails;
    append(paths);
}

void ThumbnailQueue::append(const QStringList& paths)
{
    const int generation = m_generation;
    for (const QString& path : paths) {
        const int index = m_count++;
        m_pool.start([this, generation, index, path] { readSize(generation, index, path); }, SizePriority);
    }
}

void ThumbnailQueue::readSize(int generation, int index, const QString& path)
{
    if (generation != m_generation)
        return;
    Result result;
    result.index = index;
    result.path = path;
    result.size = displaySize(path);
    if (result.size.isEmpty()) {
        post(generation, result);
        return;
    }
    result.kind = Result::Kind::Picture;
    result.thumbnailFollows = m_force || !PictureDecoder::embeddedThumbnail(path).isEmpty();
    const QSize size = result.size;
    const bool follows = result.thumbnailFollows;
    // Posted before the thumbnail is queued, so a picture's size comes ahead of its thumbnail in
    // m_ready.
    post(generation, result);
    if (follows)
        m_pool.start([this, generation, index, path, size] { readThumbnail(generation, index, path, size); },
                     ThumbnailPriority);
}

void ThumbnailQueue::readThumbnail(int generation, int index, const QString& path, QSize size)
{
    if (generation != m_generation)
        return;
    Result result;
    result.kind = Result::Kind::Thumbnail;
    result.index = index;
    result.path = path;
    result.size = size;
    result.image = squareThumbnail(path, size);
    post(generation, result);
}

QImage ThumbnailQueue::squareThumbnail(const QString& path, QSize size)
{
    // 4000 x 3000 becomes Side wide and three quarters of Side high. A very narrow picture could
    // round to a side of 0, for which no thumbnail is made, hence at least 1.
    const QSize fitted = size.scaled(Side, Side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QImage thumbnail = PictureDecoder::thumbnail(path, fitted);
    if (thumbnail.isNull())
        return {};
    QImage square(Side, Side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((Side - fitted.width()) / 2, (Side - fitted.height()) / 2, thumbnail);
    return square;
}

void ThumbnailQueue::post(int generation, Result result)
{
    QMutexLocker lock(&m_mutex);
    if (generation != m_generation)
        return;
    m_ready.append(std::move(result));
    // One queued flush() serves every result added before it runs.
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    QMetaObject::invokeMethod(this, &ThumbnailQueue::flush, Qt::QueuedConnection);
}

void ThumbnailQueue::flush()
{
    QList<Result> results;
    {
        // The flag is reset together with the swap, so a later result queues a new flush(). The
        // signal goes out after unlocking, as a receiver may call cancel() or start(), which take
        // the mutex.
        QMutexLocker lock(&m_mutex);
        results.swap(m_ready);
        m_flushPosted = false;
    }
    if (!results.isEmpty())
        Q_EMIT delivered(results);
}
