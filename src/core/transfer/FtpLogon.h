#pragma once

#include "transfer/FtpEndpoint.h"

class TOxINI;
class TzqUpdate;

// The logon of the programs' FTP clients: an endpoint record of the price
// list plus the user's connection settings.
class FtpLogon {
public:
    // Passive mode from "CONNECTION"/"passive"; when "CONNECTION"/"useproxy"
    // is set, the logon goes through the proxy (throughProxy) with
    // "proxyserver" and "proxyport".
    static FtpEndpoint endpoint(const TzqUpdate& record, const TOxINI& settings);
    // The proxy forwards the logon to the real host: host and port become
    // the proxy's, the user becomes user + "@" + real host; the password
    // stays the real one.
    static FtpEndpoint throughProxy(const FtpEndpoint& direct, const QString& proxyHost, int proxyPort);
};
