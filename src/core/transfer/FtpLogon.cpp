#include "transfer/FtpLogon.h"

#include "catalogue/Endpoint.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"

UploadSettings FtpLogon::connection(const Endpoint& record, const IniFile& settings)
{
    UploadSettings connection;
    connection.Host = record.host;
    connection.Port = record.port;
    connection.User = record.user;
    connection.Password = record.password;
    connection.Passive = SettingsSchema::readBool(settings, SettingsSchema::ConnectionPassive);
    connection.UseProxy = SettingsSchema::readBool(settings, SettingsSchema::ConnectionUseProxy);
    if (connection.UseProxy) {
        connection.ProxyHost = SettingsSchema::readString(settings, SettingsSchema::ConnectionProxyServer);
        connection.ProxyPort = SettingsSchema::readInteger(settings, SettingsSchema::ConnectionProxyPort);
    }
    return connection;
}

FtpEndpoint FtpLogon::endpoint(const UploadSettings& connection)
{
    FtpEndpoint direct;
    direct.host = connection.Host;
    direct.port = connection.Port;
    direct.user = connection.User;
    direct.password = connection.Password;
    direct.passive = connection.Passive;
    return connection.UseProxy ? throughProxy(direct, connection.ProxyHost, connection.ProxyPort) : direct;
}

FtpEndpoint FtpLogon::endpoint(const Endpoint& record, const IniFile& settings)
{
    return endpoint(connection(record, settings));
}

FtpEndpoint FtpLogon::throughProxy(const FtpEndpoint& direct, const QString& proxyHost, int proxyPort)
{
    FtpEndpoint proxied = direct;
    proxied.host = proxyHost;
    proxied.port = proxyPort;
    proxied.user = direct.user + QLatin1Char('@') + direct.host;
    return proxied;
}
