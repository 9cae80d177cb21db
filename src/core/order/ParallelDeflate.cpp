#include "order/ParallelDeflate.h"

#include "io/DeviceWrite.h"

#include <QCryptographicHash>
#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {
constexpr qsizetype windowSize = 32 * 1024;
constexpr int rawDeflateWindowBits = -15;
// zlib's largest hash table: about 9% faster than the default 8 on photo
// data at level 9, and a little smaller output, for 256 KiB more per worker.
constexpr int memoryLevel = 9;

// The two-byte zlib header for a deflate stream with a 32 KiB window; the
// level only sets the advisory FLEVEL bits, as zlib itself does.
QByteArray zlibHeader(int level)
{
    const int flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int cmf = 0x78;
    int flg = flevel << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    QByteArray header(2, Qt::Uninitialized);
    header[0] = static_cast<char>(cmf);
    header[1] = static_cast<char>(flg);
    return header;
}

QByteArray bigEndian32(unsigned long value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}

std::shared_ptr<QByteArray> newInputBuffer()
{
    auto buffer = std::make_shared<QByteArray>();
    buffer->reserve(ParallelDeflate::BlockSize);
    return buffer;
}
}

namespace {
// One deflate state, reused for every block its thread compresses.
class BlockDeflater {
public:
    explicit BlockDeflater(int level)
    {
        m_ready = deflateInit2(&m_stream, level, Z_DEFLATED, rawDeflateWindowBits, memoryLevel,
                               Z_DEFAULT_STRATEGY)
            == Z_OK;
    }
    ~BlockDeflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    BlockDeflater(const BlockDeflater&) = delete;
    BlockDeflater& operator=(const BlockDeflater&) = delete;

    // Raw deflate data of `input`, primed with the end of `previous`;
    // false when zlib fails.
    bool compress(const QByteArray& input, const QByteArray* previous, bool last, QByteArray& output)
    {
        return m_ready && deflateReset(&m_stream) == Z_OK && setDictionary(previous)
            && deflateAll(input, last, output);
    }

private:
    bool setDictionary(const QByteArray* previous)
    {
        if (!previous || previous->isEmpty())
            return true;
        const qsizetype size = std::min(windowSize, previous->size());
        const auto* start = reinterpret_cast<const Bytef*>(previous->constData() + previous->size() - size);
        return deflateSetDictionary(&m_stream, start, static_cast<uInt>(size)) == Z_OK;
    }

    bool deflateAll(const QByteArray& input, bool last, QByteArray& output)
    {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
        m_stream.avail_in = static_cast<uInt>(input.size());
        // Room for the data, the sync flush marker and a little slack; grown
        // if zlib still asks for more.
        output.resize(static_cast<qsizetype>(deflateBound(&m_stream, static_cast<uLong>(input.size()))) + 64);
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        qsizetype produced = 0;
        for (;;) {
            m_stream.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
            m_stream.avail_out = static_cast<uInt>(output.size() - produced);
            const int status = deflate(&m_stream, flush);
            produced = output.size() - m_stream.avail_out;
            if (status == Z_STREAM_ERROR)
                return false;
            const bool complete = last ? status == Z_STREAM_END : m_stream.avail_out != 0;
            if (complete)
                break;
            output.resize(output.size() * 2);
        }
        output.resize(produced);
        return true;
    }

    z_stream m_stream {};
    bool m_ready = false;
};
}

struct ParallelDeflate::Block {
    void compress(BlockDeflater& deflater)
    {
        adler = adler32(1, reinterpret_cast<const Bytef*>(input->constData()), static_cast<uInt>(input->size()));
        ok = deflater.compress(*input, previous.get(), last, output);
    }

    std::shared_ptr<const QByteArray> input;
    // The block before this one; its last 32 KiB prime the compressor.
    std::shared_ptr<const QByteArray> previous;
    bool last = false;
    QByteArray output;
    uLong adler = 1;
    bool ok = false;
    bool done = false; // guarded by Pool::mutex
};

struct ParallelDeflate::Pool {
    explicit Pool(int compressionLevel)
        : level(compressionLevel)
    {
    }

    // Writes the blocks in input order as they are done; after a failure
    // the rest are dropped unwritten, so that drain() still returns.
    void writeAll(ParallelDeflate& stream)
    {
        for (;;) {
            std::shared_ptr<Block> block;
            {
                std::unique_lock lock(mutex);
                finished.wait(lock, [this] { return stopping || (!inFlight.empty() && inFlight.front()->done); });
                if (stopping)
                    return;
                block = inFlight.front();
            }
            QString error;
            if (writeError.isEmpty() && !stream.writeBlock(*block, error)) {
                std::lock_guard lock(mutex);
                writeError = error;
            }
            {
                std::lock_guard lock(mutex);
                inFlight.pop_front();
            }
            written.notify_all();
        }
    }

    void work()
    {
        BlockDeflater deflater(level);
        for (;;) {
            std::shared_ptr<Block> block;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping)
                    return;
                block = queue.front();
                queue.pop_front();
            }
            block->compress(deflater);
            {
                std::lock_guard lock(mutex);
                block->done = true;
            }
            finished.notify_all();
        }
    }

    const int level;
    std::unique_ptr<BlockDeflater> inlineDeflater; // set when there are no workers
    std::vector<std::thread> workers;
    std::thread writer;
    size_t maxInFlight = 1;
    std::mutex mutex;
    std::condition_variable wake;     // a block waits for a worker
    std::condition_variable finished; // a worker finished a block
    std::condition_variable written;  // the writer took a block off inFlight
    std::deque<std::shared_ptr<Block>> queue; // waiting for a worker
    bool stopping = false;
    // Blocks submitted and not yet written, in input order.
    std::deque<std::shared_ptr<Block>> inFlight;
    // Why the writer failed; empty while it has not. Set once, by the writer.
    QString writeError;
};

