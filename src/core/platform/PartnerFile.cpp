/*
 * Looks for the partner file folder by folder and reads its two keys; read() chains locate() and
 * readFile(), and a failure in either leaves the zero defaults.
 */
#include "platform/PartnerFile.h"

#include "config/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString section = QStringLiteral("Lumora 3");

}

PartnerFile PartnerFile::read()
{
    const QString path = locate();
    return path.isEmpty() ? PartnerFile() : readFile(path);
}

PartnerFile PartnerFile::readFile(const QString& path)
{
    PartnerFile values;
    IniFile ini;
    if (!ini.loadIniFile(path))
        return values;
    values.partnerId = ini.readInteger(section, QStringLiteral("PartnerID"), 0);
    // With PartnerID=12 and MediaID=99, mediaId becomes 12.
    if (ini.findKey(section, QStringLiteral("MediaID")))
        values.mediaId = values.partnerId;
    return values;
}

QString PartnerFile::locate()
{
    QString folders = qEnvironmentVariable("XDG_CONFIG_DIRS");
    // A variable that is set but empty gets the default folder too.
    if (folders.isEmpty())
        folders = QStringLiteral("/etc/xdg");
    for (const QString& folder : folders.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString path = QDir(folder).filePath(QStringLiteral("Lumora 3/partner.ini"));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
