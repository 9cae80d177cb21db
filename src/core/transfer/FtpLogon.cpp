/*
 * Combines an endpoint record with the user's connection settings into the logon an FTP client
 * uses. Both sources are first gathered in one UploadSettings, which is then reduced to an
 * FtpEndpoint; only that second step chooses between a direct logon and one through the proxy.
 * Nothing is kept between calls.
 */
#include "transfer/FtpLogon.h"

#include "catalogue/Endpoint.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"

UploadSettings FtpLogon::connection(const Endpoint& record, const IniFile& settings)
{
    UploadSettings connection;
    connection.host = record.host;
    connection.port = record.port;
    connection.user = record.user;
    connection.password = record.password;
    connection.passive = SettingsSchema::readBool(settings, SettingsSchema::ConnectionPassive);
    connection.useProxy = SettingsSchema::readBool(settings, SettingsSchema::ConnectionUseProxy);
    connection.requireTls = SettingsSchema::readBool(settings, SettingsSchema::ConnectionRequireTls);
    connection.caFile = SettingsSchema::readString(settings, SettingsSchema::ConnectionCaFile);
    if (connection.useProxy) {
        connection.proxyHost = SettingsSchema::readString(settings, SettingsSchema::ConnectionProxyServer);
        connection.proxyPort = SettingsSchema::readInteger(settings, SettingsSchema::ConnectionProxyPort);
    }
    return connection;
}

FtpEndpoint FtpLogon::endpoint(const UploadSettings& connection)
{
    FtpEndpoint direct;
    direct.host = connection.host;
    direct.port = connection.port;
    direct.user = connection.user;
    direct.password = connection.password;
    direct.passive = connection.passive;
    direct.requireTls = connection.requireTls;
    direct.caFile = connection.caFile;
    return connection.useProxy ? throughProxy(direct, connection.proxyHost, connection.proxyPort) : direct;
}

FtpEndpoint FtpLogon::endpoint(const Endpoint& record, const IniFile& settings)
{
    return endpoint(connection(record, settings));
}

FtpEndpoint FtpLogon::throughProxy(const FtpEndpoint& direct, const QString& proxyHost, int proxyPort)
{
    // Starting from a copy carries the password, passive mode and both TLS settings over to the
    // proxy logon unchanged.
    FtpEndpoint proxied = direct;
    proxied.host = proxyHost;
    proxied.port = proxyPort;
    // Reads the host from direct, because proxied.host already holds the proxy's: user "anna" on
    // host "lab" logs on as "anna@lab".
    proxied.user = direct.user + QLatin1Char('@') + direct.host;
    return proxied;
}
