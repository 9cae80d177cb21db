#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>

// Reads a list of files for a picture list on a thread pool: first the
// pixel size of every file (header only, so a folder is listed at once),
// then the thumbnails, fitted into Side x Side and centred on a transparent
// square. A thumbnail is made for a picture that carries an embedded EXIF
// thumbnail, or for every picture when forced. Results reach the queue's
// thread in batches (delivered()); a new start() or cancel() drops the work
// still queued at once, and results of older work are never delivered.
class ThumbnailQueue : public QObject {
    Q_OBJECT

public:
    static constexpr int Side = 60;

    struct Result {
        enum class Kind { Picture, NotPicture, Thumbnail };
        Kind kind = Kind::NotPicture;
        // Position in the order the files were given, over every start()
        // and append() since the last start().
        int index = 0;
        QString path;
        // Display orientation (the EXIF orientation applied).
        QSize size;
        // Picture: whether a Thumbnail result follows.
        bool thumbnailFollows = false;
        // Thumbnail: Side x Side; null when the file could not be decoded.
        QImage image;
    };

    explicit ThumbnailQueue(QObject* parent = nullptr);
    // Drops the queued work and waits for the running jobs.
    ~ThumbnailQueue() override;

    // Drops the current work and reads `paths`.
    void start(const QStringList& paths, bool forceThumbnails);
    // Reads `paths` after the current work, numbered on.
    void append(const QStringList& paths);
    void cancel();
    void setThreadCount(int threads) { m_pool.setMaxThreadCount(threads); }

    // The thumbnail of one picture of `size` (display orientation): fitted
    // into Side x Side keeping its side ratio, centred on a transparent
    // square. Null when it cannot be decoded. Any thread.
    static QImage squareThumbnail(const QString& path, QSize size);

Q_SIGNALS:
    void delivered(const QList<ThumbnailQueue::Result>& results);

private:
    void readSize(int generation, int index, const QString& path);
    void readThumbnail(int generation, int index, const QString& path, QSize size);
    void post(int generation, Result result);
    void flush();

    QThreadPool m_pool;
    std::atomic<int> m_generation {0};
    std::atomic<bool> m_force {false};
    int m_count = 0;
    QMutex m_mutex;
    QList<Result> m_ready;
    bool m_flushPosted = false;
};
