#include "catalogue/CatalogueFile.h"

#include "io/Zlib.h"

#include <QSaveFile>

namespace CatalogueFile {

std::optional<QByteArray> read(const QString& path, QString* error)
{
    return Zlib::inflateFile(path, InflateLimit, error);
}

bool write(const QString& path, const QByteArray& container, QString* error)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly)
        && file.write(Zlib::deflate(container, 9)) >= 0 && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

}
