#include "transfer/FtpLogon.h"

#include "catalogue/TzqUpdate.h"
#include "config/SettingsSchema.h"
#include "config/TOxINI.h"

FtpEndpoint FtpLogon::endpoint(const TzqUpdate& record, const TOxINI& settings)
{
    FtpEndpoint direct;
    direct.host = record.host;
    direct.port = record.port;
    direct.user = record.user;
    direct.password = record.password;
    direct.passive = Settings::readBool(settings, Settings::ConnectionPassive);
    if (!Settings::readBool(settings, Settings::ConnectionUseProxy))
        return direct;
    return throughProxy(direct, Settings::readString(settings, Settings::ConnectionProxyServer),
        Settings::readInteger(settings, Settings::ConnectionProxyPort));
}

FtpEndpoint FtpLogon::throughProxy(const FtpEndpoint& direct, const QString& proxyHost, int proxyPort)
{
    FtpEndpoint proxied = direct;
    proxied.host = proxyHost;
    proxied.port = proxyPort;
    proxied.user = direct.user + QLatin1Char('@') + direct.host;
    return proxied;
}
