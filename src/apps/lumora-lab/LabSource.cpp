/*
 * Reads JSON sources and writes the catalogue files built from them. Both directions report
 * failure by returning false with a message that starts with the path, ready to be printed.
 */
#include "LabSource.h"

#include "catalogue/CatalogueFile.h"
#include "io/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace LabSource {

namespace {
// A JSON source holds a whole catalogue with its pictures as base64.
constexpr qint64 MaxSourceBytes = qint64(512) << 20;
}

bool readObject(const QString& path, QJsonObject& object, QString& error)
{
    QString reason;
    const std::optional<QByteArray> text = RegularFile::read(path, MaxSourceBytes, &reason);
    if (!text) {
        error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("%1: %2 at offset %3").arg(path, parseError.errorString()).arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        error = QStringLiteral("%1: expected a JSON object").arg(path);
        return false;
    }
    // Assigned after the checks have passed, so a failed read leaves the caller's object as it
    // was.
    object = document.object();
    return true;
}

QString folderOf(const QString& path)
{
    // The path is made absolute but need not exist: "src/a.json" gives the "src" folder below the
    // current one.
    return QFileInfo(path).absolutePath();
}

bool writeCatalogueFile(const QString& path, const QByteArray& container, qint64 limit, QString& error)
{
    // Checked before anything is created, so a refused container leaves no new folder behind. A
    // size equal to the limit is accepted.
    if (container.size() > limit) {
        error = QStringLiteral("%1: %2 bytes exceed the %3 bytes the readers accept")
                    .arg(path).arg(container.size()).arg(limit);
        return false;
    }
    QString reason;
    // mkpath() also succeeds when the folder exists already.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !CatalogueFile::write(path, container, &reason)) {
        error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    }
    return true;
}

}
