#pragma once

#include "order/Picture.h"

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

class Pictures;

// Makes the thumbnails and display images of a picture list on a thread
// pool, so that the interface thread never decodes a picture file. Requests
// carry copies of what the decoder needs; each result is handed back on the
// loader's thread to the picture of the same file and medium that is still
// in the list (a picture removed meanwhile gets nothing), stored in it, and
// announced. A result is the same image a decode on the calling thread
// would give.
class PictureLoader : public QObject {
    Q_OBJECT

public:
    explicit PictureLoader(Pictures& pictures, QObject* parent = nullptr);
    // Drops the queued requests and waits for the running ones.
    ~PictureLoader() override;

    // Queues the picture's thumbnail unless it was made or is queued.
    void requestThumbnail(Picture* picture);
    // Queues the picture's display image (ahead of the thumbnails) unless it
    // is cached or queued.
    void requestDisplayImage(Picture* picture);
    // Requests queued or running.
    int pending() const { return static_cast<int>(m_thumbnails.size() + m_displayImages.size()); }
    void setThreadCount(int threads) { m_pool.setMaxThreadCount(threads); }

Q_SIGNALS:
    // The picture's thumbnail was made (null for a file that could not be
    // decoded), or its file is missing or on another medium (nothing
    // stored).
    void thumbnailReady(Picture* picture);
    void displayImageReady(Picture* picture);
    // The last pending request was answered.
    void idle();

private:
    enum class Kind { Thumbnail, DisplayImage };
    struct Result {
        Kind kind;
        Picture::Request request;
        QImage image;
        bool onMedium;
    };
    static QString keyOf(const Picture::Request& request);
    void queue(Kind kind, const Picture::Request& request, int priority);
    void deliver(const Result& result);
    Picture* pictureOf(const Picture::Request& request) const;

    Pictures& m_pictures;
    QThreadPool m_pool;
    QSet<QString> m_thumbnails;
    QSet<QString> m_displayImages;
};
