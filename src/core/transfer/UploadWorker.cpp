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

void UploadWorker::execute()
{
    m_client = std::make_unique<FtpClient>();
    m_client->onProgress = [this](qint64 bytes, bool& abort) { onProgress(bytes, abort); };
    while (!terminated()) {
        m_entry = m_queue.firstWaiting();
        if (!m_entry)
            break;
        processOrder(*m_entry);
    }
    finish();
}

void UploadWorker::processOrder(QueuedUpload& entry)
{
    m_cause.clear();
    attempt(entry);
    // Every attempt ends its session, so the next order never starts inside
    // this order's folder.
    if (m_client->isConnected())
        m_client->quit();
    if (!m_cause.isEmpty())
        afterCause(entry);
    Q_EMIT refresh();
    if (!m_cause.isEmpty() && entry.state == UploadState::Waiting)
        pause(retryDelayMs(entry));
}

void UploadWorker::attempt(QueuedUpload& entry)
{
    if (!openOrderFolder(entry))
        return;
    m_lastRefresh.invalidate();
    entry.state = UploadState::Uploading;
    entry.doneBytes = 0;
    entry.currentBytes = 0;
    if (!sendFiles(entry)) {
        // A transfer aborted by Terminate waits for the next restart.
        if (m_cause.isEmpty())
            entry.state = terminated() ? UploadState::Waiting : UploadState::CheckFailed;
        return;
    }
    completeOrder(entry);
    if (entry.state == UploadState::Uploaded)
        Q_EMIT uploaded(entry.folder);
}

// A missing local file keeps Failed; anything else waits for another try,
// unless the connection failures exceed the retry limit.
void UploadWorker::afterCause(QueuedUpload& entry)
{
    if (entry.state == UploadState::Failed)
        return;
    entry.state = UploadState::Waiting;
    if (entry.failures > m_queue.retryLimit())
        entry.state = UploadState::Failed;
}

