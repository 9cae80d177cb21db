#include "transfer/FtpLogon.h"

#include "catalogue/TzqUpdate.h"
#include "config/SettingsSchema.h"
#include "config/TOxINI.h"

TVexoFTPSettings FtpLogon::connection(const TzqUpdate& record, const TOxINI& settings)
{
    TVexoFTPSettings connection;
    connection.Host = record.host;
    connection.Port = record.port;
    connection.User = record.user;
    connection.Password = record.password;
    connection.Passive = Settings::readBool(settings, Settings::ConnectionPassive);
    connection.UseProxy = Settings::readBool(settings, Settings::ConnectionUseProxy);
    if (connection.UseProxy) {
        connection.ProxyHost = Settings::readString(settings, Settings::ConnectionProxyServer);
        connection.ProxyPort = Settings::readInteger(settings, Settings::ConnectionProxyPort);
    }
    return connection;
}

FtpEndpoint FtpLogon::endpoint(const TVexoFTPSettings& connection)
{
    FtpEndpoint direct;
    direct.host = connection.Host;
    direct.port = connection.Port;
    direct.user = connection.User;
    direct.password = connection.Password;
    direct.passive = connection.Passive;
    return connection.UseProxy ? throughProxy(direct, connection.ProxyHost, connection.ProxyPort) : direct;
}

FtpEndpoint FtpLogon::endpoint(const TzqUpdate& record, const TOxINI& settings)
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
