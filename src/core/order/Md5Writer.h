#pragma once

#include "order/ByteSink.h"

#include <QCryptographicHash>

class QIODevice;

// Writes a stream unchanged to a device and computes its MD5 on the way, so
// the manifest digest of a stored file needs no second read.
class Md5Writer : public ByteSink {
public:
    Md5Writer();

    // `out` must be open for writing and outlive the writer. A QFile opened
    // Unbuffered reports a full disk at the write that hits it.
    void open(QIODevice* out);
    bool write(const char* data, qint64 size) override;
    using ByteSink::write;
    // Flushes a file device; false when anything failed.
    bool finish();
    // The digest of everything written, 32 lower-case hexadecimal characters.
    QByteArray hexDigest() const;

private:
    QIODevice* m_out = nullptr;
    QCryptographicHash m_md5;
};
