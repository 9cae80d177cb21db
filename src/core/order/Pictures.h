#pragma once

#include "order/Picture.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <deque>
#include <memory>

// The picture files of the order. A file is entered once per (path, volume
// serial); the products hold references, and a picture whose last reference
// is released leaves the list.
class Pictures {
public:
    Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    ~Pictures();

    // The picture of `path` on the volume now holding it, its reference count
    // raised (and its facts read again when the file changed since); else a
    // new picture (count 1) appended. None when the file cannot be opened or
    // its header cannot be read. The caller owns the reference.
    Picture* add(const QString& path);
    // The picture with exactly this path and the current serial of its
    // volume; found through a hash of the path.
    Picture* find(const QString& path) const;
    // The picture with exactly this path and volume serial.
    Picture* find(const QString& path, const QString& volumeSerial) const;

    // The extension must name a format of PictureFormat and an image reader
    // must accept the file's header; a file of a converted format must not
    // be cut short. Read once per file version (PictureFactsCache).
    static bool isSupportedPicture(const QString& path);
    // Pixel size in display orientation from the file's header; empty when
    // the file cannot be read. Read once per file version.
    static QSize displaySizeOf(const QString& path);

    void clear();
    // The bytes of the pictures in pictures.data (Picture::packagedSizeEstimate).
    qint64 totalSize() const;
    Picture* item(int index) const;
    int count() const { return static_cast<int>(m_pictures.size()); }
    // The picture's place in the list, -1 for one not in it; a hash lookup
    // (packaging asks it once per picture of orders of tens of thousands).
    int indexOf(const Picture* picture) const;
    // Stable sort by volume serial text.
    void sortByVolume();
    // True when a picture's extension is one of .TIF, .TIFF, .BMP.
    bool hasUncompressedFormat() const;

    bool thumbnailsOnly() const { return m_thumbnailsOnly; }
    void setThumbnailsOnly(bool on) { m_thumbnailsOnly = on; }

private:
    friend class Picture;
    void remove(Picture* picture);
    // The place of `picture` found by walking the list from both ends at
    // once: pictures mostly leave the list from its front or its back.
    int scanFor(const Picture* picture) const;

    // A deque: products release their pictures in the order they were
    // added, so an order of many pictures is emptied without moving the rest
    // of the list at every step.
    std::deque<std::unique_ptr<Picture>> m_pictures;
    // Every picture by its path, in step with m_pictures (a path is held
    // more than once only for files of different volumes).
    QMultiHash<QString, Picture*> m_byPath;
    // Every picture's place in m_pictures, or empty: made on the first
    // indexOf() after a change that moved pictures, kept while pictures are
    // only appended or leave from the back.
    mutable QHash<const Picture*, int> m_places;
    bool m_thumbnailsOnly = false;
};

// The extension of the path's file name with its dot ("" without one).
QString pictureExtension(const QString& path);
