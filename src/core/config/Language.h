#pragma once

#include "config/IniFile.h"

#include <QString>

// The texts of one language file (INI text in windows-1250, one section per
// window plus the shared sections). Every user-visible text is looked up by
// section and key with the built-in English text as the default; without a
// file every lookup gives its default.
class Language {
public:
    // Loads the file, replacing what was loaded before. False (nothing
    // loaded) when the file is missing or unreadable.
    bool load(const QString& path);

    // The file's text for the key, even when empty, else `defaultText`.
    // Section and key match in any letter case of A to Z.
    QString text(const QString& section, const QString& key, const QString& defaultText) const;

    const IniFile& store() const { return m_store; }

    // The locale whose dates and numbers go with the file's texts
    // ("standards"/"locale", e.g. "hu_HU"); empty when the file names none.
    QString localeName() const;

    // The language file of the program folder: `configuredName` (the
    // setting "MAIN"/"language") in the "languages" folder when it is a
    // plain file name of an existing file, else "hungarian.lang".
    static QString filePath(const QString& appDir, const QString& configuredName);

private:
    IniFile m_store;
};
