/*
 * Keeps the list of orders to send and runs one worker on its own thread to send them. Adding or
 * restarting creates the worker, whose signals are passed on to the windows; its finished signal
 * leads to the thread being joined and freed. Entries are shared pointers, so a copied list still
 * shows the live state of each order. The percent and time estimates are computed from such
 * copies, without holding the lock during the arithmetic.
 */
#include "transfer/UploadQueue.h"

#include "io/Rounding.h"
#include "transfer/UploadWorker.h"

#include <QMutexLocker>
#include <QThread>
#include <algorithm>

using UploadState = QueuedUpload::UploadState;

UploadQueue::UploadQueue(QObject* parent)
    : QObject(parent)
{
}

UploadQueue::~UploadQueue()
{
    // The worker is told to stop first; otherwise the wait in releaseWorker would last until it
    // had finished by itself.
    stopWorker();
    releaseWorker();
}

void UploadQueue::addOrder(const QString& orderId, const QString& folder, const QStringList& files)
{
    {
        // The lock ends with this block. QMutex is not recursive, so a directly connected receiver
        // that queries the queue would deadlock if the signals below were emitted under it.
        QMutexLocker locker(&m_lock);
        m_entries.append(std::make_shared<QueuedUpload>(orderId, folder, files));
    }
    if (!working())
        createWorker();
    Q_EMIT showRequested(false);
    Q_EMIT refreshRequested();
}

void UploadQueue::restartQueue()
{
    if (working()) {
        Q_EMIT showRequested(true);
        return;
    }
    // Has to come before the loop, which would otherwise set uploaded orders back to Waiting.
    removeUploaded();
    for (const Entry& entry : entries()) {
        entry->state = UploadState::Waiting;
        entry->failures = 0;
    }
    createWorker();
}

void UploadQueue::stopWorker()
{
    if (m_worker)
        m_worker->terminate();
}

void UploadQueue::clearQueue()
{
    QMutexLocker locker(&m_lock);
    // Drops the queue's references; an Entry handed out earlier stays valid for its holder.
    m_entries.clear();
}

void UploadQueue::removeUploaded()
{
    QMutexLocker locker(&m_lock);
    m_entries.removeIf([](const Entry& entry) { return entry->state == UploadState::Uploaded; });
}

bool UploadQueue::isOrderQueued(const QString& folder) const
{
    QMutexLocker locker(&m_lock);
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [&folder](const Entry& entry) { return entry->folder == folder; });
}

bool UploadQueue::hasUnfinished() const
{
    QMutexLocker locker(&m_lock);
    // A Failed order counts as unfinished too; an empty queue does not.
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const Entry& entry) { return entry->state != UploadState::Uploaded; });
}

bool UploadQueue::waitingForNetwork() const
{
    QMutexLocker locker(&m_lock);
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const Entry& entry) { return entry->waitingForNetwork.load(); });
}

int UploadQueue::waitingCount() const
{
    QMutexLocker locker(&m_lock);
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry& entry) { return entry->state == UploadState::Waiting; }));
}

QList<UploadQueue::Entry> UploadQueue::entries() const
{
    QMutexLocker locker(&m_lock);
    return m_entries;
}

UploadQueue::Entry UploadQueue::firstWaiting() const
{
    QMutexLocker locker(&m_lock);
    for (const Entry& entry : m_entries) {
        if (entry->state == UploadState::Waiting)
            return entry;
    }
    // A null pointer here means that nothing is waiting, so callers must test the result.
    return {};
}

int UploadQueue::orderPercent(const QueuedUpload& entry)
{
    if (entry.state == UploadState::Uploaded)
        return 100;
    const qint64 total = entry.totalBytes();
    if (total <= 0)
        return 0;
    const double sent = double(entry.doneBytes.load() + entry.currentBytes.load());
    // With 999 of 1000 bytes sent, 99.9 rounds to 100 and is capped at 99, leaving 100 to the
    // Uploaded state.
    return int(std::clamp<std::int64_t>(roundHalfEven(sent / double(total) * 100.0), 0, 99));
}

