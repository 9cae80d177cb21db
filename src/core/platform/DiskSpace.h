#pragma once

#include <QString>
#include <optional>

// Free space of the volume that holds a path. A path that does not exist yet
// is answered for its nearest existing ancestor. nullopt when the volume
// cannot be asked.
namespace DiskSpace {
// Free bytes of the whole volume.
std::optional<qint64> bytesFree(const QString& path);
// Free bytes this user may take (quotas and reserved blocks subtracted).
std::optional<qint64> bytesAvailable(const QString& path);
// The packaging check: `needed` bytes must be fewer than the volume's free
// bytes. When the volume cannot be asked the check passes.
bool hasFreeSpace(const QString& path, qint64 needed);
}
