/*
 * Opens, reads and replaces whole files by path, accepting only regular files for reading. The
 * type is checked twice, with stat() on the path before anything is opened and with fstat() on the
 * descriptor, because the path can name something else by then. open() goes through
 * openDescriptor() and openFoundRegular(), while read() takes the same steps itself and adds the
 * size limit to both checks. replace() leaves the writing to AtomicFile and passes on its reason.
 */
#include "io/RegularFile.h"

#include "io/AtomicFile.h"
#include "io/LocalFileName.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns false in every case, so that a caller can report and give up in one statement; functions
// that return a descriptor append -1 with the comma operator.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// The code comes in as an argument so that errno is read right after the failed call, before a
// later call can overwrite it.
bool failWithCode(QString* error, int code)
{
    return fail(error, QString::fromLocal8Bit(std::strerror(code)));
}

bool isReadable(const struct stat& info, qint64 limit, QString* error)
{
    if (!S_ISREG(info.st_mode))
        return fail(error, QStringLiteral("not a regular file"));
    if (info.st_size > limit)
        return fail(error, QStringLiteral("larger than %1 bytes").arg(limit));
    return true;
}

}

int RegularFile::openDescriptor(const QString& path, qint64* size, QString* error)
{
    const QByteArray name = LocalFileName::encode(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return failWithCode(error, errno), -1;
    if (!S_ISREG(info.st_mode))
        return fail(error, QStringLiteral("not a regular file")), -1;
    return openFoundRegular(path, size, error);
}

int RegularFile::openFoundRegular(const QString& path, qint64* size, QString* error)
{
    // Non-blocking, so that a FIFO swapped in since the check cannot make the
    // open wait for a writer; the descriptor is checked again below.
    const QByteArray name = LocalFileName::encode(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return failWithCode(error, errno), -1;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return fail(error, QStringLiteral("not a regular file")), -1;
    }
    // Taken from the opened file, not from an earlier stat(), and written only on success.
    if (size)
        *size = info.st_size;
    return descriptor;
}

bool RegularFile::open(const QString& path, QFile& file, QString* error)
{
    const int descriptor = openDescriptor(path, nullptr, error);
    if (descriptor < 0)
        return false;
    // On success `file` owns the descriptor and closes it; on failure it has to be closed by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(error, file.errorString());
    }
    return true;
}

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 limit, QString* error)
{
    const QByteArray name = LocalFileName::encode(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        failWithCode(error, errno);
        return std::nullopt;
    }
    if (!isReadable(info, limit, error))
        return std::nullopt;
    // Non-blocking, so that a FIFO swapped in since the check cannot make the
    // open wait for a writer; the descriptor is checked again below.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        failWithCode(error, errno);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        fail(error, file.errorString());
        return std::nullopt;
    }
    // `file` owns the descriptor from here on, so the early returns below need no close().
    if (::fstat(descriptor, &info) != 0) {
        failWithCode(error, errno);
        return std::nullopt;
    }
    if (!isReadable(info, limit, error))
        return std::nullopt;
    // Sized by the file, not by the limit: QIODevice::read(n) allocates n.
    QByteArray bytes;
    bytes.reserve(qMin(qint64(info.st_size), limit) + 1);
    while (bytes.size() <= limit) {
        // Asks for at most one byte past the limit, enough to show that the file grew: with a
        // limit of 10 and 15 bytes on disk, 11 are read and the result is refused.
        const QByteArray chunk = file.read(qMin(qint64(1) << 20, limit + 1 - bytes.size()));
        // Checked before the empty chunk, since a failed read also yields no bytes and would
        // otherwise pass for the end of the file.
        if (file.error() != QFileDevice::NoError) {
            fail(error, file.errorString());
            return std::nullopt;
        }
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    // Grown since the check.
    if (bytes.size() > limit) {
        fail(error, QStringLiteral("larger than %1 bytes").arg(limit));
        return std::nullopt;
    }
    return bytes;
}

bool RegularFile::replace(const QString& path, const QByteArray& bytes, QString* error)
{
    AtomicFile::Failure failure;
    if (AtomicFile::write(path, bytes, &failure, AtomicFile::Access::Private))
        return true;
    return fail(error, failure.reason);
}
