#include "transfer/UploadWorker.h"

#include "transfer/FtpClient.h"
#include "transfer/FtpLogon.h"
#include "transfer/UploadQueue.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

using UploadState = QueuedUpload::UploadState;

namespace {
// Progress refreshes of the upload window are sent at most this often.
constexpr qint64 RefreshIntervalMs = 100;

const QString NoConnection = QStringLiteral("Nincs kapcsolat");
const QString BadFtpFolder = QStringLiteral("Hibás FTP könyvtár");
const QString BadOrderFolder = QStringLiteral("Hibás megrendelés könyvtár");
const QString ConnectionError = QStringLiteral("Kapcsolathiba");
const QString MissingOrderFile = QStringLiteral("Hiányzó megrendelés állomány!");
}

UploadWorker::UploadWorker(UploadQueue& queue, std::atomic<bool>& working)
    : m_queue(queue)
    , m_working(working)
{
}

UploadWorker::~UploadWorker()
{
    if (m_client && m_client->isConnected())
        m_client->quit();
}

void UploadWorker::Execute()
{
    m_client = std::make_unique<FtpClient>();
    m_client->onProgress = [this](qint64 bytes, bool& abort) { OnProgress(bytes, abort); };
    while (!Terminated()) {
        m_entry = m_queue.FirstWaiting();
        if (!m_entry)
            break;
        ProcessOrder(*m_entry);
    }
    Finish();
}

void UploadWorker::ProcessOrder(QueuedUpload& entry)
{
    m_cause.clear();
    Attempt(entry);
    // Every attempt ends its session, so the next order never starts inside
    // this order's folder.
    if (m_client->isConnected())
        m_client->quit();
    if (!m_cause.isEmpty())
        AfterCause(entry);
    Q_EMIT refresh();
    if (!m_cause.isEmpty() && entry.State == UploadState::Waiting)
        Pause(m_queue.RetryDelayMs());
}

void UploadWorker::Attempt(QueuedUpload& entry)
{
    if (!OpenOrderFolder(entry))
        return;
    m_lastRefresh.invalidate();
    entry.State = UploadState::Uploading;
    entry.DoneBytes = 0;
    entry.CurrentBytes = 0;
    if (!SendFiles(entry)) {
        // A transfer aborted by Terminate waits for the next restart.
        if (m_cause.isEmpty())
            entry.State = Terminated() ? UploadState::Waiting : UploadState::CheckFailed;
        return;
    }
    CompleteOrder(entry);
    if (entry.State == UploadState::Uploaded)
        Q_EMIT uploaded(entry.Folder);
}

// A missing local file keeps Failed; anything else waits for another try,
// unless the connection failures exceed the retry limit.
void UploadWorker::AfterCause(QueuedUpload& entry)
{
    if (entry.State == UploadState::Failed)
        return;
    entry.State = UploadState::Waiting;
    if (entry.Failures > m_queue.RetryLimit())
        entry.State = UploadState::Failed;
}

bool UploadWorker::OpenOrderFolder(QueuedUpload& entry)
{
    if (m_client->isConnected())
        return true;
    // The order id names a remote folder: it must not lead anywhere else.
    if (!entry.HasPlainOrderId()) {
        entry.State = UploadState::Failed;
        m_cause = BadOrderFolder;
        return false;
    }
    m_client->setEndpoint(FtpLogon::endpoint(m_queue.SettingsSchema()));
    m_client->setReplyTimeout(m_queue.ReplyTimeoutSeconds());
    if (!m_client->connectAndLogon()) {
        ++entry.Failures;
        m_cause = NoConnection;
        return false;
    }
    const QString folder = m_queue.RemotePath() + QLatin1Char('/') + entry.OrderId;
    // A refusal means the folder exists from an earlier attempt.
    if (!m_client->makeDirectory(folder) && !m_client->isConnected()) {
        m_cause = BadFtpFolder;
        return false;
    }
    if (!m_client->changeDirectory(folder)) {
        m_client->quit();
        m_cause = BadOrderFolder;
        return false;
    }
    return true;
}

bool UploadWorker::SendFiles(QueuedUpload& entry)
{
    for (const QString& line : entry.Files) {
        if (!SendFile(entry, line))
            return false;
    }
    return true;
}

// Sends one file from where the server's copy ends and checks the server's
// size against the recorded one.
bool UploadWorker::SendFile(QueuedUpload& entry, const QString& line)
{
    const QString name = QueuedUpload::LineName(line);
    const QString local = QDir(entry.Folder).filePath(name);
    if (!QFileInfo(local).isFile()) {
        entry.State = UploadState::Failed;
        m_cause = MissingOrderFile + QLatin1Char('\r') + local;
        return false;
    }
    if (Terminated())
        return false;
    const qint64 resumeAt = m_client->size(name);
    if (LostConnection())
        return false;
    m_client->binary();
    entry.CurrentBytes = resumeAt;
    m_client->store(local, name, resumeAt);
    if (Terminated() || LostConnection())
        return false;
    const qint64 remoteSize = m_client->size(name);
    if (LostConnection() || remoteSize != QueuedUpload::LineSize(line))
        return false;
    entry.DoneBytes += remoteSize;
    entry.CurrentBytes = 0;
    return true;
}

bool UploadWorker::LostConnection()
{
    if (m_client->isConnected())
        return false;
    m_cause = ConnectionError;
    return true;
}

// The completion folder tells the lab the order is whole; it is created
// only after every file was verified, and entering it proves it exists.
void UploadWorker::CompleteOrder(QueuedUpload& entry)
{
    const QString marker = m_queue.MarkerName();
    m_client->makeDirectory(marker);
    const bool entered = m_client->isConnected() && m_client->changeDirectory(marker);
    if (m_client->isConnected()) {
        entry.State = entered ? UploadState::Uploaded : UploadState::CheckFailed;
        return;
    }
    m_client->quit();
    if (!OpenOrderFolder(entry)) {
        m_cause = ConnectionError;
        return;
    }
    entry.State = m_client->changeDirectory(marker) ? UploadState::Uploaded : UploadState::CheckFailed;
}

void UploadWorker::OnProgress(qint64 bytes, bool& abort)
{
    // The client counts the position in the local file, resumed part included.
    if (m_entry)
        m_entry->CurrentBytes = bytes;
    Q_EMIT progress(bytes);
    if (!m_lastRefresh.isValid() || m_lastRefresh.elapsed() >= RefreshIntervalMs) {
        m_lastRefresh.start();
        Q_EMIT refresh();
    }
    if (Terminated())
        abort = true;
}

void UploadWorker::Pause(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!Terminated() && !deadline.hasExpired())
        QThread::msleep(std::min<qint64>(20, std::max<qint64>(1, deadline.remainingTime())));
}

// An order interrupted by Terminate waits for the next restart; one that
// ended Failed or CheckFailed keeps that state.
void UploadWorker::Finish()
{
    if (m_client->isConnected())
        m_client->quit();
    m_client.reset();
    if (m_entry && m_entry->State == UploadState::Uploading)
        m_entry->State = UploadState::Waiting;
    m_entry.reset();
    m_working = false;
    Q_EMIT refresh();
    Q_EMIT finished();
}
