#include "ExtractionFolder.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
}

ExtractionFolder::~ExtractionFolder()
{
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
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return fail(QStringLiteral("cannot open %1: %2").arg(path, systemError()));
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (!m_createdFolder && !QDir(path).isEmpty(everything))
        return fail(QStringLiteral("%1 is not empty: pictures are extracted only into a new or empty folder")
                        .arg(path));
    return true;
}

std::unique_ptr<QFile> ExtractionFolder::create(const QString& name)
{
    const QByteArray encoded = QFile::encodeName(name);
    const QString path = QDir(m_path).filePath(name);
    const int fd = ::openat(m_fd, encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail(QStringLiteral("cannot create %1: %2").arg(path, systemError()));
        return nullptr;
    }
    m_created.append(encoded);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(QStringLiteral("cannot write %1: %2").arg(path, file->errorString()));
        return nullptr;
    }
    return file;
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
    const QByteArray encoded = QFile::encodeName(m_path);
    if (::mkdir(encoded.constData(), 0777) == 0 || (errno == ENOENT && QDir().mkpath(m_path))) {
        m_createdFolder = true;
        return true;
    }
    if (errno == EEXIST)
        return true;
    return fail(QStringLiteral("cannot create the folder %1: %2").arg(m_path, systemError()));
}

void ExtractionFolder::removeCreated()
{
    for (const QByteArray& name : std::as_const(m_created))
        ::unlinkat(m_fd, name.constData(), 0);
    if (m_createdFolder)
        ::rmdir(QFile::encodeName(m_path).constData());
}
