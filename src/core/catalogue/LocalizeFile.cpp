/*
 * Overwrites the connection fields of the price list's "upload" endpoint with values from an INI
 * file. The price list has to be loaded first, since the endpoint is looked up in it.
 */
#include "catalogue/LocalizeFile.h"

#include "catalogue/PriceList.h"
#include "config/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace LocalizeFile {

bool apply(PriceList& priceList, const QString& appDir)
{
    const QString path = QDir(appDir).filePath(QString::fromLatin1(fileName));
    Endpoint* upload = priceList.findUpdate(QStringLiteral("upload"));
    IniFile ini;
    // All conditions are tested before the first assignment, so a false result leaves the endpoint
    // untouched.
    if (!upload || !QFileInfo(path).isFile() || !ini.loadIniFile(path))
        return false;
    const QString section = QStringLiteral("FTP");
    upload->host = ini.readString(section, QStringLiteral("host"), QString());
    upload->port = ini.readInteger(section, QStringLiteral("port"), 21);
    upload->user = ini.readString(section, QStringLiteral("user"), QString());
    upload->password = ini.readString(section, QStringLiteral("pass"), QString());
    upload->remotePath = ini.readString(section, QStringLiteral("path"), QString());
    return true;
}

}