bool UploadWorker::openOrderFolder(QueuedUpload& entry)
{
    if (m_client->isConnected())
        return true;
    // The order id names a remote folder: it must not lead anywhere else.
    if (!entry.hasPlainOrderId()) {
        entry.state = UploadState::Failed;
        m_cause = BadOrderFolder;
        return false;
    }
    m_client->setEndpoint(FtpLogon::endpoint(m_queue.settings()));
    m_client->setReplyTimeout(m_queue.replyTimeoutSeconds());
    if (!m_client->connectAndLogon()) {
        if (!waitsForNetwork(entry))
            ++entry.failures;
        m_cause = NoConnection;
        return false;
    }
    reachedServer(entry);
    const QString folder = m_queue.remotePath() + QLatin1Char('/') + entry.orderId;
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

// A server that answered this order once and now cannot be reached at all
// (no route, refused, no reply, connection broken) means the network went
// away: a sleeping laptop, a lost Wi-Fi. The order waits for it instead of
// failing, up to the queue's long limit; a refused logon or TLS still
// counts at once.
bool UploadWorker::waitsForNetwork(QueuedUpload& entry)
{
    using Failure = FtpClient::Failure;
    const Failure failure = m_client->lastFailure();
    const bool unreachable = failure == Failure::HostNotFound || failure == Failure::Refused
        || failure == Failure::TimedOut || failure == Failure::Broken;
    if (!entry.reachedServer || !unreachable) {
        entry.waitingForNetwork = false;
        return false;
    }
    if (!m_networkAway.isValid())
        m_networkAway.start();
    entry.waitingForNetwork = !m_networkAway.hasExpired(m_queue.networkWaitLimitMs());
    return entry.waitingForNetwork;
}

void UploadWorker::reachedServer(QueuedUpload& entry)
{
    entry.reachedServer = true;
    entry.waitingForNetwork = false;
    m_networkAway.invalidate();
    m_networkDelayMs = 0;
}

// Waiting for the network, the pauses grow so that a long outage costs
// few tries; the first is the ordinary retry delay.
int UploadWorker::retryDelayMs(const QueuedUpload& entry)
{
    const int ordinary = m_queue.retryDelayMs();
    if (!entry.waitingForNetwork)
        return ordinary;
    const int delay = std::max(ordinary, m_networkDelayMs);
    m_networkDelayMs = std::min(std::max(ordinary, m_queue.networkRetryMaxMs()), delay * 2);
    return delay;
}

bool UploadWorker::sendFiles(QueuedUpload& entry)
{
    for (const QString& line : entry.files) {
        if (!sendFile(entry, line))
            return false;
    }
    return true;
}

// Sends one file from where the server's copy ends and checks the server's
// size against the recorded one.
bool UploadWorker::sendFile(QueuedUpload& entry, const QString& line)
{
    const QString name = QueuedUpload::lineName(line);
    const QString local = QDir(entry.folder).filePath(name);
    if (!QFileInfo(local).isFile()) {
        entry.state = UploadState::Failed;
        m_cause = MissingOrderFile + QLatin1Char('\r') + local;
        return false;
    }
    if (terminated())
        return false;
    const qint64 resumeAt = m_client->size(name);
    if (lostConnection())
        return false;
    m_client->binary();
    entry.currentBytes = resumeAt;
    const bool stored = m_client->store(local, name, resumeAt);
    if (terminated() || lostConnection()) {
        // What a broken store handed over is not known to be on the
        // server: show what it held before, until SIZE tells more.
        if (!stored)
            entry.currentBytes = resumeAt;
        return false;
    }
    const qint64 remoteSize = m_client->size(name);
    if (lostConnection() || remoteSize != QueuedUpload::lineSize(line))
        return false;
    entry.doneBytes += remoteSize;
    entry.currentBytes = 0;
    return true;
}

bool UploadWorker::lostConnection()
{
    if (m_client->isConnected())
        return false;
    m_cause = ConnectionError;
    return true;
}

// The completion folder tells the lab the order is whole; it is created
// only after every file was verified, and entering it proves it exists.
void UploadWorker::completeOrder(QueuedUpload& entry)
{
    const QString marker = m_queue.markerName();
    m_client->makeDirectory(marker);
    const bool entered = m_client->isConnected() && m_client->changeDirectory(marker);
    if (m_client->isConnected()) {
        entry.state = entered ? UploadState::Uploaded : UploadState::CheckFailed;
        return;
    }
    m_client->quit();
    if (!openOrderFolder(entry)) {
        m_cause = ConnectionError;
        return;
    }
    entry.state = m_client->changeDirectory(marker) ? UploadState::Uploaded : UploadState::CheckFailed;
}

void UploadWorker::onProgress(qint64 bytes, bool& abort)
{
    // The client counts the position in the local file, resumed part included.
    if (m_entry)
        m_entry->currentBytes = bytes;
    Q_EMIT progress(bytes);
    if (!m_lastRefresh.isValid() || m_lastRefresh.elapsed() >= RefreshIntervalMs) {
        m_lastRefresh.start();
        Q_EMIT refresh();
    }
    if (terminated())
        abort = true;
}

void UploadWorker::pause(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!terminated() && !deadline.hasExpired())
        QThread::msleep(std::min<qint64>(20, std::max<qint64>(1, deadline.remainingTime())));
}

// An order interrupted by Terminate waits for the next restart; one that
// ended Failed or CheckFailed keeps that state.
void UploadWorker::finish()
{
    if (m_client->isConnected())
        m_client->quit();
    m_client.reset();
    if (m_entry && m_entry->state == UploadState::Uploading)
        m_entry->state = UploadState::Waiting;
    if (m_entry)
        m_entry->waitingForNetwork = false;
    m_entry.reset();
    m_working = false;
    Q_EMIT refresh();
    Q_EMIT finished();
}
