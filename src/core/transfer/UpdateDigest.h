#pragma once

#include <QString>
#include <optional>

// The published-digest comparison of the update check.
class UpdateDigest {
public:
    // True when the MD5 of `installedFile` (32 lower-case hexadecimal
    // characters) equals the first 32 characters of the first line of
    // `digestFile`, compared exactly; an installed file that cannot be read
    // never matches. No value when the digest file cannot be read or its
    // first line does not begin with 32 hexadecimal characters (a damaged
    // digest file): the caller's step fails.
    static std::optional<bool> fileMatchesDigest(const QString& installedFile, const QString& digestFile);
};
