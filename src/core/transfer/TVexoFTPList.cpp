/*
 * Keeps the queue of orders to upload and runs one worker at a time on a thread of its own. Adding
 * an order or restarting the queue creates a worker when none is working; its signals are passed
 * on as this object's own, and its end leads to the release of both worker and thread. The entries
 * are shared pointers in a list guarded by m_lock, so a copied list still shows live progress. The
 * percentages and the remaining time are computed from such copies.
 */
#include "transfer/TVexoFTPList.h"

#include "io/Rounding.h"
#include "transfer/TVexoFTP.h"

#include <QMutexLocker>
#include <QThread>
#include <algorithm>

using UploadState = TVexoFTPObj::UploadState;

TVexoFTPList::TVexoFTPList(QObject* parent)
    : QObject(parent)
{
}

TVexoFTPList::~TVexoFTPList()
{
    // Has to come before ReleaseWorker, which blocks until the worker's Execute has returned.
    StopWorker();
    ReleaseWorker();
}

void TVexoFTPList::AddOrder(const QString& orderId, const QString& folder, const QStringList& files)
{
    {
        // The lock covers the append alone and is free again before a worker starts or a signal
        // goes out, as their receivers may ask the queue and take it themselves.
        QMutexLocker locker(&m_lock);
        m_entries.append(std::make_shared<TVexoFTPObj>(orderId, folder, files));
    }
    if (!Working())
        CreateWorker();
    Q_EMIT showRequested(false);
    Q_EMIT refreshRequested();
}

void TVexoFTPList::RestartQueue()
{
    if (Working()) {
        Q_EMIT showRequested(true);
        return;
    }
    // Must precede the loop, which would set uploaded orders back to Waiting and have them sent
    // again.
    RemoveUploaded();
    // Entries() copies the pointers, not the orders, so these writes reach the queue itself.
    for (const Entry& entry : Entries()) {
        entry->State = UploadState::Waiting;
        entry->Failures = 0;
    }
    CreateWorker();
}

void TVexoFTPList::StopWorker()
{
    if (m_worker)
        m_worker->Terminate();
}

void TVexoFTPList::ClearQueue()
{
    QMutexLocker locker(&m_lock);
    m_entries.clear();
}

void TVexoFTPList::RemoveUploaded()
{
    QMutexLocker locker(&m_lock);
    m_entries.removeIf([](const Entry& entry) { return entry->State == UploadState::Uploaded; });
}

bool TVexoFTPList::IsOrderQueued(const QString& folder) const
{
    QMutexLocker locker(&m_lock);
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [&folder](const Entry& entry) { return entry->Folder == folder; });
}

bool TVexoFTPList::HasUnfinished() const
{
    QMutexLocker locker(&m_lock);
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const Entry& entry) { return entry->State != UploadState::Uploaded; });
}

int TVexoFTPList::WaitingCount() const
{
    QMutexLocker locker(&m_lock);
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry& entry) { return entry->State == UploadState::Waiting; }));
}

QList<TVexoFTPList::Entry> TVexoFTPList::Entries() const
{
    QMutexLocker locker(&m_lock);
    return m_entries;
}

TVexoFTPList::Entry TVexoFTPList::FirstWaiting() const
{
    QMutexLocker locker(&m_lock);
    for (const Entry& entry : m_entries) {
        if (entry->State == UploadState::Waiting)
            return entry;
    }
    // A null entry means that nothing waits; callers have to test for it.
    return {};
}

int TVexoFTPList::OrderPercent(const TVexoFTPObj& entry)
{
    if (entry.State == UploadState::Uploaded)
        return 100;
    const qint64 total = entry.TotalBytes();
    if (total <= 0)
        return 0;
    const double sent = double(entry.DoneBytes.load() + entry.CurrentBytes.load());
    // The cap at 99 keeps 100 for the Uploaded state: 999 of 1000 bytes would otherwise round to
    // 100.
    return int(std::clamp<std::int64_t>(RoundHalfEven(sent / double(total) * 100.0), 0, 99));
}

