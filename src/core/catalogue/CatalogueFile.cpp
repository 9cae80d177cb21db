/*
 * Moves catalogue containers between disk and memory as zlib streams, without interpreting their
 * content.
 */
#include "catalogue/CatalogueFile.h"

#include "io/AtomicFile.h"
#include "io/Zlib.h"

namespace CatalogueFile {

std::optional<QByteArray> read(const QString& path, QString* error, qint64 limit)
{
    return Zlib::inflateFile(path, limit, error);
}

bool write(const QString& path, const QByteArray& container, QString* error)
{
    AtomicFile::Failure failure;
    const bool written = AtomicFile::write(path, Zlib::deflate(container, 9), &failure);
    // On success the caller's error text is left as it was.
    if (!written && error)
        *error = failure.reason;
    return written;
}

}
