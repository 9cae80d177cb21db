#pragma once

#include <QString>

// Moves downloaded update files from the program folder's "UpdateTemp" into
// place. Every replacement is atomic: the new content is written to a
// temporary file beside the target and renamed over it, so an interrupted
// install leaves the previous file whole. A file is deleted from
// "UpdateTemp" only after it was installed; a failed install keeps it there.
class UpdateInstaller {
public:
    explicit UpdateInstaller(const QString& appDir);

    QString tempFolder() const;
    // The download target of a file name the server gave.
    QString tempFile(const QString& fileName) const;

    // A name from the server is used only when it is a plain file name: not
    // empty, no "/" or "\", not "." or "..".
    static bool isPlainFileName(const QString& fileName);

    // A downloaded album design (".zqat", any letter case) goes to
    // "albums", a calendar design (".zqct") to "calendars"; other files
    // stay. True when the file was installed.
    bool installDesign(const QString& fileName) const;
    // "UpdateTemp/lumora.zq3" over "lumora.zq3", when it was downloaded.
    bool installPriceList() const;
    // "UpdateTemp/lumora.chm" over "lumora.chm", when it was downloaded.
    bool installHelp() const;

    // Writes a copy of `source` to `target` through a temporary file and a
    // rename; false (target untouched) on any failure.
    static bool replaceFile(const QString& source, const QString& target);

private:
    bool install(const QString& fileName, const QString& targetFolder) const;

    QString m_appDir;
};
