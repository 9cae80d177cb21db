#pragma once

#include "transfer/FtpEndpoint.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QSaveFile;
typedef void CURL;
typedef void CURLM;
struct curl_slist;

// Synchronous FTP client over libcurl: every call returns when the server
// has answered, the reply timeout has passed or the transfer was aborted.
// One control connection (one logon) serves every command of a session,
// from connectAndLogon() to quit() or a broken connection; no call logs on
// again by itself. TLS is used when the server offers it, plain FTP
// otherwise; with the endpoint's requireTls every session is secured with
// AUTH TLS before the logon, data connections too, or not opened at all.
// Certificates are always verified (against the endpoint's CA file when it
// names one). MODE Z is never used.
//
// Remote names are resolved against the client's current folder (the
// logon folder until changeDirectory() succeeds) and sent as absolute
// paths, so a command never depends on the server's own idea of it. Names
// with control characters are refused before anything is sent.
//
// Not thread-safe: one client belongs to one thread at a time.
class FtpClient {
public:
    // What made the last operation fail, in the terms a user can act on.
    enum class Failure {
        None,
        HostNotFound,
        // Nothing accepts connections at the address and port.
        Refused,
        // No reply within the reply timeout.
        TimedOut,
        LogonRefused,
        // The server offered TLS and the secure connection failed.
        TlsRefused,
        // The server refused a command (MKD, CWD, SIZE, TYPE).
        CommandRefused,
        RemoteFileMissing,
        // The connection broke, or a local file could not be read or written.
        Broken,
        // A download went beyond the size its caller allowed.
        TooLarge,
        // The local disk had no room left for a download.
        DiskFull,
    };

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Used by the next connectAndLogon().
    void setEndpoint(const FtpEndpoint& endpoint);
    // Seconds to wait for each reply of the server, also the time a data
    // transfer may stall without a byte moving and the connect timeout.
    // 15 by default.
    void setReplyTimeout(int seconds);

    // Ends a session still open, then connects and logs on afresh.
    bool connectAndLogon();
    bool isConnected() const { return m_connected; }

    // False on a refusal (the session stays usable) and on a broken
    // connection (isConnected() is false afterwards).
    bool makeDirectory(const QString& folder);
    bool changeDirectory(const QString& folder);
    // Size of the remote file in bytes; 0 when the server refuses or the
    // connection breaks.
    qint64 size(const QString& remote);
    // TYPE I. Every transfer of this client is binary in any case.
    bool binary();
    // Sends `local` from byte `resumeAt` on: REST resumeAt (when above 0),
    // then STOR. Progress counts the position in the local file up to the
    // bytes that have left the machine and been acknowledged by the server
    // (what the data socket still holds is not counted), so a resumed store
    // starts reporting at resumeAt.
    bool store(const QString& local, const QString& remote, qint64 resumeAt);
    // RETR into `local`, which is replaced only when the whole file arrived.
    // Progress counts the bytes received. With `maximumBytes` of 0 or more,
    // a file that grows beyond it is cut off (Failure::TooLarge); a full
    // local disk is Failure::DiskFull.
    bool retrieve(const QString& remote, const QString& local, qint64 maximumBytes = -1);
    // QUIT and close; safe to call when not connected.
    void quit();

    // Called on the client's thread during store() and retrieve() with the
    // byte count so far; setting `abort` stops the transfer (the session
    // ends with it, and its data connection is reset, not drained).
    std::function<void(qint64 bytes, bool& abort)> onProgress;

    // The reason of the last failure; never holds the password.
    QString lastError() const { return m_lastError; }
    Failure lastFailure() const { return m_lastFailure; }
    const FtpEndpoint& endpoint() const { return m_endpoint; }
    // The current remote folder, absolute.
    QString currentDirectory() const { return m_directory; }

private:
    friend struct FtpClientCallbacks;
    // The local side of a running retrieve().
    struct Retrieval {
        QSaveFile* file;
        qint64 limit;
        qint64 written = 0;
        Failure refusal = Failure::None;
    };
    struct Outcome;
    struct EasyDeleter {
        void operator()(CURL* easy) const;
    };
    struct MultiDeleter {
        void operator()(CURLM* multi) const;
    };
    struct ListDeleter {
        void operator()(curl_slist* list) const;
    };

    // True when a session is open and its control connection is still up;
    // otherwise the session is dropped.
    bool requireSession(const QString& what);
    bool controlIsOpen(int waitMs) const;
    void dropSession();
    // One command through the control connection; true on a 2xx reply.
    bool command(const QString& line);
    bool transfer(qint64 progressBase, bool uploading, const QString& what);
    bool resolve(const QString& remote, QString& absolute);
    // Resets the easy handle and sets what every request of the session
    // shares, for the absolute remote `path`.
    bool prepare(const QString& path);
    Outcome perform();
    bool finish(const Outcome& outcome, const QString& what);
    void setQuote(int option, const QByteArray& command);
    void setError(const QString& text, Failure failure = Failure::Broken);
    bool progress(qint64 count);
    // Of `handed` bytes given to the data socket, those no longer in its
    // send queue.
    qint64 leftTheMachine(qint64 handed) const;
    void awaitAcknowledgement();
    void dropDataOnClose();

    std::unique_ptr<void, EasyDeleter> m_easy;
    std::unique_ptr<void, MultiDeleter> m_multi;
    std::unique_ptr<curl_slist, ListDeleter> m_quote;
    FtpEndpoint m_endpoint;
    int m_replyTimeout = 15;
    bool m_connected = false;
    // The control connection's socket, watched between commands.
    int m_socket = -1;
    QString m_directory;
    QString m_lastError;
    Failure m_lastFailure = Failure::None;
    // Progress of the running transfer: offset added to the library's count,
    // and whether it counts sent or received bytes.
    qint64 m_progressBase = 0;
    bool m_uploading = false;
    // The running transfer's data connection; -1 when there is none.
    bool m_transferring = false;
    int m_dataSocket = -1;
    // Bytes of the running store handed to the data socket so far, and
    // whether the caller aborted it.
    qint64 m_handed = 0;
    bool m_aborted = false;
    char m_errorBuffer[256] = {};
};
