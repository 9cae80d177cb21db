#pragma once

#include "order/PictureFacts.h"

#include <QString>
#include <QStringList>

// The facts of every picture file asked for, read from the file once and
// then answered from memory while the file keeps its size, modification time
// and inode (one stat per question); a file that changed is read again. Only
// regular files are opened, without blocking, so a FIFO or device under a
// picture's name can never hold a caller. While a PictureFactsMoment lives
// on the asking thread, a path is looked at once. Any thread.
class PictureFactsCache {
public:
    // The facts of the file at `path` as it is now.
    static PictureFacts of(const QString& path);
    // Looks at the files of `paths` at once, on every core, into the calling
    // thread's PictureFactsMoment (nothing without one), so that the
    // questions of a load of many pictures are then answered from memory.
    static void lookAhead(const QStringList& paths);
    // Forgets every path (tests, and a catalogue of fresh pictures).
    static void clear();

private:
    // The facts as the file is now: one stat(), the header read when the
    // file is not the version in memory.
    static PictureFacts look(const QString& path);
    static PictureFacts read(const QString& path, qint64 fileSize, qint64 modifiedNs);
};
