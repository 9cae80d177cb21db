/*
 * Seals a short text under a symmetric key read from a key file, and opens it again. protect()
 * makes sure a usable key exists, creating or replacing the file when needed, then joins nonce,
 * tag and ciphertext and encodes them as base64 behind the prefix. reveal() walks the same path
 * backwards but only reads the key and never creates one. Both check sodiumReady() before they
 * touch the key file, and both hold the key in a KeyHolder, so it is wiped on every return.
 */
#include "config/SecretProtector.h"

#include "io/LocalFileName.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// isProtected() tells sealed values from clear ones by this text alone; with another prefix,
// reveal() would hand back values already stored as if they were clear.
const QString prefix = QStringLiteral("enc1:");

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key when it goes out of scope.
struct KeyHolder {
    Key bytes {};
    ~KeyHolder() { sodium_memzero(bytes.data(), bytes.size()); }
};

// Accepts only a regular file of exactly the key's length; on false the bytes in `key` must not be
// used.
bool readKey(const QByteArray& path, KeyHolder& key)
{
    // O_NOFOLLOW makes the open fail when the path itself is a symbolic link; O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The checks ask the open descriptor, not the path, so they describe the very file that is
    // read below.
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && info.st_size == static_cast<off_t>(key.bytes.size());
    // Any group or other bit counts: 0644 & 077 is 044, so the mode is set back to 0600, and a key
    // whose mode cannot be tightened is refused.
    if (ok && (info.st_mode & 077) != 0)
        ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ok = ok && ::read(fd, key.bytes.data(), key.bytes.size()) == static_cast<ssize_t>(key.bytes.size());
    ::close(fd);
    return ok;
}

// Writes a fresh key beside `path` (mkstemp creates it with mode 0600) and
// moves it into place: a link that fails when another process got there
// first, or a rename when the existing file is unusable.
bool createKey(const QByteArray& path, bool replace)
{
    // mkstemp writes the real name over the X's in place. The file lies in the key's own folder
    // because link and rename work only within one file system.
    QByteArray temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    KeyHolder key;
    crypto_secretbox_keygen(key.bytes.data());
    // The bytes are synced before the file gets its final name, so that name does not appear ahead
    // of the key's contents.
    bool ok = ::write(fd, key.bytes.data(), key.bytes.size()) == static_cast<ssize_t>(key.bytes.size())
        && ::fsync(fd) == 0;
    // close stands on the left so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    // EEXIST counts as success because the other process's key is then the one to use; obtainKey()
    // reads it back from `path`.
    if (ok && replace)
        ok = ::rename(temp.constData(), path.constData()) == 0;
    else if (ok)
        ok = ::link(temp.constData(), path.constData()) == 0 || errno == EEXIST;
    ::unlink(temp.constData());
    return ok;
}

// Reads the key again after creating it, so processes starting together all end up with the key
// that reached `path`, not with the one each generated.
bool obtainKey(const QString& keyFile, KeyHolder& key)
{
    const QByteArray path = LocalFileName::encode(keyFile);
    if (readKey(path, key))
        return true;
    if (!QDir().mkpath(QFileInfo(keyFile).absolutePath()))
        return false;
    // exists() follows links and is false for a dangling one, hence the second test; without it,
    // link() would meet EEXIST and the bad link would stay.
    const bool exists = QFileInfo::exists(keyFile) || QFileInfo(keyFile).isSymLink();
    return createKey(path, exists) && readKey(path, key);
}

bool sodiumReady()
{
    // Runs once per process; sodium_init returns 0 the first time, 1 when already initialised and
    // -1 on failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}

SecretProtector::SecretProtector(QString keyFile)
    : m_keyFile(std::move(keyFile))
{
}

QString SecretProtector::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Lumora 3/secret.key");
}

bool SecretProtector::isProtected(const QString& stored)
{
    return stored.startsWith(prefix);
}

std::optional<QString> SecretProtector::protect(const QString& secret) const
{
    if (secret.isEmpty())
        return QString();
    KeyHolder key;
    if (!sodiumReady() || !obtainKey(m_keyFile, key))
        return std::nullopt;
    QByteArray plain = secret.toUtf8();
    // Layout: 24 bytes nonce, 16 bytes tag, then the text. An 8-byte password gives 48 bytes,
    // which is 64 base64 characters, or 69 with the prefix.
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A nonce must not repeat under one key; a random one for each call also makes the same secret
    // look different each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<unsigned long long>(plain.size()),
        nonce, key.bytes.data());
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return prefix + QString::fromLatin1(sealed.toBase64());
}

QString SecretProtector::reveal(const QString& stored) const
{
    if (!isProtected(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    KeyHolder key;
    // The size test keeps the length computed below from going negative; exactly 40 bytes is a
    // sealed empty text.
    if (!decoded || decoded.decoded.size() < overhead || !sodiumReady())
        return {};
    if (!readKey(LocalFileName::encode(m_keyFile), key))
        return {};
    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    QByteArray plain(decoded.decoded.size() - overhead, '\0');
    // The tag is verified first, so a wrong key or a single changed byte ends here instead of
    // yielding garbled text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
            nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(decoded.decoded.size() - qsizetype(crypto_secretbox_NONCEBYTES)),
            nonce, key.bytes.data())
        != 0)
        return {};
    const QString secret = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return secret;
}
