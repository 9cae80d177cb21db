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

    void Terminate() { m_terminated = true; }
    bool Terminated() const { return m_terminated.load(); }

public Q_SLOTS:
    void Execute();

Q_SIGNALS:
    void refresh();
    void uploaded(const QString& folder);
    void progress(qint64 bytes);
    void finished();

private:
    void ProcessOrder(QueuedUpload& entry);
    void Attempt(QueuedUpload& entry);
    void AfterCause(QueuedUpload& entry);
    bool OpenOrderFolder(QueuedUpload& entry);
    bool SendFiles(QueuedUpload& entry);
    bool SendFile(QueuedUpload& entry, const QString& line);
    void CompleteOrder(QueuedUpload& entry);
    // Ends the attempt with `cause` when the connection is gone.
    bool LostConnection();
    void OnProgress(qint64 bytes, bool& abort);
    // Sleeps `ms` unless told to terminate meanwhile.
    void Pause(int ms);
    void Finish();

    UploadQueue& m_queue;
    std::atomic<bool>& m_working;
    std::atomic<bool> m_terminated { false };
    std::unique_ptr<FtpClient> m_client;
    std::shared_ptr<QueuedUpload> m_entry;
    // Why the current attempt ended; empty while it goes on. Internal only.
    QString m_cause;
    QElapsedTimer m_lastRefresh;
};
