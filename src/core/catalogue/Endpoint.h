#pragma once

#include <QString>

// A named FTP endpoint of the price list (tag 12): "upload", "pricelist",
// "help", "calendar", "album".
class Endpoint {
public:
    qint32 id = 0;
    QString name;
    QString host;
    QString remotePath;
    QString user;
    QString password;
    qint32 port = 21;
    qint32 reserved = 0;
};
