#include "io/AtomicFile.h"

#include "io/LocalFileName.h"

#include <QDir>
#include <QFileDevice>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void report(AtomicFile::Failure* failure, const AtomicFile::Failure& what)
{
    if (failure)
        *failure = what;
}

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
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

// A new file beside `name` that did not exist before; the creation mode
// goes through the umask like any other new file.
int createTemporary(const QByteArray& name, mode_t mode, QByteArray* temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        const int descriptor = ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}
}

bool AtomicFile::write(const QString& path, const QByteArray& bytes, Failure* failure, Access access)
{
    const QByteArray name = LocalFileName::encode(path);
    QByteArray temporary;
    const int descriptor = createTemporary(name, access == Access::Private ? 0600 : 0666, &temporary);
    if (descriptor < 0) {
        report(failure, AtomicFile::failure(path, systemText(errno)));
        return false;
    }
    int code = writeAndClose(descriptor, bytes);
    // rename() replaces the directory entry, so a symbolic link at `name`
    // is replaced rather than followed.
    if (code == 0 && ::rename(temporary.constData(), name.constData()) != 0)
        code = errno;
    if (code == 0)
        return true;
    ::unlink(temporary.constData());
    report(failure, AtomicFile::failure(path, systemText(code)));
    return false;
}

AtomicFile::Failure AtomicFile::failureOf(const QString& path, const QFileDevice& device)
{
    return failure(path, device.errorString());
}

AtomicFile::Failure AtomicFile::failure(const QString& path, const QString& reason)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (reason.contains(systemText(ENOSPC)))
        return {true, QStringLiteral("not enough space on ") + shown, reason};
    return {false, QStringLiteral("cannot write ") + shown + QStringLiteral(": ") + reason, reason};
}
