#pragma once

#include "transfer/FtpEndpoint.h"
#include "transfer/UploadSettings.h"

class IniFile;
class Endpoint;

// The logon of the programs' FTP clients: an endpoint record of the price
// list plus the user's connection settings.
class FtpLogon {
public:
    // The record's host, port, user and password; Passive from
    // "CONNECTION"/"passive"; useProxy from "CONNECTION"/"useproxy" and, only
    // when it is set, proxyHost and proxyPort from "proxyserver" and
    // "proxyport"; requireTls and caFile from "requiretls" and "cafile".
    // proxyUser, proxyPassword and proxyType stay unset.
    static UploadSettings connection(const Endpoint& record, const IniFile& settings);
    // The logon of `connection`: direct, or throughProxy when useProxy is set.
    static FtpEndpoint endpoint(const UploadSettings& connection);
    // endpoint(connection(record, settings)).
    static FtpEndpoint endpoint(const Endpoint& record, const IniFile& settings);
    // The proxy forwards the logon to the real host: host and port become
    // the proxy's, the user becomes user + "@" + real host; the password
    // stays the real one.
    static FtpEndpoint throughProxy(const FtpEndpoint& direct, const QString& proxyHost, int proxyPort);
};
