#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

// Whole-file writes that either replace a file completely or leave it as it
// was, with a failure that names the file and says why.
class AtomicFile {
public:
    struct Failure {
        // The file system is full (ENOSPC).
        bool noSpace = false;
        // "not enough space on <path>" or "cannot write <path>: <reason>".
        QString text;
    };

    // Writes `bytes` as the new content of `path`: a temporary file in the
    // same folder, written unbuffered so that every failed write is seen
    // where it happens, synced and renamed over `path` only when all of it
    // was written. On false `path` is unchanged and `failure` says why.
    static bool write(const QString& path, const QByteArray& bytes, Failure* failure = nullptr);

    // The failure of the last operation of `device` on `path`.
    static Failure failureOf(const QString& path, const QFileDevice& device);
    // A failure of `path` for the reason `reason` (an error text of the system).
    static Failure failure(const QString& path, const QString& reason);
};
