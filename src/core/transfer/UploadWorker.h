#pragma once

#include "transfer/QueuedUpload.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class FtpClient;
class UploadQueue;

// The upload worker: sends the waiting orders of its queue one at a time,
// each into the remote folder named by its order id, verifies every file by
// its size on the server, resumes partly sent files, retries failed
// attempts and finally creates the completion folder.
//
// Execute runs on the worker's own thread and owns the FTP client there.
// Terminate may be called from any thread. The signals are emitted on the
// worker thread; the queue forwards them to the interface thread.
class UploadWorker : public QObject {
    Q_OBJECT
public:
    // `working` is the queue's flag, cleared when Execute ends.
    UploadWorker(UploadQueue& queue, std::atomic<bool>& working);
    ~UploadWorker() override;

    void terminate() { m_terminated = true; }
    bool terminated() const { return m_terminated.load(); }

public Q_SLOTS:
    void execute();

Q_SIGNALS:
    void refresh();
    void uploaded(const QString& folder);
    void progress(qint64 bytes);
    void finished();

private:
    void processOrder(QueuedUpload& entry);
    void attempt(QueuedUpload& entry);
    void afterCause(QueuedUpload& entry);
    bool openOrderFolder(QueuedUpload& entry);
    bool sendFiles(QueuedUpload& entry);
    bool sendFile(QueuedUpload& entry, const QString& line);
    void completeOrder(QueuedUpload& entry);
    // Ends the attempt with `cause` when the connection is gone.
    bool lostConnection();
    void onProgress(qint64 bytes, bool& abort);
    // After a failed logon: true when the order waits for the network to
    // come back (the try does not count as a connection failure).
    bool waitsForNetwork(QueuedUpload& entry);
    void reachedServer(QueuedUpload& entry);
    // The pause before the entry is tried again.
    int retryDelayMs(const QueuedUpload& entry);
    // Sleeps `ms` unless told to terminate meanwhile.
    void pause(int ms);
    void finish();

    UploadQueue& m_queue;
    std::atomic<bool>& m_working;
    std::atomic<bool> m_terminated { false };
    std::unique_ptr<FtpClient> m_client;
    std::shared_ptr<QueuedUpload> m_entry;
    // Why the current attempt ended; empty while it goes on. Internal only.
    QString m_cause;
    QElapsedTimer m_lastRefresh;
    // Since when the order's server cannot be reached; invalid while it can.
    QElapsedTimer m_networkAway;
    // The next pause while waiting for the network.
    int m_networkDelayMs = 0;
};
