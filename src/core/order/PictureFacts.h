#pragma once

#include <QSize>
#include <QtGlobal>

// What the header of a picture file says, as read once per path and file
// version (PictureFactsCache): the file's size and modification time that
// identify the version, its pixel size in display orientation (EXIF
// orientation applied), whether the order may take it, and whether it is a
// JPEG cut short.
struct PictureFacts {
    bool regular = false;     // stat() found a regular file at the path
    bool exists = false;      // a regular file was found at the path and opened
    quint64 device = 0;       // st_dev of the file, for its volume (VolumeInfo::ofDevice)
    qint64 fileSize = 0;      // bytes
    qint64 modifiedNs = 0;    // modification time, nanoseconds since the epoch
    quint64 inode = 0;        // a file put in the path's place is another file
    QSize displaySize;        // empty when no header could be read
    bool supported = false;   // see Pictures::isSupportedPicture()
    bool damaged = false;     // see Picture::damaged()
};
