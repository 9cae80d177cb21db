#pragma once

#include <QString>
#include <QStringList>

// The folders and fixed values of one orderdesk process, filled once at start.
class Settings {
public:
    // Program folder (catalogue, albums/, calendars/, languages/, help),
    // absolute, with a trailing "/".
    QString AppDir;
    // The user's documents folder, no trailing "/".
    QString DocumentsDir;
    // Per-user data folder: the generic data location + "/Lumora 3", no
    // trailing "/"; created with its parents by LoadPaths.
    QString DataDir;
    // Name of the remote completion folder of an upload.
    QString UploadMarker = QStringLiteral("KESZ");
    qint32 PartnerId = 0;

    // Fills the folders: AppDir from `appDir`; false when DataDir cannot be
    // created (the fields are filled all the same).
    bool LoadPaths(const QString& appDir);

    // The program folder: the "--app-dir DIR" (or "--app-dir=DIR") option of
    // `arguments` (program name first), else the environment variable
    // LUMORA_APP_DIR, else the folder of the executable.
    static QString appDirFrom(const QStringList& arguments);
    // `arguments` without the program name and the "--app-dir" option: the
    // picture paths, each made absolute against the current folder (a path
    // handed to another process must not depend on this one's folder).
    static QStringList picturePaths(const QStringList& arguments);
};
