#pragma once

#include "transfer/FtpClient.h"

#include <QString>

class Language;

// Why talking to one FTP server failed, as the user is told: the address
// that was tried and the reason. For a logon through a proxy the address is
// the proxy's, since that is where the connection went.
class FtpFailure {
public:
    enum class Reason {
        None,
        HostNotFound,
        Refused,
        TimedOut,
        LogonRefused,
        TlsRefused,
        FolderMissing,
        FileMissing,
        Broken,
        // The published digest file is not a 32-character hexadecimal digest.
        DamagedDigest,
        // No server to ask: the price list is missing or names none.
        NoServer,
        // The server sent more than the caller allows for the file.
        TooLarge,
        // The local disk has no room for what the server sends.
        DiskFull,
    };

    FtpFailure() = default;
    FtpFailure(const QString& host, int port, Reason reason);
    // The client's last failure at its endpoint; a refused command counts
    // as a missing folder (the only command whose refusal the callers
    // report on its own is CWD).
    static FtpFailure fromClient(const FtpClient& client);

    bool isFailure() const { return m_reason != Reason::None; }
    Reason reason() const { return m_reason; }
    const QString& host() const { return m_host; }
    // "host:port"; IPv6 literals in brackets.
    QString address() const;
    // One sentence naming the address and the reason, from section
    // "errors" of the language file.
    QString describe(const Language& language) const;

    bool operator==(const FtpFailure& other) const = default;

private:
    QString m_host;
    int m_port = 0;
    Reason m_reason = Reason::None;
};
