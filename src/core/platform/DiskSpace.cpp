/*
 * Answers free space questions through QStorageInfo, turning each failed query into nullopt, which
 * hasFreeSpace counts as a pass.
 */
#include "platform/DiskSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
std::optional<QStorageInfo> storageOf(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // Climbs to the nearest existing folder: for /orders/17/img with only /orders present, /orders
    // is asked. The root test ends the climb.
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    QStorageInfo storage(info.absoluteFilePath());
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return storage;
}

// QStorageInfo reports an unknown size as -1.
std::optional<qint64> nonNegative(qint64 value)
{
    return value < 0 ? std::nullopt : std::optional<qint64>(value);
}
}

namespace DiskSpace {

std::optional<qint64> bytesFree(const QString& path)
{
    const auto storage = storageOf(path);
    return storage ? nonNegative(storage->bytesFree()) : std::nullopt;
}

std::optional<qint64> bytesAvailable(const QString& path)
{
    const auto storage = storageOf(path);
    return storage ? nonNegative(storage->bytesAvailable()) : std::nullopt;
}

bool hasFreeSpace(const QString& path, qint64 needed)
{
    const auto free = bytesFree(path);
    // Exactly 500 free bytes do not suffice for 500 needed.
    return !free || needed < *free;
}

}
