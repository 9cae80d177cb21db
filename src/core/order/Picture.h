#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class Pictures;
struct PictureFacts;

// One picture file of the order, shared by every product that shows it
// through a reference count. Sizes and images are in display orientation:
// the EXIF orientation of the file is applied to width, height, thumbnail
// and preview alike.
class Picture {
public:
    static constexpr int ThumbnailSide = 60;
    static constexpr int PreviewWidth = 750;
    static constexpr int PreviewHeight = 700;

    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    Pictures* owner() const { return m_owner; }
    const QString& fileName() const { return m_fileName; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int refCount() const { return m_refCount; }
    qint64 fileSize() const { return m_fileSize; }
    // The bytes the picture takes in pictures.data: the file's size, or for
    // a picture packaging converts, what its JPEG may take at most (quality
    // 95 with full chroma stays below 2 bytes a pixel).
    qint64 packagedSizeEstimate() const;
    const QString& volumeLabel() const { return m_volumeLabel; }
    const QString& volumeSerial() const { return m_volumeSerial; }
    int driveType() const { return m_driveType; }
    // The file is cut short (a JPEG that ends before its end marker): it
    // decodes, but the lab would print the missing part grey. Found when the
    // file is read.
    bool damaged() const { return m_damaged; }

    void addRef() { ++m_refCount; }
    // At 0 the picture removes itself from its owner, which frees it: the
    // pointer is invalid afterwards.
    void release();
    // Takes the facts of the file again when it changed (size,
    // modification time or inode) since they were read; its cached images go then.
    void refresh();

    // What a decoder needs to make one of the picture's images on another
    // thread: a copy, so that the picture may go away meanwhile.
    struct Request {
        QString fileName;
        QString volumeSerial;
        QSize target;
    };

    // The cached preview (at most 750 x 700); the thumbnail when the owner is
    // set to thumbnails only, or when the file is missing or the medium in the
    // drive is another one; null when neither can be had. Decodes on the
    // calling thread when nothing is cached.
    QImage displayImage();
    // The cached thumbnail: 60 pixels on the long side. Made once, on the
    // calling thread when no loader delivered it; null when the file could
    // not be decoded.
    QImage thumbnail();
    // The thumbnail as cached, never decoding; null until one was made.
    const QImage& cachedThumbnail() const { return m_thumbnail; }
    // Whether a thumbnail was made (even a null one for a damaged file).
    bool thumbnailMade() const { return m_thumbnailMade; }
    const QImage& cachedDisplayImage() const { return m_displayImage; }
    // Results of a decoder run elsewhere (PictureLoader).
    void setThumbnail(const QImage& thumbnail);
    void setDisplayImage(const QImage& image);

    Request thumbnailRequest() const;
    Request displayRequest() const;
    // The decoders behind thumbnail() and displayImage(); any thread.
    static QImage readThumbnail(const Request& request);
    static QImage readDisplayImage(const Request& request);
    // The file exists and the medium holding it is the one it was found on.
    static bool isOnMedium(const Request& request);

    // Index in the owner's list and the path's extension, e.g. "3.tif";
    // ".jpg" for a picture packaging converts to JPEG ("4.jpg" for a HEIC).
    QString packagedName() const;
    // The file name without folder.
    QString name() const;
    // "3000x2000".
    QString sizeText() const;

    static QSize thumbnailSizeFor(QSize pictureSize);
    static QSize previewSizeFor(QSize pictureSize);

private:
    friend class Pictures;
    Picture(Pictures* owner, const QString& fileName);
    bool readFile();
    // Takes `facts` for this picture's file; false when they hold no picture.
    bool takeFacts(const PictureFacts& facts);
    bool onOriginalMedium() const;

    Pictures* m_owner = nullptr;
    QString m_fileName;
    int m_width = 0;
    int m_height = 0;
    int m_refCount = 1;
    qint64 m_fileSize = 0;
    qint64 m_modifiedNs = 0;
    quint64 m_inode = 0;
    QString m_volumeLabel;
    QString m_volumeSerial;
    int m_driveType = 0;
    QImage m_displayImage;
    QImage m_thumbnail;
    bool m_thumbnailMade = false;
    bool m_damaged = false;
};
