#include "transfer/UpdateDigest.h"

#include "digest/Digest.h"

#include <QFile>

namespace {

constexpr qint64 DigestLength = 32;

}

std::optional<bool> UpdateDigest::fileMatchesDigest(const QString& installedFile, const QString& digestFile)
{
    QFile file(digestFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray published = file.read(DigestLength);
    if (published.isEmpty())
        return std::nullopt;
    const qsizetype lineEnd = published.indexOf('\n');
    if (lineEnd >= 0)
        published.truncate(lineEnd);
    const QString installed = Digest::ofFile(Digest::Md5, installedFile);
    if (installed.isEmpty())
        return false;
    return installed == QString::fromLatin1(published);
}
