#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The catalogue files (price list, album and calendar designs) are single
// zlib streams.
namespace CatalogueFile {
// Largest decompressed size accepted: far above any real catalogue, low
// enough that a zlib bomb cannot exhaust memory.
constexpr qint64 InflateLimit = qint64(256) << 20;
// Largest decompressed price list: a real one holds a few hundred records
// and two web pages of a few megabytes, so that a hostile one cannot build
// hundreds of megabytes of entries.
constexpr qint64 PriceListInflateLimit = qint64(32) << 20;
// Largest decompressed design (album or calendar): a preview and a few
// pictures of at most an A3 page each, a few megabytes apiece in a real
// design, so that a hostile one cannot take hundreds of megabytes.
constexpr qint64 DesignInflateLimit = qint64(64) << 20;

// Reads and decompresses a catalogue file; nullopt, with `error` saying
// why, when it is not a regular file, cannot be read, is not a complete
// zlib stream, or is or inflates beyond `limit`.
std::optional<QByteArray> read(const QString& path, QString* error = nullptr, qint64 limit = InflateLimit);
// Compresses `container` (level 9) and replaces `path` atomically; false with
// a reason in `error` when it cannot be written.
bool write(const QString& path, const QByteArray& container, QString* error = nullptr);
}
