#pragma once

#include "transfer/FtpEndpoint.h"
#include "transfer/FtpFailure.h"

#include <QString>

class IniFile;
class Endpoint;

// The upload server test of the settings dialog: logs on to the "upload"
// endpoint with the stored connection settings (passive mode, proxy) and
// changes to the endpoint's folder. Created on the thread that owns the
// settings store; run() touches neither and may run on any thread.
class ConnectionCheck {
public:
    ConnectionCheck(const Endpoint& upload, const IniFile& settings);

    // Seconds to wait for each reply; 15 by default.
    void setReplyTimeout(int seconds) { m_replyTimeout = seconds; }

    // No failure only when the change of folder succeeded; otherwise the
    // address tried and why it failed. QUIT is sent in every case. Blocks
    // for at most a few reply timeouts.
    FtpFailure run() const;

private:
    FtpEndpoint m_endpoint;
    QString m_folder;
    int m_replyTimeout = 15;
};
