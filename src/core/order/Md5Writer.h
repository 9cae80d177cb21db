#pragma once

#include "order/ByteSink.h"

#include <memory>

class QIODevice;

// Writes a stream unchanged to a device and computes its MD5 on the way, so
// the manifest digest of a stored file needs no second read.
//
// Threads: the writer is used from one thread. Large writes are hashed on a
// helper thread while they are written, and copyFrom() reads the next chunk
// meanwhile, so a copy runs at about the speed of MD5 or of the disk,
// whichever is slower, instead of their sum.
class Md5Writer : public ByteSink {
public:
    Md5Writer();
    ~Md5Writer() override;
    Md5Writer(const Md5Writer&) = delete;
    Md5Writer& operator=(const Md5Writer&) = delete;

    // `out` must be open for writing and outlive the writer. A QFile opened
    // Unbuffered reports a full disk at the write that hits it.
    void open(QIODevice* out);
    bool write(const char* data, qint64 size) override;
    using ByteSink::write;
    bool copyFrom(QIODevice& in, qint64 count) override;
    // Flushes a file device; false when anything failed.
    bool finish();
    // The digest of everything written, 32 lower-case hexadecimal characters.
    QByteArray hexDigest() const;

private:
    struct Hasher;

    bool writeOut(const char* data, qint64 size);

    QIODevice* m_out = nullptr;
    std::unique_ptr<Hasher> m_hasher;
    QByteArray m_buffers[2];
};
