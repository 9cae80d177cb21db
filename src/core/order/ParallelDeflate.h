#pragma once

#include "order/ByteSink.h"

#include <QThread>
#include <memory>

class QCryptographicHash;
class QIODevice;

// Compresses a stream into one zlib stream (RFC 1950) on several threads. The
// input is cut into blocks of BlockSize bytes; each block becomes raw deflate
// data primed with the 32 KiB of input before it and ended by a sync flush
// (the last block ends the deflate stream). The blocks are written in input
// order between the zlib header and the Adler-32 of all input, so any inflater
// reads the result as one ordinary stream. The output is the same whatever
// the number of threads.
//
// Threads: open(), write() and finish() are called from one thread, which
// only cuts the input into blocks. The workers compress; one writer thread
// writes the finished blocks in order to the output device and the digest,
// so that reading, compressing and writing overlap as in pigz. At most 4
// blocks per worker (plus 2) are in flight, enough to keep the workers
// busy when the writing thread is scheduled late; memory stays bounded (about
// 1.5 MiB per worker with its deflate state) whatever the size of the input.
class ParallelDeflate : public ByteSink {
public:
    static constexpr qint64 BlockSize = 128 * 1024;

    ParallelDeflate();
    ~ParallelDeflate() override;
    ParallelDeflate(const ParallelDeflate&) = delete;
    ParallelDeflate& operator=(const ParallelDeflate&) = delete;

    // Starts a stream at `level` (0..9) on `out`, which must be open for
    // writing and outlive the stream, and writes the zlib header. With
    // threads <= 1 the blocks are compressed on the calling thread.
    // A QFile opened Unbuffered reports a full disk at the write that hits it.
    bool open(QIODevice* out, int level = 9, int threads = QThread::idealThreadCount());
    // Feeds every output byte also to `digest` (for example the MD5 of the
    // stored file); set it before open(), nullptr for none.
    void setOutputDigest(QCryptographicHash* digest) { m_digest = digest; }
    bool write(const char* data, qint64 size) override;
    using ByteSink::write;
    // Compresses the rest, writes the trailer, flushes a file device and stops
    // the workers. False when anything failed since open().
    bool finish();
    // Number of bytes written to the output device.
    qint64 bytesOut() const { return m_bytesOut; }

private:
    struct Block;
    struct Pool;

    bool submit(bool last);
    bool drain(size_t keepAtMost);
    bool writeBlock(const Block& block, QString& error);
    bool writeOut(const char* data, qint64 size, QString& error);
    void stopWorkers();

    QIODevice* m_out = nullptr;
    QCryptographicHash* m_digest = nullptr;
    qint64 m_bytesOut = 0;
    unsigned long m_adler = 1;
    bool m_open = false;
    std::shared_ptr<QByteArray> m_current;
    std::shared_ptr<const QByteArray> m_previous;
    std::unique_ptr<Pool> m_pool;
};
