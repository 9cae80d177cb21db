#include "transfer/FtpClient.h"

#include "platform/DiskSpace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// How long one wait for socket activity may last; abort requests and
// timeouts are looked at between two waits.
constexpr int PollMs = 50;
// libcurl's transfer buffers. Larger ones measured slower on loopback: the
// data leaves the processor caches between the file read and the send.
constexpr long TransferBufferBytes = 64 * 1024;
constexpr int HighestPort = 65535;
// After a failed transfer: how long the server's close of the control
// connection may take to arrive.
constexpr int CloseNoticeMs = 100;

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// A DNS name or an IP literal: nothing that could carry a user, a path or a
// second address into the URL. IPv6 literals come back in brackets.
bool urlHost(const QString& host, QByteArray& result)
{
    if (host.contains(QLatin1Char(':'))) {
        for (const QChar c : host) {
            if (!(c.isDigit() || c == QLatin1Char(':') || c == QLatin1Char('.')
                    || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
                return false;
        }
        result = '[' + host.toLatin1() + ']';
        return true;
    }
    result = QUrl::toAce(host);
    if (result.isEmpty())
        return false;
    for (const char c : std::as_const(result)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '.' || c == '-' || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

// The server closed the connection or it failed: what is still queued for
// it will never be acknowledged. (Readable alone says nothing: a TLS server
// may send session tickets on a data connection.)
bool peerHungUp(int socket)
{
    pollfd watch { socket, POLLRDHUP, 0 };
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

FtpClient::Failure failureOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return FtpClient::Failure::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return FtpClient::Failure::Refused;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return FtpClient::Failure::TimedOut;
    case CURLE_LOGIN_DENIED:
        return FtpClient::Failure::LogonRefused;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return FtpClient::Failure::TlsRefused;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return FtpClient::Failure::RemoteFileMissing;
    case CURLE_QUOTE_ERROR:
        return FtpClient::Failure::CommandRefused;
    default:
        return FtpClient::Failure::Broken;
    }
}

}

struct FtpClient::Outcome {
    CURLcode code = CURLE_FAILED_INIT;
    long reply = 0;
    bool alive = false;
};

// C entry points for libcurl; they never let an exception through.
namespace {
// Why `bytes` could not be written to `path`: Qt names no reason for a full
// disk, so the volume is asked.
FtpClient::Failure writeFailure(const QString& path, qint64 bytes)
{
    const std::optional<qint64> room = DiskSpace::bytesAvailable(path);
    return room && *room < bytes ? FtpClient::Failure::DiskFull : FtpClient::Failure::Broken;
}
}

struct FtpClientCallbacks {
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

    static size_t readLocal(char* buffer, size_t size, size_t count, void* file)
    {
        const qint64 got = static_cast<QFile*>(file)->read(buffer, static_cast<qint64>(size * count));
        return got < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(got);
    }

    // Returning less than given makes libcurl end the transfer.
    static size_t writeLocal(char* data, size_t size, size_t count, void* target)
    {
        auto* retrieval = static_cast<FtpClient::Retrieval*>(target);
        const auto bytes = static_cast<qint64>(size * count);
        if (retrieval->limit >= 0 && retrieval->written + bytes > retrieval->limit) {
            retrieval->refusal = FtpClient::Failure::TooLarge;
            return 0;
        }
        if (retrieval->file->write(data, bytes) != bytes || !retrieval->file->flush()) {
            retrieval->refusal = writeFailure(retrieval->file->fileName(), bytes);
            return 0;
        }
        retrieval->written += bytes;
        return size * count;
    }

    static int progress(void* self, curl_off_t, curl_off_t downNow, curl_off_t, curl_off_t upNow)
    {
        auto* client = static_cast<FtpClient*>(self);
        if (!client->m_uploading)
            return client->progress(downNow) ? 0 : 1;
        client->m_handed = upNow;
        return client->progress(client->leftTheMachine(upNow)) ? 0 : 1;
    }

    // During a transfer the control connection is open already: every
    // socket libcurl connects or accepts now is the data connection.
    static int socketOpened(void* self, curl_socket_t socket, curlsocktype)
    {
        auto* client = static_cast<FtpClient*>(self);
        if (client->m_transferring)
            client->m_dataSocket = socket;
        return CURL_SOCKOPT_OK;
    }

    static int socketClosing(void* self, curl_socket_t socket)
    {
        auto* client = static_cast<FtpClient*>(self);
        if (socket == client->m_dataSocket) {
            client->awaitAcknowledgement();
            client->m_dataSocket = -1;
        }
        return ::close(socket);
    }
};

void FtpClient::EasyDeleter::operator()(CURL* easy) const { curl_easy_cleanup(easy); }
void FtpClient::MultiDeleter::operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
void FtpClient::ListDeleter::operator()(curl_slist* list) const { curl_slist_free_all(list); }

FtpClient::FtpClient()
{
    initCurl();
    m_easy.reset(curl_easy_init());
    m_multi.reset(curl_multi_init());
}

FtpClient::~FtpClient()
{
    quit();
    // The multi handle goes first: it may still hold the easy handle's
    // connection. Both go while the members their close callback uses
    // still live.
    m_multi.reset();
    m_easy.reset();
}

void FtpClient::setEndpoint(const FtpEndpoint& endpoint)
{
    m_endpoint = endpoint;
}

void FtpClient::setReplyTimeout(int seconds)
{
    m_replyTimeout = qMax(1, seconds);
}

bool FtpClient::connectAndLogon()
{
    quit();
    m_directory = QStringLiteral("/");
    if (!prepare(m_directory))
        return false;
    curl_easy_setopt(m_easy.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_easy.get(), CURLOPT_FRESH_CONNECT, 1L);
    const Outcome outcome = perform();
    if (!finish(outcome, QStringLiteral("logon"))) {
        dropSession();
        return false;
    }
    const char* entry = nullptr;
    curl_easy_getinfo(m_easy.get(), CURLINFO_FTP_ENTRY_PATH, &entry);
    if (entry != nullptr && entry[0] == '/')
        m_directory = QDir::cleanPath(QString::fromUtf8(entry));
    return m_connected;
}

bool FtpClient::makeDirectory(const QString& folder)
{
    QString path;
    return resolve(folder, path) && command(QStringLiteral("MKD ") + path);
}

bool FtpClient::changeDirectory(const QString& folder)
{
    QString path;
    if (!resolve(folder, path) || !command(QStringLiteral("CWD ") + path))
        return false;
    m_directory = path;
    return true;
}

bool FtpClient::binary()
{
    return command(QStringLiteral("TYPE I"));
}

qint64 FtpClient::size(const QString& remote)
{
    QString path;
    if (!requireSession(QStringLiteral("SIZE")) || !resolve(remote, path) || !prepare(path))
        return 0;
    curl_easy_setopt(m_easy.get(), CURLOPT_NOBODY, 1L);
    if (!finish(perform(), QStringLiteral("SIZE ") + remote))
        return 0;
    curl_off_t length = -1;
    curl_easy_getinfo(m_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0) {
        setError(QStringLiteral("SIZE ") + remote + QStringLiteral(": refused"), Failure::CommandRefused);
        return 0;
    }
    return length;
}

bool FtpClient::store(const QString& local, const QString& remote, qint64 resumeAt)
{
    QString path;
    if (!requireSession(QStringLiteral("STOR")) || !resolve(remote, path))
        return false;
    QFile file(local);
    // libcurl reads into its own buffer; a second one in QFile only copies.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        setError(QStringLiteral("cannot read ") + local + QStringLiteral(": ") + file.errorString());
        return false;
    }
    if (resumeAt < 0 || resumeAt > file.size() || !file.seek(resumeAt)) {
        setError(QStringLiteral("resume position %1 is outside %2").arg(resumeAt).arg(local));
        return false;
    }
    if (!prepare(path))
        return false;
    CURL* easy = m_easy.get();
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &FtpClientCallbacks::readLocal);
    curl_easy_setopt(easy, CURLOPT_READDATA, &file);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size() - resumeAt));
    // libcurl never sends REST before STOR by itself.
    if (resumeAt > 0)
        setQuote(CURLOPT_PREQUOTE, "REST " + QByteArray::number(resumeAt));
    return transfer(resumeAt, true, QStringLiteral("STOR ") + remote);
}

