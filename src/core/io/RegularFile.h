#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

// Whole-file reads and replacements of the small files a user owns (the
// settings). A read never blocks and never holds more than its limit in
// memory; a replacement never writes through a symbolic link and never
// leaves a partly written file at the path. Any thread; no shared state.
class RegularFile {
public:
    // The bytes of the regular file at `path` (a symbolic link to one is
    // followed), at most `limit` bytes. Anything else at the path (a FIFO, a
    // device, a socket, a folder) is refused without being opened for
    // reading, and a larger file before any byte is read. `error` receives
    // the reason.
    static std::optional<QByteArray> read(const QString& path, qint64 limit, QString* error = nullptr);
    // Opens the regular file at `path` (a symbolic link to one is followed)
    // into `file` for reading, refusing anything else at the path without
    // waiting on it: a FIFO with no writer cannot block the caller.
    static bool open(const QString& path, QFile& file, QString* error = nullptr);
    // The same as a descriptor open for reading (the caller closes it), or
    // -1; `size` receives the file's size.
    static int openDescriptor(const QString& path, qint64* size = nullptr, QString* error = nullptr);
    // The same for a path that the caller's stat() has just found to be a
    // regular file, without looking at the path first once more.
    static int openFoundRegular(const QString& path, qint64* size = nullptr, QString* error = nullptr);

    // Writes `bytes` to a new file in the folder of `path`, flushes it to the
    // disk and renames it over `path`. A symbolic link at `path` is replaced
    // itself; its target stays untouched. On failure the previous file is
    // left as it was and no temporary file remains. The new file is private
    // to the user (0600). `error` receives the reason.
    static bool replace(const QString& path, const QByteArray& bytes, QString* error = nullptr);
};
