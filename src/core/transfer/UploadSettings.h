#pragma once

#include <QString>

// Connection settings of the upload queue, filled from the price list's
// "upload" endpoint and the "CONNECTION" settings before an order is queued.
// With useProxy the logon goes to proxyHost:proxyPort as User + "@" + Host
// with Password; proxyUser, proxyPassword and proxyType are carried along.
// requireTls and caFile apply to the connection either way.
struct UploadSettings {
    QString host;
    qint32 port = 21;
    QString user;
    QString password;
    bool passive = true;
    bool useProxy = false;
    QString proxyHost;
    qint32 proxyPort = 21;
    QString proxyUser;
    QString proxyPassword;
    qint32 proxyType = -1;
    // See FtpEndpoint.
    bool requireTls = false;
    QString caFile;
};
