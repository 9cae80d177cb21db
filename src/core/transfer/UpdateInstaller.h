#pragma once

#include <QString>
#include <vector>

// Puts downloaded update files from the program folder's "UpdateTemp" into
// place, all of them or none. Each file is first moved beside its target
// under a hidden name, then every target is replaced by a rename; a
// replaced target is kept as a hard link until the last rename succeeded,
// so a failure puts every earlier target back.
class UpdateInstaller {
public:
    // A downloaded file and the installed file it replaces.
    struct Staged {
        QString downloaded;
        QString target;
    };

    explicit UpdateInstaller(const QString& appDir);

    QString tempFolder() const;
    // The download target of a file name the server gave.
    QString tempFile(const QString& fileName) const;

    // A name from the server is used only when it is a plain file name: not
    // empty, no "/" or "\", not "." or "..".
    static bool isPlainFileName(const QString& fileName);

    // Where the file `fileName` from the endpoint record `recordName` is
    // installed: "lumora.zq3" of "pricelist" and "lumora.chm" of "help" in
    // the program folder, a ".zqat" of "album" in "albums", a ".zqct" of
    // "calendar" in "calendars" (suffixes in any letter case). Empty for
    // anything else: such a file is never installed.
    QString targetOf(const QString& recordName, const QString& fileName) const;

    // True when `downloaded` is read whole by the reader of its target's
    // kind (a price list or a design); a help file has no reader and passes.
    static bool isReadable(const QString& target, const QString& downloaded);

    // Replaces every target by its downloaded file. False, with every
    // target as it was and `failedFile` naming the file that could not be
    // put in place, on any failure. The downloaded files are gone either way.
    bool installAll(const std::vector<Staged>& files, QString* failedFile = nullptr) const;

private:
    QString m_appDir;
};
