/*
 * Works out the folders of the process and splits its command line. appDirFrom() and
 * picturePaths() walk the same arguments and must agree on the forms of the folder option, or its
 * value would be taken for a picture. loadPaths() then stores the chosen folder and derives the
 * user's folders.
 */
#include "config/Settings.h"
#include "config/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString appDirOption = QStringLiteral("--app-dir");
const QString appDirPrefix = QStringLiteral("--app-dir=");

QString withTrailingSlash(const QString& folder)
{
    // cleanPath strips a trailing slash except from the root, so "/a/b/" becomes "/a/b" and gets
    // one back, while "/" stays as it is.
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

}

bool Settings::loadPaths(const QString& appDir)
{
    m_appDir = withTrailingSlash(appDir);
    m_documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Lumora 3");
    return QDir().mkpath(m_dataDir);
}

QString Settings::appDirFrom(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        // The first option found wins; "--app-dir" as the last argument has no value and falls
        // through to the environment.
        if (arguments[i] == appDirOption && i + 1 < arguments.size())
            return withTrailingSlash(arguments[i + 1]);
        if (arguments[i].startsWith(appDirPrefix))
            return withTrailingSlash(arguments[i].mid(appDirPrefix.size()));
    }
    const QString fromEnvironment = qEnvironmentVariable("LUMORA_APP_DIR");
    if (!fromEnvironment.isEmpty())
        return withTrailingSlash(fromEnvironment);
    return ProgramFolder::choose(QCoreApplication::applicationDirPath());
}

QStringList Settings::picturePaths(const QStringList& arguments)
{
    QStringList paths;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == appDirOption) {
            // Skips the option's value too: "--app-dir X a.jpg" yields only a.jpg.
            ++i;
            continue;
        }
        if (arguments[i].startsWith(appDirPrefix))
            continue;
        paths.append(QFileInfo(arguments[i]).absoluteFilePath());
    }
    return paths;
}
