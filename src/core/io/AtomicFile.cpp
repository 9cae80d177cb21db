#include "io/AtomicFile.h"

#include "io/LocalFileName.h"

#include <QCoreApplication>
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

// Writes and syncs; 0 or the errno of the first failure.
int writeAndSync(int descriptor, const QByteArray& bytes)
{
    const int code = writeAll(descriptor, bytes);
    if (code == 0 && ::fsync(descriptor) != 0)
        return errno;
    return code;
}

// "<name>.XXXXXX": six random letters and digits.
QByteArray temporaryName(const QByteArray& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray temporary = name + '.';
    for (int i = 0; i < 6; ++i)
        temporary += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return temporary;
}

QByteArray folderOf(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : name.left(slash);
}

// A file without a name in the folder of `name`, so that a process killed
// while writing leaves nothing behind; where the file system has no such
// files, a new named one beside `name` (`*named` set).
int createTemporary(const QByteArray& name, mode_t mode, QByteArray* named)
{
    const int unnamed = ::open(folderOf(name).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return unnamed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *named = temporaryName(name);
        const int descriptor = ::open(named->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// Gives the unnamed file a temporary name beside `name`; 0 or the errno.
int linkTemporary(int descriptor, const QByteArray& name, QByteArray* named)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *named = temporaryName(name);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, named->constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Writes the whole file under a temporary name and renames it to `name`;
// 0 or the errno of the first failure, with nothing left behind.
int replaceFile(const QByteArray& name, const QByteArray& bytes, mode_t mode)
{
    QByteArray named;
    const int descriptor = createTemporary(name, mode, &named);
    if (descriptor < 0)
        return errno;
    int code = writeAndSync(descriptor, bytes);
    if (code == 0 && named.isEmpty())
        code = linkTemporary(descriptor, name, &named);
    if (::close(descriptor) != 0 && code == 0)
        code = errno;
    // rename() replaces the directory entry, so a symbolic link at `name`
    // is replaced rather than followed.
    if (code == 0 && ::rename(named.constData(), name.constData()) != 0)
        code = errno;
    if (code != 0 && !named.isEmpty())
        ::unlink(named.constData());
    return code;
}
}

bool AtomicFile::write(const QString& path, const QByteArray& bytes, Failure* failure, Access access)
{
    const int code = replaceFile(LocalFileName::encode(path), bytes, access == Access::Private ? 0600 : 0666);
    if (code == 0)
        return true;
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
    // Qt words the common system errors itself, in the screen's language.
    const QString qtWords = QCoreApplication::translate("QIODevice", "No space left on device");
    if (reason.contains(systemText(ENOSPC)) || reason.contains(qtWords))
        return {true, QStringLiteral("not enough space on ") + shown, reason};
    return {false, QStringLiteral("cannot write ") + shown + QStringLiteral(": ") + reason, reason};
}
