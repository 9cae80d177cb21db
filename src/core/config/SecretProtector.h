#pragma once

#include <QString>
#include <optional>

// Protects short secrets (the proxy password) in the settings file: sealed
// with libsodium's secretbox (XSalsa20-Poly1305) under a random per-user key
// kept in a key file that only the user may read (mode 0600). The protected
// form is "enc1:" + base64(nonce + ciphertext). Values without the prefix
// are clear values of older files and are returned as they are.
class SecretProtector {
public:
    // `keyFile` defaults to the per-user data folder's "secret.key".
    explicit SecretProtector(QString keyFile = defaultKeyFile());

    static QString defaultKeyFile();
    static bool isProtected(const QString& stored);

    // The protected form; nullopt when no key file can be read or created.
    // The empty secret stays empty.
    std::optional<QString> protect(const QString& secret) const;
    // The secret of a stored value: clear values as they are, protected ones
    // decrypted; a value that fails to decrypt yields the empty string.
    QString reveal(const QString& stored) const;

private:
    QString m_keyFile;
};
