/*
 * Copies a packaged order into another folder so that it appears under its final name only when
 * complete. The files go into a hidden staging folder, are verified there against the order's own
 * manifest, and the staging folder is then renamed. Any failure removes the staging folder and
 * reports one reason.
 */
#include "order/OrderFolderCopy.h"

#include "digest/Digest.h"
#include "order/OrderFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool failWith(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

}

bool OrderFolderCopy::copy(const QString& folder, const QString& destination, QString* error)
{
    OrderFolder order;
    if (!order.checkFolder(folder) || !order.readCustomerFile(folder))
        return failWith(error, QStringLiteral("not a packaged order: ") + folder);
    // The path must not end in a slash, since fileName() would then be empty.
    const QString name = QFileInfo(folder).fileName();
    const QDir target(destination);
    const QString final = target.filePath(name);
    if (QFileInfo::exists(final))
        return failWith(error, QStringLiteral("already exists: ") + final);
    // Order "1234" is staged as ".1234.copying" beside its final place, so the last step is a
    // rename within one folder.
    const QString staging = target.filePath(QStringLiteral(".") + name + QStringLiteral(".copying"));
    // Clears what an interrupted copy left behind; QFile::copy does not overwrite, so old files
    // would make the new copy fail.
    QDir(staging).removeRecursively();
    QString reason;
    const bool done = QDir().mkpath(staging) && copyFiles(folder, staging, reason) && verify(staging, reason)
        && QDir().rename(staging, final);
    if (done)
        return true;
    QDir(staging).removeRecursively();
    // copyFiles() and verify() both set a reason when they fail, so an empty one means that
    // creating or renaming the staging folder failed.
    return failWith(error, reason.isEmpty() ? QStringLiteral("cannot write into ") + destination : reason);
}

bool OrderFolderCopy::copyFiles(const QString& from, const QString& to, QString& error)
{
    // Takes only the files directly in the folder; subfolders are not copied.
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QString copy = QDir(to).filePath(file.fileName());
        if (!QFile::copy(file.filePath(), copy) || QFileInfo(copy).size() != file.size()) {
            error = QStringLiteral("cannot copy ") + file.fileName();
            return false;
        }
    }
    return true;
}

bool OrderFolderCopy::verify(const QString& copy, QString& error)
{
    OrderFolder order;
    if (!order.checkFolder(copy) || !order.readCustomerFile(copy)) {
        error = QStringLiteral("the copy is not a whole order");
        return false;
    }
    for (const CustomerDataFile::ManifestEntry& entry : order.manifest()) {
        const QString digest = Digest::ofFile(Digest::Md5, QDir(copy).filePath(entry.name));
        // An MD5 digest is 32 hex digits, and their case does not matter here.
        if (digest.left(32).compare(entry.value, Qt::CaseInsensitive) != 0) {
            error = QStringLiteral("the copy of %1 differs from the order").arg(entry.name);
            return false;
        }
    }
    return true;
}
