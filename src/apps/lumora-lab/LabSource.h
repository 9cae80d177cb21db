#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The build side of the catalogue commands: JSON sources in, compressed
// catalogue files out.
namespace LabSource {
// Parses the JSON object in `path`; false with a reason in `error`.
bool readObject(const QString& path, QJsonObject& object, QString& error);
// The folder that "<key>_file" paths of the source at `path` are relative to.
QString folderOf(const QString& path);
// Compresses and writes a built container, creating the file's folder;
// refuses one larger than `limit`, the inflated size its reader accepts.
// False with a reason in `error`.
bool writeCatalogueFile(const QString& path, const QByteArray& container, qint64 limit, QString& error);
}
