/*
 * Judges the help file by its bytes, not its name, and gives HTML a second name that viewers
 * recognise.
 */
#include "platform/HelpDocument.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>

QString HelpDocument::openablePath(const QString& helpFile, const QString& copyFolder)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(helpFile, QMimeDatabase::MatchContent);
    if (!type.inherits(QStringLiteral("text/html")))
        return helpFile;
    const QString copy = QDir(copyFolder).filePath(QStringLiteral("help.html"));
    // QFile::copy does not overwrite, so an earlier copy must go first.
    QFile::remove(copy);
    return QFile::copy(helpFile, copy) ? copy : helpFile;
}
