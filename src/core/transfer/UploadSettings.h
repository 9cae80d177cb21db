#pragma once

#include <QString>

// Connection settings of the upload queue, filled from the price list's
// "upload" endpoint and the "CONNECTION" settings before an order is queued.
// With UseProxy the logon goes to ProxyHost:ProxyPort as User + "@" + Host
// with Password; ProxyUser, ProxyPassword and ProxyType are carried along.
struct UploadSettings {
    QString Host;
    qint32 Port = 21;
    QString User;
    QString Password;
    bool Passive = true;
    bool UseProxy = false;
    QString ProxyHost;
    qint32 ProxyPort = 21;
    QString ProxyUser;
    QString ProxyPassword;
    qint32 ProxyType = -1;
};
