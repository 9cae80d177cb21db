/*
 * Describes the volume behind a path by its label, serial and drive type. of() finds an existing
 * path and its device number, ofDevice() answers from a short-lived cache keyed by that number,
 * and ofFolder() does the slow lookup. The serial comes from the filesystem UUID where one is
 * found, else from the filesystem id that statfs() reports. The cache is the only shared state,
 * and a mutex guards it.
 */
#include "platform/VolumeInfo.h"

#include "io/LocalFileName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cstring>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <zlib.h>

namespace {

QString existingAncestor(const QString& path)
{
    // The path is made absolute and cleaned first, so each step up drops one real folder and not a
    // "..".
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // The root is its own parent; without this test the loop would never end there.
        if (parent == info.absoluteFilePath())
            return {};
        info.setFile(parent);
    }
    return info.absoluteFilePath();
}

QString serialText(quint32 value)
{
    // Padded to eight digits so that the split always gives two groups of four: 0x1A2B becomes
    // "0000-1A2B".
    const QString hex = QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
    return hex.left(4) + QLatin1Char('-') + hex.mid(4);
}

// The filesystem UUID of a block device, read from /dev/disk/by-uuid where
// udev provides it.
QString uuidOfDevice(const QString& device)
{
    // Both sides are compared with their links resolved, since the mount table may name a device
    // by a link such as one in /dev/mapper.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QDir byUuid(QStringLiteral("/dev/disk/by-uuid"));
    // The entries are links to device nodes, which Qt lists only with the System filter.
    const auto entries = byUuid.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (entry.canonicalFilePath() == target)
            return entry.fileName();
    return {};
}

// A UUID that already has the "XXXX-XXXX" shape (FAT, exFAT, NTFS-like) is
// kept; any other UUID is folded into 32 bits with CRC-32.
QString serialFromUuid(const QString& uuid)
{
    static const QRegularExpression shortForm(QStringLiteral("^[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}$"));
    if (shortForm.match(uuid).hasMatch())
        return uuid.toUpper();
    const QByteArray bytes = uuid.toLatin1();
    // The inner call with Z_NULL returns zlib's starting value for the checksum.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()),
                            static_cast<uInt>(bytes.size()));
    return serialText(static_cast<quint32>(crc));
}

QString serialFromFsid(const QString& folder)
{
    struct statfs fs {};
    if (statfs(LocalFileName::encode(folder).constData(), &fs) != 0)
        return {};
    int parts[2];
    static_assert(sizeof(parts) == sizeof(fs.f_fsid));
    std::memcpy(parts, &fs.f_fsid, sizeof(parts));
    // XOR folds the two halves into 32 bits: 0x12345678 and 0x0000FFFF give "1234-A987".
    return serialText(static_cast<quint32>(parts[0]) ^ static_cast<quint32>(parts[1]));
}

bool isRemovableDevice(const QString& device)
{
    struct stat st {};
    if (stat(LocalFileName::encode(device).constData(), &st) != 0 || !S_ISBLK(st.st_mode))
        return false;
    const QString node = QStringLiteral("/sys/dev/block/%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    const QString sysPath = QFileInfo(node).canonicalFilePath();
    if (sysPath.isEmpty())
        return false;
    // A partition has no "removable" file of its own; its disk, the parent folder in sysfs, does.
    // The first file that opens decides.
    for (const QString& candidate : {sysPath + QStringLiteral("/removable"),
                                     QFileInfo(sysPath).absolutePath() + QStringLiteral("/removable")}) {
        QFile flag(candidate);
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

int driveTypeOf(const QStorageInfo& storage)
{
    const QByteArray type = storage.fileSystemType().toLower();
    const QString device = QString::fromLocal8Bit(storage.device());
    static const QRegularExpression opticalDevice(QStringLiteral("^/dev/sr[0-9]+$"));
    // Optical is settled before the removable flag is read, because optical drives commonly set
    // that flag as well.
    if (type == "iso9660" || type == "udf" || opticalDevice.match(device).hasMatch())
        return VolumeInfo::Optical;
    if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type.startsWith("fuse.sshfs"))
        return VolumeInfo::Remote;
    if (isRemovableDevice(device))
        return VolumeInfo::Removable;
    return VolumeInfo::Fixed;
}

}

VolumeInfo VolumeInfo::of(const QString& path)
{
    // The path itself is asked first: it mostly exists.
    QString folder = path;
    struct stat folderInfo {};
    if (::stat(LocalFileName::encode(path).constData(), &folderInfo) != 0) {
        folder = existingAncestor(path);
        if (folder.isEmpty())
            return {};
        // The folder vanished between the two looks, so there is no device number to cache under
        // and the lookup runs directly.
        if (::stat(LocalFileName::encode(folder).constData(), &folderInfo) != 0)
            return ofFolder(folder);
    }
    return ofDevice(folder, folderInfo.st_dev);
}

VolumeInfo VolumeInfo::ofDevice(const QString& path, quint64 device)
{
    // Reading the mount table costs far more than the picture it is asked
    // for, and an order's pictures sit on a few volumes: answers are kept
    // per device for a moment, short enough that a swapped disc is seen.
    static QMutex mutex;
    static QHash<quint64, std::pair<qint64, VolumeInfo>> recent;
    constexpr qint64 KeptMs = 2000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        const QMutexLocker lock(&mutex);
        const auto found = recent.constFind(device);
        // A negative age means that the clock was set back; such an entry counts as stale instead
        // of staying valid until the clock catches up.
        if (found != recent.constEnd() && now - found->first >= 0 && now - found->first < KeptMs)
            return found->second;
    }
    // Looked up without the lock, so a slow volume does not hold up other threads. Two threads may
    // do the same lookup; the later insert replaces the earlier.
    const VolumeInfo info = ofFolder(path);
    const QMutexLocker lock(&mutex);
    recent.insert(device, { now, info });
    return info;
}

VolumeInfo VolumeInfo::ofFolder(const QString& folder)
{
    VolumeInfo info;
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return info;
    info.label = storage.name();
    const QString uuid = uuidOfDevice(QString::fromLocal8Bit(storage.device()));
    info.serial = uuid.isEmpty() ? serialFromFsid(folder) : serialFromUuid(uuid);
    info.driveType = driveTypeOf(storage);
    return info;
}

QString volumeSerialOf(const QString& path)
{
    return VolumeInfo::of(path).serial;
}