bool FtpClient::retrieve(const QString& remote, const QString& local, qint64 maximumBytes)
{
    QString path;
    if (!requireSession(QStringLiteral("RETR")) || !resolve(remote, path))
        return false;
    QSaveFile file(local);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(QStringLiteral("cannot write ") + local + QStringLiteral(": ") + file.errorString());
        return false;
    }
    if (!prepare(path))
        return false;
    Retrieval retrieval { &file, maximumBytes };
    curl_easy_setopt(m_easy.get(), CURLOPT_WRITEFUNCTION, &FtpClientCallbacks::writeLocal);
    curl_easy_setopt(m_easy.get(), CURLOPT_WRITEDATA, &retrieval);
    if (!transfer(0, false, QStringLiteral("RETR ") + remote)) {
        file.cancelWriting();
        if (retrieval.refusal == Failure::TooLarge)
            setError(QStringLiteral("RETR ") + remote + QStringLiteral(": more than %1 bytes").arg(maximumBytes),
                Failure::TooLarge);
        else if (retrieval.refusal != Failure::None)
            setError(QStringLiteral("cannot write ") + local + QStringLiteral(": ") + file.errorString(),
                retrieval.refusal);
        return false;
    }
    if (!file.commit()) {
        setError(QStringLiteral("cannot write ") + local + QStringLiteral(": ") + file.errorString(),
            writeFailure(local, 1));
        return false;
    }
    return true;
}

