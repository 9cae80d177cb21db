#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// zlib streams (RFC 1950) as the lab's files use them.
namespace Zlib {
// Decompresses a whole zlib stream. Fails (nullopt) on damaged data, on a
// stream that ends early, or when the output would exceed `limit` bytes
// (then `overLimit`, when given, is set).
std::optional<QByteArray> inflate(const QByteArray& compressed, qint64 limit = qint64(1) << 31,
                                  bool* overLimit = nullptr);
// Reads and decompresses a regular file whose size on disk and inflated
// size are both at most `limit`; nullopt, with `error` saying why, when it
// cannot be read (a FIFO, a device or a folder is refused unopened) or
// inflated.
std::optional<QByteArray> inflateFile(const QString& path, qint64 limit = qint64(256) << 20,
                                      QString* error = nullptr);
// One zlib stream at the given level (9 = the level the client writes).
QByteArray deflate(const QByteArray& data, int level = 9);
}
