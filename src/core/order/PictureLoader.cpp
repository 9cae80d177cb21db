/*
 * Turns requests into pool jobs and brings the results back to the loader's thread. The two key
 * sets hold what is queued or running; they have no lock, so requests must be made on that thread
 * too. A job sees only its copied request, so deliver() has to look the picture up again.
 */
#include "order/PictureLoader.h"

#include "order/Pictures.h"

#include <QMetaObject>
#include <QThread>

namespace {
// Display images are waited for by an open window; thumbnails fill a grid.
constexpr int DisplayImagePriority = 1;
constexpr int ThumbnailPriority = 0;
}

PictureLoader::PictureLoader(Pictures& pictures, QObject* parent)
    : QObject(parent)
    , m_pictures(pictures)
{
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
}

PictureLoader::~PictureLoader()
{
    // The jobs capture this, so none may still run when the members go.
    m_pool.clear();
    m_pool.waitForDone();
}

QString PictureLoader::keyOf(const Picture::Request& request)
{
    // The serial belongs to the key because two media may hold different files under the same
    // path.
    return request.volumeSerial + QLatin1Char('\n') + request.fileName;
}

void PictureLoader::requestThumbnail(Picture* picture)
{
    if (!picture || picture->thumbnailMade())
        return;
    const Picture::Request request = picture->thumbnailRequest();
    if (m_thumbnails.contains(keyOf(request)))
        return;
    m_thumbnails.insert(keyOf(request));
    queue(Kind::Thumbnail, request, ThumbnailPriority);
}

void PictureLoader::requestDisplayImage(Picture* picture)
{
    if (!picture || !picture->cachedDisplayImage().isNull())
        return;
    const Picture::Request request = picture->displayRequest();
    if (m_displayImages.contains(keyOf(request)))
        return;
    m_displayImages.insert(keyOf(request));
    queue(Kind::DisplayImage, request, DisplayImagePriority);
}

void PictureLoader::queue(Kind kind, const Picture::Request& request, int priority)
{
    m_pool.start(
        [this, kind, request] {
            Result result {kind, request, {}, Picture::isOnMedium(request)};
            if (result.onMedium)
                result.image = kind == Kind::Thumbnail ? Picture::readThumbnail(request)
                                                       : Picture::readDisplayImage(request);
            // deliver() runs from the event loop of the loader's thread; until that loop turns,
            // nothing is stored and pending() does not fall.
            QMetaObject::invokeMethod(this, [this, result] { deliver(result); }, Qt::QueuedConnection);
        },
        priority);
}

Picture* PictureLoader::pictureOf(const Picture::Request& request) const
{
    return m_pictures.find(request.fileName, request.volumeSerial);
}

void PictureLoader::deliver(const Result& result)
{
    // The key is removed first, even when the picture is gone, so that pending() is right and a
    // slot may request the picture again.
    const bool thumbnail = result.kind == Kind::Thumbnail;
    (thumbnail ? m_thumbnails : m_displayImages).remove(keyOf(result.request));
    if (Picture* picture = pictureOf(result.request)) {
        if (thumbnail) {
            if (result.onMedium)
                picture->setThumbnail(result.image);
            Q_EMIT thumbnailReady(picture);
        } else {
            // A null preview is not stored, since it would wipe one that displayImage() cached
            // meanwhile.
            if (result.onMedium && !result.image.isNull())
                picture->setDisplayImage(result.image);
            Q_EMIT displayImageReady(picture);
        }
    }
    // A request made in a directly connected slot above raises the count again and holds idle()
    // back.
    if (pending() == 0)
        Q_EMIT idle();
}