int UploadQueue::averagePercent() const
{
    return averagePercent(entries());
}

int UploadQueue::averagePercent(const QList<Entry>& entries)
{
    if (entries.isEmpty())
        return 0;
    qint64 sum = 0;
    for (const Entry& entry : entries)
        sum += orderPercent(*entry);
    // Orders weigh the same whatever their size. Halves go to the even number: 100 and 45 give
    // 72.5, shown as 72.
    return int(roundHalfEven(double(sum) / double(entries.size())));
}

int UploadQueue::secondsToEnd() const
{
    // Before the first worker starts the timer is invalid, and the elapsed time counts as 0.
    const qint64 elapsed = m_startTick.isValid() ? m_startTick.elapsed() : 0;
    return secondsToEnd(elapsed, averagePercent());
}

int UploadQueue::secondsToEnd(qint64 elapsedMs, int averagePercent)
{
    if (averagePercent == 100)
        return 0;
    // Both inputs are raised to at least 1, which avoids a division by zero. For example, 30000 ms
    // at 25 percent gives 30 / 25 * 75 = 90 seconds.
    const qint64 seconds = elapsedMs <= 1000 ? 1 : elapsedMs / 1000;
    const int percent = averagePercent <= 0 ? 1 : averagePercent;
    return int(roundHalfEven(double(seconds) / double(percent) * double(100 - percent)));
}

UploadSettings UploadQueue::settings() const
{
    return locked(m_settings);
}

void UploadQueue::setSettings(const UploadSettings& settings)
{
    setLocked(m_settings, settings);
}

QString UploadQueue::remotePath() const
{
    return locked(m_remotePath);
}

void UploadQueue::setRemotePath(const QString& path)
{
    setLocked(m_remotePath, path);
}

QString UploadQueue::markerName() const
{
    return locked(m_markerName);
}

void UploadQueue::setMarkerName(const QString& name)
{
    setLocked(m_markerName, name);
}

void UploadQueue::createWorker()
{
    releaseWorker();
    // Set before the refresh signal, so a receiver that adds an order does not start a second
    // worker.
    m_working = true;
    m_startTick.start();
    Q_EMIT refreshRequested();

    // If worker 1's finished signal is still queued when worker 2 is created, its captured 1 no
    // longer equals 2 and the report is ignored.
    const quint64 generation = ++m_generation;
    m_thread = std::make_unique<QThread>();
    m_worker = std::make_unique<UploadWorker>(*this, m_working);
    // Moving the worker before the thread starts makes execute run on the new thread.
    m_worker->moveToThread(m_thread.get());
    UploadWorker* worker = m_worker.get();
    connect(m_thread.get(), &QThread::started, worker, &UploadWorker::execute);
    connect(worker, &UploadWorker::refresh, this, &UploadQueue::refreshRequested, Qt::QueuedConnection);
    connect(worker, &UploadWorker::uploaded, this, &UploadQueue::orderUploaded, Qt::QueuedConnection);
    connect(worker, &UploadWorker::progress, this, &UploadQueue::bytesSent, Qt::DirectConnection);
    // A late report of an earlier worker must not release a newer one.
    connect(worker, &UploadWorker::finished, this, [this, generation] {
        if (generation == m_generation)
            onWorkerFinished();
    }, Qt::QueuedConnection);
    m_thread->start();
}

// Waits for the thread of the last worker to end and frees both.
void UploadQueue::releaseWorker()
{
    if (!m_thread)
        return;
    // The thread can end only after execute has returned, so wait() blocks the caller until then.
    // The worker is destroyed afterwards, when no code can still be running in it.
    m_thread->quit();
    m_thread->wait();
    m_worker.reset();
    m_thread.reset();
}

void UploadQueue::onWorkerFinished()
{
    // Freed before the signal, so a receiver may start a new worker at once.
    releaseWorker();
    Q_EMIT workerFinished();
}