int TVexoFTPList::AveragePercent() const
{
    return AveragePercent(Entries());
}

int TVexoFTPList::AveragePercent(const QList<Entry>& entries)
{
    if (entries.isEmpty())
        return 0;
    qint64 sum = 0;
    for (const Entry& entry : entries)
        sum += OrderPercent(*entry);
    // Each order weighs the same whatever its size: 100, 50 and 0 percent average 50.
    return int(RoundHalfEven(double(sum) / double(entries.size())));
}

int TVexoFTPList::SecondsToEnd() const
{
    const qint64 elapsed = m_startTick.isValid() ? m_startTick.elapsed() : 0;
    return SecondsToEnd(elapsed, AveragePercent());
}

int TVexoFTPList::SecondsToEnd(qint64 elapsedMs, int averagePercent)
{
    if (averagePercent == 100)
        return 0;
    const qint64 seconds = elapsedMs <= 1000 ? 1 : elapsedMs / 1000;
    const int percent = averagePercent <= 0 ? 1 : averagePercent;
    // Extrapolates the pace so far: 30 seconds for 25 percent leave 30 / 25 * 75 = 90. Raising
    // both inputs to at least 1 avoids a division by zero and an estimate of 0 at the start.
    return int(RoundHalfEven(double(seconds) / double(percent) * double(100 - percent)));
}

TVexoFTPSettings TVexoFTPList::Settings() const
{
    return Locked(m_settings);
}

void TVexoFTPList::setSettings(const TVexoFTPSettings& settings)
{
    SetLocked(m_settings, settings);
}

QString TVexoFTPList::RemotePath() const
{
    return Locked(m_remotePath);
}

void TVexoFTPList::setRemotePath(const QString& path)
{
    SetLocked(m_remotePath, path);
}

QString TVexoFTPList::MarkerName() const
{
    return Locked(m_markerName);
}

void TVexoFTPList::setMarkerName(const QString& name)
{
    SetLocked(m_markerName, name);
}

void TVexoFTPList::CreateWorker()
{
    ReleaseWorker();
    m_working = true;
    // Restarts the clock of SecondsToEnd, which therefore measures the current worker's run only.
    m_startTick.start();
    Q_EMIT refreshRequested();

    const quint64 generation = ++m_generation;
    m_thread = std::make_unique<QThread>();
    m_worker = std::make_unique<TVexoFTP>(*this, m_working);
    // Makes Execute run on the new thread when started fires.
    m_worker->moveToThread(m_thread.get());
    TVexoFTP* worker = m_worker.get();
    connect(m_thread.get(), &QThread::started, worker, &TVexoFTP::Execute);
    connect(worker, &TVexoFTP::refresh, this, &TVexoFTPList::refreshRequested, Qt::QueuedConnection);
    connect(worker, &TVexoFTP::uploaded, this, &TVexoFTPList::orderUploaded, Qt::QueuedConnection);
    // Direct, unlike the other connections: bytesSent is emitted in the thread the worker reports
    // from.
    connect(worker, &TVexoFTP::progress, this, &TVexoFTPList::bytesSent, Qt::DirectConnection);
    // A late report of an earlier worker must not release a newer one.
    connect(worker, &TVexoFTP::finished, this, [this, generation] {
        if (generation == m_generation)
            OnWorkerFinished();
    }, Qt::QueuedConnection);
    m_thread->start();
}

// Waits for the thread of the last worker to end and frees both.
void TVexoFTPList::ReleaseWorker()
{
    if (!m_thread)
        return;
    // The thread's event loop outlives Execute, so without quit() the wait would not end. The
    // worker is deleted only once its thread has stopped.
    m_thread->quit();
    m_thread->wait();
    m_worker.reset();
    m_thread.reset();
}

void TVexoFTPList::OnWorkerFinished()
{
    ReleaseWorker();
    Q_EMIT workerFinished();
}
