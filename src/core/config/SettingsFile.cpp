#include "config/SettingsFile.h"

#include "config/IniFile.h"
#include "config/SettingsSchema.h"
#include "io/LocalFileName.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Numbered names tried after the dated one before giving up.
constexpr int maxNameAttempts = 100;

// True unless nothing at all stands at the path (a dangling link counts).
bool exists(const QByteArray& name)
{
    struct stat info {};
    return ::lstat(name.constData(), &info) == 0 || errno != ENOENT;
}

// 0, or the errno of the failure: EEXIST when `to` is taken.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag (some network ones): check, then rename.
    if (exists(to))
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The new path, or empty with `error` set.
QString moveAside(const QString& path, const QDateTime& now, QString* error)
{
    const QByteArray from = LocalFileName::encode(path);
    const QString base = path + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    int code = EEXIST;
    for (int attempt = 1; attempt <= maxNameAttempts && code == EEXIST; ++attempt) {
        const QString target = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        code = renameWithoutReplacing(from, LocalFileName::encode(target));
        if (code == 0)
            return target;
    }
    *error = QString::fromLocal8Bit(std::strerror(code));
    return {};
}

}

SettingsFile::LoadResult SettingsFile::load(IniFile& ini, const QString& path, const SecretProtector& protector,
    const QDateTime& now)
{
    QString reason;
    if (SettingsSchema::load(ini, path, protector, &reason))
        return { Status::Loaded, {}, {} };
    // A malformed file leaves the store empty.
    ini.clear();
    SettingsSchema::declare(ini);
    if (!exists(LocalFileName::encode(path)))
        return { Status::Missing, {}, {} };
    // A file that cannot be moved stands in a folder that refuses renames
    // (read-only, no permission); the save at the end renames into it as
    // well and fails the same way, so the file is not replaced then either.
    QString moveError;
    const QString movedTo = moveAside(path, now, &moveError);
    const QString warning = movedTo.isEmpty()
        ? QStringLiteral("%1 cannot be used (%2) nor moved aside (%3); the default settings are used")
              .arg(path, reason, moveError)
        : QStringLiteral("%1 cannot be used (%2); it was moved to %3 and the default settings are used")
              .arg(path, reason, movedTo);
    return { Status::Damaged, movedTo, warning };
}
