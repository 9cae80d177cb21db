#pragma once

#include <QString>
#include <QStringList>

// The folders and fixed values of one orderdesk process, filled once at start.
class Settings {
public:
    // Program folder (catalogue, albums/, calendars/, languages/, help),
    // absolute, with a trailing "/".
    const QString& appDir() const { return m_appDir; }
    // The user's documents folder, no trailing "/".
    const QString& documentsDir() const { return m_documentsDir; }
    // Per-user data folder: the generic data location + "/Lumora 3", no
    // trailing "/"; created with its parents by loadPaths.
    const QString& dataDir() const { return m_dataDir; }
    // Name of the remote completion folder of an upload.
    const QString& uploadMarker() const { return m_uploadMarker; }
    qint32 partnerId() const { return m_partnerId; }
    void setPartnerId(qint32 partnerId) { m_partnerId = partnerId; }

    // Fills the folders: appDir from `appDir`; false when dataDir cannot be
    // created (the fields are filled all the same).
    bool loadPaths(const QString& appDir);

    // The program folder: the "--app-dir DIR" (or "--app-dir=DIR") option of
    // `arguments` (program name first), else the environment variable
    // LUMORA_APP_DIR, else ProgramFolder::choose().
    static QString appDirFrom(const QStringList& arguments);
    // `arguments` without the program name and the "--app-dir" option: the
    // picture paths, each made absolute against the current folder (a path
    // handed to another process must not depend on this one's folder).
    static QStringList picturePaths(const QStringList& arguments);

private:
    QString m_appDir;
    QString m_documentsDir;
    QString m_dataDir;
    QString m_uploadMarker = QStringLiteral("KESZ");
    qint32 m_partnerId = 0;
};
