#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>

class QCryptographicHash;

// A message digest chosen by algorithm number. Only MD5 (RFC 1321) is known;
// any other number gives an invalid digest whose results are empty or false.
// Results are lower-case hexadecimal text (32 characters for MD5).
class Digest {
public:
    enum Algorithm : int { Md5 = 1 };

    explicit Digest(int algorithm);
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    bool isValid() const { return m_hash != nullptr; }
    void addData(QByteArrayView data);
    // Feeds the file's bytes in blocks; false when the digest is invalid or
    // the file cannot be opened or read.
    bool addFile(const QString& path);
    QString hexResult() const;

    static QString ofData(int algorithm, QByteArrayView data);
    // Empty when the algorithm is unknown or the file cannot be read.
    static QString ofFile(int algorithm, const QString& path);

private:
    std::unique_ptr<QCryptographicHash> m_hash;
};
