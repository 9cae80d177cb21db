#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

// Whole-file writes that either replace a file completely or leave it as it
// was, with a failure that names the file and says why. Paths are
// LocalFileName strings, so names that are not UTF-8 are written as given.
// Any thread; no shared state.
class AtomicFile {
public:
    struct Failure {
        // The file system is full (ENOSPC).
        bool noSpace = false;
        // "not enough space on <path>" or "cannot write <path>: <reason>".
        QString text;
        // The system's reason alone.
        QString reason;
    };

    enum class Access {
        // Readable as the user's umask allows (0666 & ~umask).
        Shared,
        // Readable and writable by the user only (0600).
        Private,
    };

    // Writes `bytes` as the new content of `path`: a new file in the same
    // folder, written, synced to the disk and renamed over `path` only when
    // all of it was written. A symbolic link at `path` is replaced itself;
    // its target stays untouched. On false `path` is unchanged, no temporary
    // file remains and `failure` says why.
    static bool write(const QString& path, const QByteArray& bytes, Failure* failure = nullptr,
                      Access access = Access::Shared);

    // The failure of the last operation of `device` on `path`.
    static Failure failureOf(const QString& path, const QFileDevice& device);
    // A failure of `path` for the reason `reason` (an error text of the system).
    static Failure failure(const QString& path, const QString& reason);
};
