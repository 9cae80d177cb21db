#pragma once

#include <QString>

// Where and as whom an FtpClient logs on. For a logon through an FTP proxy
// host and port are the proxy's and user is "user@real-host" (FtpLogon).
struct FtpEndpoint {
    QString host;
    int port = 21;
    QString user;
    QString password;
    // Passive: the client opens the data connections; active: the server.
    bool passive = true;
    // Every session secured with explicit TLS before the logon, data
    // connections too; false: TLS only when the server offers it.
    bool requireTls = false;
    // PEM file of the certificate authorities to trust instead of the
    // system's; empty: the system's.
    QString caFile;
};
