#include "transfer/ConnectionCheck.h"

#include "catalogue/Endpoint.h"
#include "transfer/FtpClient.h"
#include "transfer/FtpLogon.h"

namespace {
constexpr int replyTimeoutSeconds = 15;
}

ConnectionCheck::ConnectionCheck(const Endpoint& upload, const IniFile& settings)
    : m_endpoint(FtpLogon::endpoint(upload, settings))
    , m_folder(upload.remotePath)
{
}

bool ConnectionCheck::run() const
{
    FtpClient client;
    client.setEndpoint(m_endpoint);
    client.setReplyTimeout(replyTimeoutSeconds);
    const bool ok = client.connectAndLogon() && client.changeDirectory(m_folder);
    client.quit();
    return ok;
}
