/*
 * Tries out an upload endpoint by logging on and entering its folder, without transferring a file;
 * an empty FtpFailure means success.
 */
#include "transfer/ConnectionCheck.h"

#include "catalogue/Endpoint.h"
#include "transfer/FtpClient.h"
#include "transfer/FtpLogon.h"

ConnectionCheck::ConnectionCheck(const Endpoint& upload, const IniFile& settings)
    : m_endpoint(FtpLogon::endpoint(upload, settings))
    , m_folder(upload.remotePath)
{
}

FtpFailure ConnectionCheck::run() const
{
    FtpClient client;
    client.setEndpoint(m_endpoint);
    client.setReplyTimeout(m_replyTimeout);
    const bool ok = client.connectAndLogon() && client.changeDirectory(m_folder);
    // Taken before quit(), so that closing the session cannot affect the reported failure.
    const FtpFailure failure = ok ? FtpFailure() : FtpFailure::fromClient(client);
    client.quit();
    return failure;
}
