/*
 * Picks the folder the program works from, judging a folder by whether it holds the price list
 * file. The executable's own folder comes first; failing that, the shipped catalogue is copied
 * into a per-user folder, and that one is used. Where there is no shipped price list or the copy
 * fails, the executable's folder is the answer even without a price list. The chosen path ends in
 * a slash.
 */
#include "config/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString PriceListName = QStringLiteral("lumora.zq3");

bool holdsPriceList(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(PriceListName)).isFile();
}

QString withTrailingSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
}

QString ProgramFolder::choose(const QString& executableFolder)
{
    if (holdsPriceList(executableFolder))
        return withTrailingSlash(executableFolder);
    const QString shipped = shippedCatalogue(executableFolder);
    if (!holdsPriceList(shipped))
        return withTrailingSlash(executableFolder);
    const QString user = userFolder();
    // A price list in the user folder marks a finished copy, so later starts skip the filling.
    if (!holdsPriceList(user) && !fillFrom(shipped, user))
        return withTrailingSlash(executableFolder);
    return withTrailingSlash(user);
}

QString ProgramFolder::shippedCatalogue(const QString& executableFolder)
{
    return QDir::cleanPath(executableFolder + QLatin1Char('/') + QStringLiteral(LUMORA_DEMO_INSTALLED));
}

QString ProgramFolder::userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Lumora 3/program");
}

bool ProgramFolder::fillFrom(const QString& from, const QString& to)
{
    const QDir source(from);
    QDirIterator files(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative = source.relativeFilePath(files.next());
        if (relative != PriceListName && !copyMissing(source.filePath(relative), QDir(to).filePath(relative)))
            return false;
    }
    // The price list comes last: a start interrupted before it finds no
    // price list and completes the copy.
    return copyMissing(source.filePath(PriceListName), QDir(to).filePath(PriceListName));
}

bool ProgramFolder::copyMissing(const QString& file, const QString& target)
{
    // A file already there is kept, whatever its contents, so a repeated fill adds only what is
    // absent.
    if (QFileInfo::exists(target))
        return true;
    // QFile::copy does not create folders, so the target's folder has to be made first.
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
        return false;
    // The shipped files are read-only; updates replace them here.
    return QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
}