ParallelDeflate::ParallelDeflate() = default;

ParallelDeflate::~ParallelDeflate()
{
    stopWorkers();
}

bool ParallelDeflate::open(QIODevice* out, int level, int threads)
{
    stopWorkers();
    resetSink();
    m_out = out;
    m_bytesOut = 0;
    m_adler = adler32(0, nullptr, 0);
    m_open = false;
    m_previous.reset();
    m_current = newInputBuffer();
    if (!m_out || !m_out->isWritable())
        return fail(QStringLiteral("The output is not open for writing"));
    if (level < 0 || level > 9)
        return fail(QStringLiteral("Compression level %1 is not 0..9").arg(level));

    m_pool = std::make_unique<Pool>(level);
    if (threads <= 1) {
        m_pool->inlineDeflater = std::make_unique<BlockDeflater>(level);
    } else {
        m_pool->maxInFlight = 4 * static_cast<size_t>(threads) + 2;
        for (int i = 0; i < threads; ++i)
            m_pool->workers.emplace_back([pool = m_pool.get()] { pool->work(); });
    }
    m_open = true;
    const QByteArray header = zlibHeader(level);
    QString error;
    if (!writeOut(header.constData(), header.size(), error))
        return fail(error);
    if (!m_pool->inlineDeflater)
        m_pool->writer = std::thread([this, pool = m_pool.get()] { pool->writeAll(*this); });
    return true;
}

bool ParallelDeflate::write(const char* data, qint64 size)
{
    if (!m_open)
        return fail(QStringLiteral("The stream is not open"));
    if (failed())
        return false;
    while (size > 0) {
        const qint64 room = BlockSize - m_current->size();
        const qint64 take = std::min(room, size);
        m_current->append(data, static_cast<qsizetype>(take));
        data += take;
        size -= take;
        countIn(take);
        if (m_current->size() == BlockSize && !submit(false))
            return false;
    }
    return true;
}

bool ParallelDeflate::finish()
{
    if (!m_open)
        return fail(QStringLiteral("The stream is not open"));
    m_open = false;
    QString error;
    const bool written = !failed() && submit(true) && drain(0)
        && (writeOut(bigEndian32(m_adler).constData(), 4, error) || fail(error));
    stopWorkers();
    m_current.reset();
    m_previous.reset();
    if (!written)
        return false;
    auto* file = qobject_cast<QFileDevice*>(m_out);
    if (file && !file->flush())
        return fail(QStringLiteral("Cannot write compressed data: %1").arg(file->errorString()));
    return true;
}

bool ParallelDeflate::submit(bool last)
{
    auto block = std::make_shared<Block>();
    block->input = std::move(m_current);
    block->previous = std::move(m_previous);
    block->last = last;
    m_previous = block->input;
    m_current = last ? nullptr : newInputBuffer();

    Pool& pool = *m_pool;
    if (pool.inlineDeflater) {
        block->compress(*pool.inlineDeflater);
        QString error;
        return writeBlock(*block, error) || fail(error);
    }
    {
        std::lock_guard lock(pool.mutex);
        pool.queue.push_back(block);
        pool.inFlight.push_back(std::move(block));
    }
    pool.wake.notify_one();
    return drain(pool.maxInFlight - 1);
}

// Waits until the writer has left no more than `keepAtMost` blocks in
// flight; false when it failed.
bool ParallelDeflate::drain(size_t keepAtMost)
{
    Pool& pool = *m_pool;
    if (pool.inlineDeflater)
        return true;
    QString error;
    {
        std::unique_lock lock(pool.mutex);
        pool.written.wait(lock, [&pool, keepAtMost] { return pool.inFlight.size() <= keepAtMost; });
        error = pool.writeError;
    }
    return error.isEmpty() || fail(error);
}

// On the writer thread, or the calling thread without workers: the only
// place that touches the output, the digest and the running Adler-32 while
// the stream is open.
bool ParallelDeflate::writeBlock(const Block& block, QString& error)
{
    if (!block.ok) {
        error = QStringLiteral("zlib could not compress a block");
        return false;
    }
    m_adler = adler32_combine(m_adler, block.adler, static_cast<z_off_t>(block.input->size()));
    return writeOut(block.output.constData(), block.output.size(), error);
}

bool ParallelDeflate::writeOut(const char* data, qint64 size, QString& error)
{
    if (!writeFully(*m_out, data, size)) {
        error = QStringLiteral("Cannot write compressed data: %1").arg(m_out->errorString());
        return false;
    }
    if (m_digest)
        m_digest->addData(QByteArrayView(data, size));
    m_bytesOut += size;
    return true;
}

void ParallelDeflate::stopWorkers()
{
    if (!m_pool)
        return;
    {
        std::lock_guard lock(m_pool->mutex);
        m_pool->stopping = true;
        m_pool->queue.clear();
    }
    m_pool->wake.notify_all();
    m_pool->finished.notify_all();
    for (std::thread& worker : m_pool->workers)
        worker.join();
    if (m_pool->writer.joinable())
        m_pool->writer.join();
    m_pool.reset();
}