void FtpClient::quit()
{
    if (m_connected && controlIsOpen(0) && prepare(QStringLiteral("/"))) {
        // A request that forbids reuse ends the session: libcurl sends QUIT
        // and waits for its reply within this handle's reply timeout.
        curl_easy_setopt(m_easy.get(), CURLOPT_NOBODY, 1L);
        curl_easy_setopt(m_easy.get(), CURLOPT_FORBID_REUSE, 1L);
        perform();
    }
    dropSession();
}

bool FtpClient::requireSession(const QString& what)
{
    if (m_connected && controlIsOpen(0))
        return true;
    // libcurl would silently log on again over a new connection.
    dropSession();
    setError(what + QStringLiteral(": not connected"), Failure::Broken);
    return false;
}

bool FtpClient::controlIsOpen(int waitMs) const
{
    if (m_socket < 0)
        return false;
    pollfd watch { m_socket, POLLIN, 0 };
    if (poll(&watch, 1, waitMs) == 0)
        return true;
    // Between commands the server has nothing to say: readable means closed,
    // failed, or a closing notice such as 421.
    return false;
}

void FtpClient::dropSession()
{
    m_connected = false;
    m_socket = -1;
    m_multi.reset(curl_multi_init());
}

bool FtpClient::command(const QString& line)
{
    if (!requireSession(line) || !prepare(QStringLiteral("/")))
        return false;
    curl_easy_setopt(m_easy.get(), CURLOPT_NOBODY, 1L);
    // "*": a refusal is reported through the reply code and keeps the
    // control connection.
    setQuote(CURLOPT_QUOTE, '*' + line.toUtf8());
    const Outcome outcome = perform();
    if (!finish(outcome, line))
        return false;
    if (outcome.reply / 100 == 2)
        return true;
    setError(line + QStringLiteral(": refused (%1)").arg(outcome.reply), Failure::CommandRefused);
    return false;
}

bool FtpClient::transfer(qint64 progressBase, bool uploading, const QString& what)
{
    CURL* easy = m_easy.get();
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &FtpClientCallbacks::progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    m_progressBase = progressBase;
    m_uploading = uploading;
    m_handed = 0;
    m_aborted = false;
    m_transferring = true;
    const Outcome outcome = perform();
    m_transferring = false;
    m_progressBase = 0;
    if (finish(outcome, what))
        return true;
    if (m_connected && !controlIsOpen(CloseNoticeMs))
        dropSession();
    return false;
}

bool FtpClient::resolve(const QString& remote, QString& absolute)
{
    if (remote.isEmpty() || hasControlCharacter(remote)) {
        setError(QStringLiteral("invalid remote name"));
        return false;
    }
    const QString path = remote.startsWith(QLatin1Char('/')) ? remote : m_directory + QLatin1Char('/') + remote;
    absolute = QDir::cleanPath(path);
    return true;
}

bool FtpClient::prepare(const QString& path)
{
    QByteArray host;
    if (!urlHost(m_endpoint.host, host)) {
        setError(QStringLiteral("invalid host name"), Failure::HostNotFound);
        return false;
    }
    if (m_endpoint.port < 1 || m_endpoint.port > HighestPort) {
        setError(QStringLiteral("invalid port %1").arg(m_endpoint.port));
        return false;
    }
    // "%2F" makes the path absolute; with the no-CWD method libcurl then
    // sends it as it stands and never changes folder by itself.
    const QByteArray url = "ftp://" + host + ':' + QByteArray::number(m_endpoint.port) + "/%2F"
        + QUrl::toPercentEncoding(path.mid(1), "/");
    CURL* easy = m_easy.get();
    curl_easy_reset(easy);
    m_quote.reset();
    m_errorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(easy, CURLOPT_USERNAME, m_endpoint.user.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, m_endpoint.password.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    // Verification stays on in both forms: an untrusted server gets no logon.
    curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(m_endpoint.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(easy, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    if (!m_endpoint.caFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, QFile::encodeName(m_endpoint.caFile).constData());
    curl_easy_setopt(easy, CURLOPT_FTPPORT, m_endpoint.passive ? nullptr : "-");
    const long timeout = m_replyTimeout;
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, timeout * 1000);
    // A data connection that moves no byte for a reply timeout is dead.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(easy, CURLOPT_MAXCONNECTS, 1L);
    curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, TransferBufferBytes);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, TransferBufferBytes);
    // Which socket is the data connection, and when it is gone. libcurl
    // keeps the close function a connection was made with, so every
    // request sets it.
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &FtpClientCallbacks::socketOpened);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &FtpClientCallbacks::socketClosing);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    // SIZE through NOBODY writes header-like lines as body data.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &FtpClientCallbacks::discard);
    return true;
}

