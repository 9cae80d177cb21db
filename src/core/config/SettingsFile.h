#pragma once

#include <QString>

class IniFile;
class QDateTime;
class SecretProtector;

// lumora.settings as the program loads it, with the rule that keeps the
// user's values: whatever stands at the path and does not load (damaged,
// truncated or otherwise encoded text, a file over IniFile::maxXmlBytes, a
// FIFO, device or folder, a dangling link) is first renamed to
// "<path>.damaged-yyyyMMdd-HHmmss" ("-2", "-3", ... appended when that name
// is taken; nothing is ever replaced), and the store then holds the declared
// defaults, which the program saves as usual.
class SettingsFile {
public:
    enum class Status { Loaded, Missing, Damaged };

    struct LoadResult {
        Status status = Status::Missing;
        // Damaged: where the file is now; empty when it could not be moved.
        QString movedTo;
        // Damaged: one line for the log that names the file, why it was not
        // used and where it went.
        QString warning;
    };

    // Loads `path` into `ini` through SettingsSchema::load and applies the
    // rule above; `now` (local time) dates the name of a moved file.
    static LoadResult load(IniFile& ini, const QString& path, const SecretProtector& protector,
        const QDateTime& now);
};
