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
    StopWorker();
    ReleaseWorker();
}

void UploadQueue::AddOrder(const QString& orderId, const QString& folder, const QStringList& files)
{
    {
        QMutexLocker locker(&m_lock);
        m_entries.append(std::make_shared<QueuedUpload>(orderId, folder, files));
    }
    if (!Working())
        CreateWorker();
    Q_EMIT showRequested(false);
    Q_EMIT refreshRequested();
}

void UploadQueue::RestartQueue()
{
    if (Working()) {
        Q_EMIT showRequested(true);
        return;
    }
    RemoveUploaded();
    for (const Entry& entry : Entries()) {
        entry->State = UploadState::Waiting;
        entry->Failures = 0;
    }
    CreateWorker();
}

void UploadQueue::StopWorker()
{
    if (m_worker)
        m_worker->Terminate();
}

void UploadQueue::ClearQueue()
{
    QMutexLocker locker(&m_lock);
    m_entries.clear();
}

void UploadQueue::RemoveUploaded()
{
    QMutexLocker locker(&m_lock);
    m_entries.removeIf([](const Entry& entry) { return entry->State == UploadState::Uploaded; });
}

bool UploadQueue::IsOrderQueued(const QString& folder) const
{
    QMutexLocker locker(&m_lock);
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [&folder](const Entry& entry) { return entry->Folder == folder; });
}

bool UploadQueue::HasUnfinished() const
{
    QMutexLocker locker(&m_lock);
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const Entry& entry) { return entry->State != UploadState::Uploaded; });
}

int UploadQueue::WaitingCount() const
{
    QMutexLocker locker(&m_lock);
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry& entry) { return entry->State == UploadState::Waiting; }));
}

QList<UploadQueue::Entry> UploadQueue::Entries() const
{
    QMutexLocker locker(&m_lock);
    return m_entries;
}

UploadQueue::Entry UploadQueue::FirstWaiting() const
{
    QMutexLocker locker(&m_lock);
    for (const Entry& entry : m_entries) {
        if (entry->State == UploadState::Waiting)
            return entry;
    }
    return {};
}

int UploadQueue::OrderPercent(const QueuedUpload& entry)
{
    if (entry.State == UploadState::Uploaded)
        return 100;
    const qint64 total = entry.TotalBytes();
    if (total <= 0)
        return 0;
    const double sent = double(entry.DoneBytes.load() + entry.CurrentBytes.load());
    return int(std::clamp<std::int64_t>(RoundHalfEven(sent / double(total) * 100.0), 0, 99));
}

int UploadQueue::AveragePercent() const
{
    return AveragePercent(Entries());
}

int UploadQueue::AveragePercent(const QList<Entry>& entries)
{
    if (entries.isEmpty())
        return 0;
    qint64 sum = 0;
    for (const Entry& entry : entries)
        sum += OrderPercent(*entry);
    return int(RoundHalfEven(double(sum) / double(entries.size())));
}

int UploadQueue::SecondsToEnd() const
{
    const qint64 elapsed = m_startTick.isValid() ? m_startTick.elapsed() : 0;
    return SecondsToEnd(elapsed, AveragePercent());
}

int UploadQueue::SecondsToEnd(qint64 elapsedMs, int averagePercent)
{
    if (averagePercent == 100)
        return 0;
    const qint64 seconds = elapsedMs <= 1000 ? 1 : elapsedMs / 1000;
    const int percent = averagePercent <= 0 ? 1 : averagePercent;
    return int(RoundHalfEven(double(seconds) / double(percent) * double(100 - percent)));
}

UploadSettings UploadQueue::SettingsSchema() const
{
    return Locked(m_settings);
}

void UploadQueue::setSettings(const UploadSettings& settings)
{
    SetLocked(m_settings, settings);
}

QString UploadQueue::RemotePath() const
{
    return Locked(m_remotePath);
}

void UploadQueue::setRemotePath(const QString& path)
{
    SetLocked(m_remotePath, path);
}

QString UploadQueue::MarkerName() const
{
    return Locked(m_markerName);
}

void UploadQueue::setMarkerName(const QString& name)
{
    SetLocked(m_markerName, name);
}

void UploadQueue::CreateWorker()
{
    ReleaseWorker();
    m_working = true;
    m_startTick.start();
    Q_EMIT refreshRequested();

    const quint64 generation = ++m_generation;
    m_thread = std::make_unique<QThread>();
    m_worker = std::make_unique<UploadWorker>(*this, m_working);
    m_worker->moveToThread(m_thread.get());
    UploadWorker* worker = m_worker.get();
    connect(m_thread.get(), &QThread::started, worker, &UploadWorker::Execute);
    connect(worker, &UploadWorker::refresh, this, &UploadQueue::refreshRequested, Qt::QueuedConnection);
    connect(worker, &UploadWorker::uploaded, this, &UploadQueue::orderUploaded, Qt::QueuedConnection);
    connect(worker, &UploadWorker::progress, this, &UploadQueue::bytesSent, Qt::DirectConnection);
    // A late report of an earlier worker must not release a newer one.
    connect(worker, &UploadWorker::finished, this, [this, generation] {
        if (generation == m_generation)
            OnWorkerFinished();
    }, Qt::QueuedConnection);
    m_thread->start();
}

// Waits for the thread of the last worker to end and frees both.
void UploadQueue::ReleaseWorker()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    m_worker.reset();
    m_thread.reset();
}

void UploadQueue::OnWorkerFinished()
{
    ReleaseWorker();
    Q_EMIT workerFinished();
}
