#pragma once

#include "transfer/FtpEndpoint.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real FTP server (pyftpdlib under /usr/bin/python3) on 127.0.0.1 and a
// free port, serving a temporary root folder to one user with full rights.
// Its DEBUG log lists every command it received ("<- USER lumora"), so tests
// can prove what a client sent, and the end of every data connection
// ("data closed: N bytes"). Stopped by the destructor.
class FtpServer {
public:
    struct Options {
        QString user = QStringLiteral("lumora");
        QString password = QStringLiteral("s3cret-Pa55");
        // Once: drop both connections after this many bytes of a STOR.
        qint64 cutStoreAfter = -1;
        // Once: drop both connections after this many bytes of a RETR.
        qint64 cutRetrieveAfter = -1;
        // "CMD" or "CMD:K": drop the control connection at the K-th CMD.
        QString dropOn;
        // "CMD" or "CMD:K": never answer the K-th CMD.
        QString hangOn;
        bool refuseLogon = false;
        // Accepts connections and never sends a byte (not even a greeting).
        bool silent = false;
        // Offers AUTH TLS with a self-signed certificate that no client
        // trusts.
        bool tls = false;
        // A slow line: bytes a second each data connection receives at most,
        // into a small receive buffer (0: no limit).
        qint64 readLimit = 0;
        // Requires explicit TLS (AUTH TLS before the logon, PROT P) with a
        // certificate for 127.0.0.1 made by openssl in the server's folder;
        // endpoint() tells the client to require TLS and trust it.
        bool requireTls = false;
        // How many stores cutStoreAfter cuts, each after that many bytes
        // of its own data connection.
        int cuts = 1;
        // A connection idle this long is dropped by the server.
        int idleTimeoutSeconds = 300;
    };

    FtpServer();
    explicit FtpServer(const Options& options);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // False when the server did not come up; errorText() tells why.
    bool isRunning() const { return m_port > 0; }
    QString errorText() const { return m_error; }
    // Ends the server process: its port refuses connections from now on.
    void stop();
    // A fresh server process on the same port, root and log (its fault
    // options count from the start again); false when it did not come up.
    bool startAgain();
    // The PEM certificate the client is to trust (requireTls).
    QString certificateFile() const;
    int port() const { return m_port; }
    const Options& options() const { return m_options; }

    // Host, port and the user's logon of this server.
    FtpEndpoint endpoint(bool passive = true) const;
    // The folder the user sees as "/".
    QString root() const;
    QString pathOf(const QString& remote) const;
    QString logText() const;
    // The command lines received, in order ("USER lumora", "REST 100", ...).
    QStringList commands() const;
    // How many received command lines start with `verb` (e.g. "USER").
    qsizetype countCommand(const QString& verb) const;

private:
    void start();
    bool makeCertificate();

    Options m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
