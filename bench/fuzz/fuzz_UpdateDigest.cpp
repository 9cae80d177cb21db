// libFuzzer target: a hostile published digest file checked against an
// installed file. Only 32 hexadecimal characters make a digest; the answer
// must agree with that rule.
#include "FuzzInputFile.h"
#include "digest/Digest.h"
#include "transfer/UpdateDigest.h"

#include <cctype>
#include <cstdlib>

namespace {
bool startsWithDigest(const QByteArray& bytes)
{
    if (bytes.size() < 32)
        return false;
    for (const char c : bytes.left(32)) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzzInputBytes(data, size);
    // The installed file is the digest file itself; its own MD5 is the
    // digest that matches.
    const QString path = fuzzInputFile(QStringLiteral("update.md5"), bytes);
    const auto matches = UpdateDigest::fileMatchesDigest(path, path);
    if (matches.has_value() != startsWithDigest(bytes))
        std::abort();
    if (matches && *matches != (bytes.left(32) == Digest::ofFile(Digest::Md5, path).toLatin1()))
        std::abort();
    return 0;
}
