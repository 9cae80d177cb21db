#include "order/Picture.h"

#include "io/Rounding.h"
#include "order/Pictures.h"
#include "platform/VolumeInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QTransform>

#include <libexif/exif-data.h>

namespace {

bool turnsQuarter(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The stored image put into display orientation, the way the image reader's
// automatic transformation does it: mirror or flip first, then a quarter
// turn clockwise.
QImage oriented(const QImage& image, QImageIOHandler::Transformations transformation)
{
    QImage result = image.mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
                                   transformation.testFlag(QImageIOHandler::TransformationFlip));
    if (turnsQuarter(transformation))
        result = result.transformed(QTransform().rotate(90));
    return result;
}

// The JPEG thumbnail of the file's EXIF block, empty when there is none.
QByteArray embeddedThumbnail(const QString& path)
{
    ExifData* exif = exif_data_new_from_file(QFile::encodeName(path).constData());
    if (!exif)
        return {};
    QByteArray bytes;
    if (exif->data && exif->size > 0 && exif->size < 0x10000)
        bytes = QByteArray(reinterpret_cast<const char*>(exif->data), static_cast<qsizetype>(exif->size));
    exif_data_unref(exif);
    return bytes;
}

// Decodes the file at exactly `target` (display orientation), letting the
// decoder scale down while it reads where it can.
QImage decodeAt(const QString& path, QSize target, Qt::TransformationMode mode)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize stored = target;
    if (turnsQuarter(reader.transformation()))
        stored.transpose();
    reader.setScaledSize(stored);
    QImage image = reader.read();
    if (!image.isNull() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, mode);
    return image;
}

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
    const VolumeInfo volume = VolumeInfo::of(m_fileName);
    m_volumeLabel = volume.label;
    m_volumeSerial = volume.serial;
    m_driveType = volume.driveType;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_fileSize = file.size();
    file.close();
    const QSize size = Pictures::displaySizeOf(m_fileName);
    m_width = size.width();
    m_height = size.height();
    return !size.isEmpty();
}

void Picture::release()
{
    if (--m_refCount <= 0 && m_owner)
        m_owner->remove(this);
}

bool Picture::onOriginalMedium() const
{
    return QFileInfo::exists(m_fileName) && volumeSerialOf(m_fileName) == m_volumeSerial;
}

QImage Picture::thumbnail()
{
    if (!m_thumbnail.isNull() || !onOriginalMedium())
        return m_thumbnail;
    const QSize target = thumbnailSizeFor(QSize(m_width, m_height));
    QImage image = QImage::fromData(embeddedThumbnail(m_fileName));
    if (!image.isNull()) {
        QImageReader reader(m_fileName);
        image = oriented(image, reader.transformation())
                    .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        image = decodeAt(m_fileName, target, Qt::SmoothTransformation);
    }
    m_thumbnail = image;
    return m_thumbnail;
}

QImage Picture::displayImage()
{
    if (!m_displayImage.isNull())
        return m_displayImage;
    if ((m_owner && m_owner->thumbnailsOnly()) || !onOriginalMedium())
        return thumbnail();
    m_displayImage = decodePreview();
    return m_displayImage.isNull() ? m_thumbnail : m_displayImage;
}

QImage Picture::decodePreview() const
{
    const QSize size(m_width, m_height);
    const QSize target = previewSizeFor(size);
    if (target == size) {
        QImageReader reader(m_fileName);
        reader.setAutoTransform(true);
        return reader.read();
    }
    return decodeAt(m_fileName, target, Qt::FastTransformation);
}

QString Picture::packagedName() const
{
    const int index = m_owner ? m_owner->indexOf(this) : 0;
    return QString::number(index) + pictureExtension(m_fileName);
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
    if (size.width() > size.height())
        return {ThumbnailSide, qMax(1, rounded(side / size.width() * size.height()))};
    return {qMax(1, rounded(side / size.height() * size.width())), ThumbnailSide};
}

QSize Picture::previewSizeFor(QSize size)
{
    if (size.isEmpty() || (size.height() <= PreviewHeight && size.width() <= PreviewWidth))
        return size;
    if (size.height() < size.width())
        return {PreviewWidth, qMax(1, rounded(double(size.height()) * PreviewWidth / size.width()))};
    return {qMax(1, rounded(double(PreviewHeight) / size.height() * size.width())), PreviewHeight};
}
