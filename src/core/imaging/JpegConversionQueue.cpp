/*
 * Converts a list of files on a private thread pool and hands the results back through futures
 * keyed by list index. Each take() first extends the range of started entries, then blocks on its
 * own.
 */
#include "imaging/JpegConversionQueue.h"

#include "imaging/JpegConverter.h"

#include <memory>

JpegConversionQueue::JpegConversionQueue(const QStringList& paths, int ahead)
    : m_paths(paths), m_ahead(qMax(ahead, 1))
{
    m_pool.setMaxThreadCount(m_ahead);
    startUpTo(m_ahead - 1);
}

JpegConversionQueue::~JpegConversionQueue()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void JpegConversionQueue::startUpTo(int last)
{
    for (; m_nextToStart <= last && m_nextToStart < m_paths.size(); ++m_nextToStart) {
        const QString path = m_paths.at(m_nextToStart);
        if (path.isEmpty())
            continue;
        // Held by a shared pointer because a packaged_task cannot be copied.
        auto task = std::make_shared<std::packaged_task<Result()>>([path] {
            Result result;
            result.jpeg = JpegConverter::convert(path, &result.error);
            return result;
        });
        m_running.emplace(m_nextToStart, task->get_future());
        m_pool.start([task] { (*task)(); });
    }
}

JpegConversionQueue::Result JpegConversionQueue::take(int index)
{
    startUpTo(index + m_ahead);
    const auto found = m_running.find(index);
    // An empty path, or an entry already taken, ends here with no error text.
    if (found == m_running.end())
        return {};
    Result result = found->second.get();
    m_running.erase(found);
    return result;
}
