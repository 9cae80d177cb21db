/*
 * Makes or accepts the target folder, creates files in it and clears up after a run that was not
 * kept. open() has to succeed before create(), which works relative to m_fd. m_created and
 * m_createdFolder record what this run made, and removeCreated() goes by them alone, so entries
 * that were there before stay. Failures pass through fail(), which stores the text for error().
 */
#include "ExtractionFolder.h"

#include "io/LocalFileName.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reads errno, so it has to be called before another system call can change it.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
}

ExtractionFolder::~ExtractionFolder()
{
    // Removal comes before closing, because unlinkat needs m_fd.
    if (!m_kept)
        removeCreated();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ExtractionFolder::open(const QString& path)
{
    m_path = path;
    if (!createFolder())
        return false;
    // createFolder() also accepts an existing entry that is no folder; O_DIRECTORY makes the open
    // fail for it.
    m_fd = ::open(LocalFileName::encode(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return fail(QStringLiteral("cannot open %1: %2").arg(path, systemError()));
    if (!m_createdFolder && !isEmpty())
        return fail(QStringLiteral("%1 is not empty: pictures are extracted only into a new or empty folder")
                        .arg(path));
    return true;
}

std::unique_ptr<QFile> ExtractionFolder::create(const QString& name)
{
    const QByteArray encoded = LocalFileName::encode(name);
    const QString path = QDir(m_path).filePath(name);
    const int fd = ::openat(m_fd, encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail(QStringLiteral("cannot create %1: %2").arg(path, systemError()));
        return nullptr;
    }
    // Noted as soon as the file exists, so that it is also removed when QFile cannot take the
    // descriptor.
    m_created.append(encoded);
    auto file = std::make_unique<QFile>();
    // On success the QFile owns the descriptor and closes it; on failure it is closed here.
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(QStringLiteral("cannot write %1: %2").arg(path, file->errorString()));
        return nullptr;
    }
    return file;
}

// True when the opened folder holds no entry at all.
bool ExtractionFolder::isEmpty() const
{
    // closedir() closes the descriptor it was given, so a copy is used and m_fd stays open. A
    // folder that cannot be listed counts as not empty and is refused.
    const int copy = ::dup(m_fd);
    DIR* folder = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!folder) {
        if (copy >= 0)
            ::close(copy);
        return false;
    }
    bool empty = true;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    ::closedir(folder);
    return empty;
}

// Creates every missing folder of `encoded`, the last one included, byte
// for byte as given.
bool ExtractionFolder::createParents(const QByteArray& encoded)
{
    // The search starts at 1 to skip a leading slash: "/a/b/c" makes "/a", then "/a/b", and the
    // last line makes the whole path. Parents may exist already.
    for (qsizetype slash = encoded.indexOf('/', 1); slash >= 0; slash = encoded.indexOf('/', slash + 1)) {
        if (::mkdir(encoded.left(slash).constData(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return ::mkdir(encoded.constData(), 0777) == 0;
}

bool ExtractionFolder::fail(const QString& error)
{
    m_error = error;
    return false;
}

// Creates the folder when nothing is at `m_path`; an existing entry is left
// for open() to judge.
bool ExtractionFolder::createFolder()
{
    const QByteArray encoded = LocalFileName::encode(m_path);
    // ENOENT means that a parent is missing.
    if (::mkdir(encoded.constData(), 0777) == 0 || (errno == ENOENT && createParents(encoded))) {
        m_createdFolder = true;
        return true;
    }
    if (errno == EEXIST)
        return true;
    return fail(QStringLiteral("cannot create the folder %1: %2").arg(m_path, systemError()));
}

void ExtractionFolder::removeCreated()
{
    // Files go first, since rmdir removes only an empty folder. Parents made on the way stay.
    for (const QByteArray& name : std::as_const(m_created))
        ::unlinkat(m_fd, name.constData(), 0);
    if (m_createdFolder)
        ::rmdir(LocalFileName::encode(m_path).constData());
}