FtpClient::Outcome FtpClient::perform()
{
    CURLM* multi = m_multi.get();
    CURL* easy = m_easy.get();
    Outcome outcome;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return outcome;
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running > 0)
            curl_multi_poll(multi, nullptr, 0, PollMs, nullptr);
    }
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            outcome.code = message->data.result;
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.reply);
    // Only valid while the handle is still in the multi handle, whose
    // connection cache holds the session.
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(easy, CURLINFO_ACTIVESOCKET, &socket);
    outcome.alive = socket != CURL_SOCKET_BAD;
    m_socket = outcome.alive ? socket : -1;
    curl_multi_remove_handle(multi, easy);
    return outcome;
}

bool FtpClient::finish(const Outcome& outcome, const QString& what)
{
    m_connected = outcome.alive;
    if (outcome.code == CURLE_OK)
        return true;
    QString text = what + QStringLiteral(": ") + QString::fromUtf8(curl_easy_strerror(outcome.code));
    if (m_errorBuffer[0] != '\0')
        text += QStringLiteral(" (") + QString::fromUtf8(m_errorBuffer) + QLatin1Char(')');
    setError(text, failureOf(outcome.code));
    return false;
}

void FtpClient::setQuote(int option, const QByteArray& command)
{
    m_quote.reset(curl_slist_append(nullptr, command.constData()));
    curl_easy_setopt(m_easy.get(), static_cast<CURLoption>(option), m_quote.get());
}

void FtpClient::setError(const QString& text, Failure failure)
{
    m_lastFailure = failure;
    m_lastError = text;
    if (!m_endpoint.password.isEmpty())
        m_lastError.replace(m_endpoint.password, QStringLiteral("***"));
}

bool FtpClient::progress(qint64 count)
{
    if (!onProgress)
        return true;
    bool abort = false;
    try {
        onProgress(m_progressBase + count, abort);
    } catch (...) {
        abort = true;
    }
    if (abort) {
        m_aborted = true;
        dropDataOnClose();
    }
    return !abort;
}

qint64 FtpClient::leftTheMachine(qint64 handed) const
{
    int queued = 0;
    if (m_dataSocket < 0 || ioctl(m_dataSocket, SIOCOUTQ, &queued) != 0)
        return handed;
    return qMax<qint64>(0, handed - queued);
}

// libcurl closes a store's data connection once it handed over the last
// byte, but on a slow line the socket may still hold megabytes that have
// not left the machine. The close waits until the server acknowledged them,
// reporting progress meanwhile; an abort resets the connection, a server
// that closed it is not waited for, and a line that moves nothing for the
// reply timeout is given up (the size check
// after the store finds what is missing).
void FtpClient::awaitAcknowledgement()
{
    if (!m_uploading || m_aborted)
        return;
    int queued = 0;
    int before = -1;
    QElapsedTimer still;
    while (ioctl(m_dataSocket, SIOCOUTQ, &queued) == 0 && queued > 0) {
        if (peerHungUp(m_dataSocket))
            return;
        if (queued != before) {
            before = queued;
            still.start();
        } else if (still.hasExpired(qint64(m_replyTimeout) * 1000)) {
            return;
        }
        if (!progress(m_handed - queued))
            return;
        poll(nullptr, 0, PollMs);
    }
}

// An aborted store must not go on sending what the kernel still holds for
// it after the close (up to megabytes on a slow line): the close resets
// the data connection instead, so the server sees its end at once.
void FtpClient::dropDataOnClose()
{
    if (m_dataSocket < 0)
        return;
    const linger reset { 1, 0 };
    setsockopt(m_dataSocket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}
