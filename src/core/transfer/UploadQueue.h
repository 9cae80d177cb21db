#pragma once

#include "transfer/QueuedUpload.h"
#include "transfer/UploadSettings.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QThread;
class UploadWorker;

// The upload queue: the orders to send, in insertion order, and the one
// worker that sends them (a UploadWorker on a thread of its own).
//
// Lives on the interface thread; every call below is made from there.
// The entry list is locked on every access, so the worker may read it at
// the same time. The worker reaches the windows only through this object's
// signals, which are always emitted on the interface thread (queued), except
// bytesSent.
class UploadQueue : public QObject {
    Q_OBJECT
public:
    using Entry = std::shared_ptr<QueuedUpload>;

    static constexpr int DefaultRetryDelayMs = 3000;
    static constexpr int DefaultReplyTimeoutSeconds = 15;
    static constexpr int DefaultNetworkRetryMaxMs = 60 * 1000;
    static constexpr qint64 DefaultNetworkWaitLimitMs = 24 * 3600 * 1000LL;

    explicit UploadQueue(QObject* parent = nullptr);
    // Stops a running worker and waits for its end.
    ~UploadQueue() override;

    // Appends a Waiting entry (the list is copied), starts a worker when none
    // works, then asks for the upload window to be shown and refreshed.
    void addOrder(const QString& orderId, const QString& folder, const QStringList& files);
    // While working: only asks for the upload window to come to the front.
    // Otherwise removes the uploaded entries, returns the others to Waiting
    // with no failures and starts a worker.
    void restartQueue();
    // Asks the worker to end; it aborts a running transfer and ends soon.
    // Also safe from the worker's own thread (a direct bytesSent receiver).
    void stopWorker();
    void clearQueue();
    // Drops the Uploaded entries.
    void removeUploaded();
    // Exact, case-sensitive comparison of the folder.
    bool isOrderQueued(const QString& folder) const;
    bool hasUnfinished() const;
    int waitingCount() const;
    // True from the start of a worker until it has ended.
    bool working() const { return m_working.load(); }

    QList<Entry> entries() const;
    // The first Waiting entry, or none.
    Entry firstWaiting() const;

    // 100 when Uploaded, else the sent share of the file sizes rounded and
    // capped at 99.
    static int orderPercent(const QueuedUpload& entry);
    // Rounded mean of orderPercent; 0 for an empty queue.
    int averagePercent() const;
    static int averagePercent(const QList<Entry>& entries);
    // Estimated seconds until every entry is sent, from the time since the
    // worker started and the average percent.
    int secondsToEnd() const;
    static int secondsToEnd(qint64 elapsedMs, int averagePercent);

    UploadSettings settings() const;
    void setSettings(const UploadSettings& settings);
    // Connection failures tolerated per order before it is Failed.
    qint32 retryLimit() const { return m_retryLimit.load(); }
    void setRetryLimit(qint32 limit) { m_retryLimit = limit; }
    // Remote base folder of the order folders; empty: the account's root.
    QString remotePath() const;
    void setRemotePath(const QString& path);
    // Name of the completion folder created inside an uploaded order folder.
    QString markerName() const;
    void setMarkerName(const QString& name);
    // Pause before an order is tried again after a failed attempt.
    int retryDelayMs() const { return m_retryDelayMs.load(); }
    void setRetryDelayMs(int ms) { m_retryDelayMs = ms; }
    int replyTimeoutSeconds() const { return m_replyTimeoutSeconds.load(); }
    void setReplyTimeoutSeconds(int seconds) { m_replyTimeoutSeconds = seconds; }
    // While an order waits for the network (its server was reached once and
    // can no longer be), the pause between tries doubles from retryDelayMs
    // up to this, and failed tries do not count against retryLimit until the
    // network has been away for networkWaitLimitMs.
    int networkRetryMaxMs() const { return m_networkRetryMaxMs.load(); }
    void setNetworkRetryMaxMs(int ms) { m_networkRetryMaxMs = ms; }
    qint64 networkWaitLimitMs() const { return m_networkWaitLimitMs.load(); }
    void setNetworkWaitLimitMs(qint64 ms) { m_networkWaitLimitMs = ms; }
    // Some entry waits for the network.
    bool waitingForNetwork() const;

Q_SIGNALS:
    // The upload window is to be shown (and brought to the front).
    void showRequested(bool bringToFront);
    void refreshRequested();
    // The order of `folder` has been sent completely: record it as uploaded.
    void orderUploaded(const QString& folder);
    // The worker has ended; working() is false.
    void workerFinished();
    // Emitted on the WORKER thread for every progress report of a transfer:
    // the entry's currentBytes. Connect directly only to thread-safe code.
    void bytesSent(qint64 bytes);

private:
    void createWorker();
    void releaseWorker();
    void onWorkerFinished();

    // A copy of a field the worker also reads, taken under the list's lock.
    template <typename T> T locked(const T& field) const
    {
        QMutexLocker locker(&m_lock);
        return field;
    }
    template <typename T> void setLocked(T& field, const T& value)
    {
        QMutexLocker locker(&m_lock);
        field = value;
    }

    mutable QMutex m_lock;
    QList<Entry> m_entries;
    UploadSettings m_settings;
    QString m_remotePath;
    QString m_markerName = QStringLiteral("KESZ");
    std::atomic<qint32> m_retryLimit { 3 };
    std::atomic<int> m_retryDelayMs { DefaultRetryDelayMs };
    std::atomic<int> m_replyTimeoutSeconds { DefaultReplyTimeoutSeconds };
    std::atomic<int> m_networkRetryMaxMs { DefaultNetworkRetryMaxMs };
    std::atomic<qint64> m_networkWaitLimitMs { DefaultNetworkWaitLimitMs };

    std::atomic<bool> m_working { false };
    QElapsedTimer m_startTick;
    quint64 m_generation = 0;
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<UploadWorker> m_worker;
};
