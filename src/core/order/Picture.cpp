/*
 * Takes over a picture file's facts, makes its two cached images on demand and computes the sizes
 * they are scaled to. The facts come first: width, height and volume serial feed the requests that
 * the decoders and the medium check work from. thumbnail() and displayImage() decode only while
 * the file's volume still has the recorded serial.
 */
#include "order/Picture.h"

#include "imaging/PictureDecoder.h"
#include "imaging/PictureFormat.h"
#include "io/Rounding.h"
#include "order/PictureFactsCache.h"
#include "order/Pictures.h"
#include "platform/VolumeInfo.h"

#include <QFile>
#include <QFileInfo>

namespace {

int rounded(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

}

Picture::Picture(Pictures* owner, const QString& fileName)
    : m_owner(owner)
    , m_fileName(fileName)
{
}

bool Picture::readFile()
{
    const PictureFacts facts = PictureFactsCache::of(m_fileName);
    // For a regular file the device number is already known, so the volume is looked up by it;
    // otherwise there is only the path.
    const VolumeInfo volume =
        facts.regular ? VolumeInfo::ofDevice(m_fileName, facts.device) : VolumeInfo::of(m_fileName);
    m_volumeLabel = volume.label;
    m_volumeSerial = volume.serial;
    m_driveType = volume.driveType;
    return takeFacts(facts);
}

bool Picture::takeFacts(const PictureFacts& facts)
{
    // The members are overwritten even when the result is false; a file without a readable header
    // then leaves an empty size.
    m_fileSize = facts.fileSize;
    m_modifiedNs = facts.modifiedNs;
    m_inode = facts.inode;
    m_width = facts.displaySize.width();
    m_height = facts.displaySize.height();
    m_damaged = facts.damaged;
    return facts.exists && !facts.displaySize.isEmpty();
}

void Picture::refresh()
{
    const PictureFacts facts = PictureFactsCache::of(m_fileName);
    // A file that is gone keeps its old facts and images, so a cached picture can still be shown
    // with its medium out.
    if (!facts.exists || (facts.fileSize == m_fileSize && facts.modifiedNs == m_modifiedNs && facts.inode == m_inode))
        return;
    takeFacts(facts);
    m_displayImage = {};
    m_thumbnail = {};
    m_thumbnailMade = false;
}

void Picture::release()
{
    // The count starts at 1, so a release() without an earlier addRef() already removes the
    // picture. No member may be touched after remove().
    if (--m_refCount <= 0 && m_owner)
        m_owner->remove(this);
}

bool Picture::onOriginalMedium() const
{
    return isOnMedium(thumbnailRequest());
}

QImage Picture::thumbnail()
{
    // With the medium away the flag stays false and a later call tries again; after a decode even
    // a null result stands until refresh().
    if (m_thumbnailMade || !onOriginalMedium())
        return m_thumbnail;
    setThumbnail(readThumbnail(thumbnailRequest()));
    return m_thumbnail;
}

void Picture::setThumbnail(const QImage& thumbnail)
{
    m_thumbnail = thumbnail;
    m_thumbnailMade = true;
}

QImage Picture::displayImage()
{
    if (!m_displayImage.isNull())
        return m_displayImage;
    if ((m_owner && m_owner->thumbnailsOnly()) || !onOriginalMedium())
        return thumbnail();
    setDisplayImage(readDisplayImage(displayRequest()));
    // A failed decode falls back to the thumbnail as cached, and the next call decodes again.
    return m_displayImage.isNull() ? m_thumbnail : m_displayImage;
}

void Picture::setDisplayImage(const QImage& image)
{
    m_displayImage = image;
}

Picture::Request Picture::thumbnailRequest() const
{
    return {m_fileName, m_volumeSerial, thumbnailSizeFor(QSize(m_width, m_height))};
}

Picture::Request Picture::displayRequest() const
{
    return {m_fileName, m_volumeSerial, previewSizeFor(QSize(m_width, m_height))};
}

bool Picture::isOnMedium(const Request& request)
{
    return QFileInfo::exists(request.fileName) && volumeSerialOf(request.fileName) == request.volumeSerial;
}

QImage Picture::readThumbnail(const Request& request)
{
    return PictureDecoder::thumbnail(request.fileName, request.target);
}

QImage Picture::readDisplayImage(const Request& request)
{
    return PictureDecoder::scaled(request.fileName, request.target, Qt::FastTransformation);
}

QString Picture::packagedName() const
{
    const int index = m_owner ? m_owner->indexOf(this) : 0;
    return QString::number(index)
        + (PictureFormat::converted(m_fileName) ? QStringLiteral(".jpg") : pictureExtension(m_fileName));
}

qint64 Picture::packagedSizeEstimate() const
{
    constexpr qint64 ConvertedBytesPerPixel = 2;
    if (!PictureFormat::converted(m_fileName))
        return m_fileSize;
    // Converting to qint64 first keeps the product from overflowing int: 4000x3000 gives
    // 24,000,000 bytes, used unless the file itself is larger.
    return qMax(m_fileSize, qint64(m_width) * m_height * ConvertedBytesPerPixel);
}

QString Picture::name() const
{
    return QFileInfo(m_fileName).fileName();
}

QString Picture::sizeText() const
{
    return QStringLiteral("%1x%2").arg(m_width).arg(m_height);
}

QSize Picture::thumbnailSizeFor(QSize size)
{
    if (size.isEmpty())
        return {};
    const double side = ThumbnailSide;
    // The long side becomes 60: 3000x2000 gives 60x40. For 10000x50 the short side rounds to 0,
    // and qMax keeps it at 1 so that the size is not empty.
    if (size.width() > size.height())
        return {ThumbnailSide, qMax(1, rounded(side / size.width() * size.height()))};
    return {qMax(1, rounded(side / size.height() * size.width())), ThumbnailSide};
}

QSize Picture::previewSizeFor(QSize size)
{
    if (size.isEmpty() || (size.height() <= PreviewHeight && size.width() <= PreviewWidth))
        return size;
    // 3000x2000 becomes 750x500 and 2000x3000 becomes 467x700; a square takes the second branch.
    if (size.height() < size.width())
        return {PreviewWidth, qMax(1, rounded(double(size.height()) * PreviewWidth / size.width()))};
    return {qMax(1, rounded(double(PreviewHeight) / size.height() * size.width())), PreviewHeight};
}
