#include "transfer/UpdateDigest.h"

#include "digest/Digest.h"

#include <QFile>

namespace {

constexpr qint64 DigestLength = 32;

// 32 hexadecimal characters in either case: an upper-case digest is a
// digest (it never matches); a shorter line or anything else is damage.
bool isHexDigest(const QByteArray& text)
{
    if (text.size() != DigestLength)
        return false;
    for (const char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

}

std::optional<bool> UpdateDigest::fileMatchesDigest(const QString& installedFile, const QString& digestFile)
{
    QFile file(digestFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray published = file.read(DigestLength);
    if (published.isEmpty())
        return std::nullopt;
    if (!isHexDigest(published))
        return std::nullopt;
    const QString installed = Digest::ofFile(Digest::Md5, installedFile);
    if (installed.isEmpty())
        return false;
    return installed == QString::fromLatin1(published);
}
