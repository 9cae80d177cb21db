#include "io/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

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

// 0 when every byte was written, else the errno of the failure.
int writeAll(int descriptor, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        data += written;
        left -= written;
    }
    return 0;
}

// Writes, syncs and closes the descriptor; 0 or the errno of the first
// failure. The descriptor is closed in every case.
int writeAndClose(int descriptor, const QByteArray& bytes)
{
    int code = writeAll(descriptor, bytes);
    if (code == 0 && ::fsync(descriptor) != 0)
        code = errno;
    if (::close(descriptor) != 0 && code == 0)
        code = errno;
    return code;
}

}

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 limit, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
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
    if (::fstat(descriptor, &info) != 0) {
        failWithCode(error, errno);
        return std::nullopt;
    }
    if (!isReadable(info, limit, error))
        return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        fail(error, file.errorString());
        return std::nullopt;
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
    const QByteArray name = QFile::encodeName(path);
    QByteArray temporary = name + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return failWithCode(error, errno);
    int code = writeAndClose(descriptor, bytes);
    // rename() replaces the directory entry, so a symbolic link at `name`
    // is replaced rather than followed.
    if (code == 0 && ::rename(temporary.constData(), name.constData()) != 0)
        code = errno;
    if (code == 0)
        return true;
    ::unlink(temporary.constData());
    return failWithCode(error, code);
}
