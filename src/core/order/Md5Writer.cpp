/*
 * Sends bytes to a device while adding the same bytes to an MD5. Large pieces are posted to a
 * helper thread that hashes them while the calling thread writes; small ones are hashed in place.
 * The two threads share one hash object, and the busy flag decides whose turn it is, so each post
 * must be matched by a wait before the hash or the piece's memory is touched again.
 */
#include "order/Md5Writer.h"

#include "io/DeviceWrite.h"

#include <QCryptographicHash>
#include <QFileDevice>
#include <QIODevice>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// Writes below this size are hashed on the calling thread: handing them over
// would cost more than it saves.
constexpr qint64 backgroundHashMinimum = 64 * 1024;
}

// Feeds one piece at a time into the MD5 on a thread of its own. post() and
// wait() are called by the writer's thread only; a posted piece must stay
// valid until wait() returns.
struct Md5Writer::Hasher {
    ~Hasher()
    {
        // The thread starts with the first large piece, so a writer that saw only small ones has
        // nothing to join.
        if (!thread.joinable())
            return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }

    void post(const char* data, qint64 size)
    {
        if (!thread.joinable())
            thread = std::thread([this] { run(); });
        {
            std::lock_guard lock(mutex);
            // There is room for one piece only, so the previous one must have been waited for.
            pending = QByteArrayView(data, size);
            busy = true;
        }
        changed.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !busy; });
    }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || busy; });
            if (stopping)
                return;
            // Hashing runs unlocked so that the caller can go on writing. This works because busy
            // stays true until the piece is done, and the caller leaves md5 and pending alone
            // until then.
            lock.unlock();
            md5.addData(pending);
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }

    QCryptographicHash md5 { QCryptographicHash::Md5 };
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    QByteArrayView pending;
    bool busy = false;
    bool stopping = false;
};

Md5Writer::Md5Writer()
    : m_hasher(std::make_unique<Hasher>())
{
}

Md5Writer::~Md5Writer() = default;

void Md5Writer::open(QIODevice* out)
{
    resetSink();
    m_hasher->wait();
    m_hasher->md5.reset();
    m_out = out;
    if (!m_out || !m_out->isWritable())
        fail(QStringLiteral("The output is not open for writing"));
}

bool Md5Writer::write(const char* data, qint64 size)
{
    if (failed())
        return false;
    if (size < backgroundHashMinimum) {
        m_hasher->md5.addData(QByteArrayView(data, size));
        return writeOut(data, size);
    }
    m_hasher->post(data, size);
    const bool written = writeOut(data, size);
    // Needed even after a failed write, because the caller may release `data` as soon as this
    // returns.
    m_hasher->wait();
    return written;
}

// Double-buffered: while one chunk is hashed and written, the next is read.
bool Md5Writer::copyFrom(QIODevice& in, qint64 count)
{
    if (failed())
        return false;
    if (count <= 0)
        return true;
    for (QByteArray& buffer : m_buffers) {
        if (buffer.isEmpty())
            buffer.resize(CopyChunk);
    }
    // With three chunks, the first goes to buffer 0, and buffer 1 is filled while the first is
    // hashed. Buffer 0 is refilled only after the wait that precedes posting the second, so a
    // buffer is never overwritten while it is being hashed.
    int current = 0;
    qint64 filled = readChunk(in, m_buffers[current].data(), CopyChunk, count);
    while (filled > 0) {
        count -= filled;
        m_hasher->wait(); // the other buffer is free again
        m_hasher->post(m_buffers[current].constData(), filled);
        const bool written = writeOut(m_buffers[current].constData(), filled);
        current = 1 - current;
        filled = written && count > 0 ? readChunk(in, m_buffers[current].data(), CopyChunk, count) : 0;
    }
    m_hasher->wait();
    return !failed();
}

bool Md5Writer::writeOut(const char* data, qint64 size)
{
    if (!m_out)
        return fail(QStringLiteral("The output is not open for writing"));
    if (!writeFully(*m_out, data, size))
        return fail(QStringLiteral("Cannot write: %1").arg(m_out->errorString()));
    countIn(size);
    return true;
}

bool Md5Writer::finish()
{
    if (failed())
        return false;
    auto* file = qobject_cast<QFileDevice*>(m_out);
    if (file && !file->flush())
        return fail(QStringLiteral("Cannot write: %1").arg(file->errorString()));
    return true;
}

QByteArray Md5Writer::hexDigest() const
{
    // No wait is needed here, as write and copyFrom return with the helper idle. Pieces are hashed
    // even if writing them fails, so use the digest only after finish() has returned true.
    return m_hasher->md5.result().toHex();
}
