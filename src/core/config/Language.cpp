/*
 * Looks up texts in a loaded INI store and works out which language file to use. Lookups do not
 * fail: a text that is absent gives the caller's default. filePath only names the file; load reads
 * it.
 */
#include "config/Language.h"

#include <QDir>
#include <QFileInfo>

bool Language::load(const QString& path)
{
    // loadIniFile leaves the store alone when the file cannot be read, so the earlier language's
    // texts are removed first.
    m_store.clear();
    return m_store.loadIniFile(path);
}

QString Language::text(const QString& section, const QString& key, const QString& defaultText) const
{
    return m_store.readString(section, key, defaultText);
}

QString Language::localeName() const
{
    return text(QStringLiteral("standards"), QStringLiteral("locale"), QString()).trimmed();
}

QString Language::filePath(const QString& appDir, const QString& configuredName)
{
    const QDir languages(QDir(appDir).filePath(QStringLiteral("languages")));
    // The setting names a file, never a path: no separators, no "..".
    const bool plainName = !configuredName.isEmpty() && QFileInfo(configuredName).fileName() == configuredName
        && !configuredName.contains(QLatin1Char('\\')) && configuredName != QStringLiteral("..")
        && configuredName != QStringLiteral(".");
    if (plainName && QFileInfo(languages.filePath(configuredName)).isFile())
        return languages.filePath(configuredName);
    return languages.filePath(QStringLiteral("hungarian.lang"));
}
