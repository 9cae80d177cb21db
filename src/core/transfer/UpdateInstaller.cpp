/*
 * Decides where a downloaded update file belongs, tests that it can be read, and swaps a whole set
 * of files into the program folder. Downloads wait in the temp folder, targetOf turns a record and
 * file name into a target, isReadable tries the matching reader, and installAll does the
 * replacing. The only state is the program folder path; during an install the progress lives on
 * disk, in hidden files beside each target.
 */
#include "transfer/UpdateInstaller.h"

#include "catalogue/AlbumDesignFile.h"
#include "catalogue/CalendarDesignFile.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/PriceList.h"
#include "io/FormatError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace {

const QString PriceListName = QStringLiteral("lumora.zq3");
const QString HelpName = QStringLiteral("lumora.chm");

// The hidden name a file waits under beside its target.
QString stagePath(const QString& target)
{
    // For "/app/albums/rose.zqat" this gives "/app/albums/.rose.zqat.update". Sharing the target's
    // folder keeps the later rename on one file system.
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".update");
}

// The hard link that keeps a replaced target until the install is whole.
QString keptPath(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".previous");
}

// Uses the system rename because it replaces an existing target in one step, while QFile::rename
// refuses to overwrite.
bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

template <typename Parse>
bool parsesAsDesign(const QString& file, Parse parse)
{
    const std::optional<QByteArray> container = CatalogueFile::read(file);
    if (!container)
        return false;
    try {
        // The parsed design is discarded; what counts is whether the parser throws FormatError.
        // Other exceptions pass on to the caller.
        parse(*container);
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

// Puts back what the first `done` renames replaced.
void restore(const std::vector<UpdateInstaller::Staged>& files, size_t done, const std::vector<bool>& existed)
{
    for (size_t i = 0; i < done; ++i) {
        const QString& target = files[i].target;
        // The kept link moves back over the new file. A target that did not exist before has no
        // link, so undoing it means removing it.
        if (existed[i])
            renameOver(keptPath(target), target);
        else
            QFile::remove(target);
    }
}

}

UpdateInstaller::UpdateInstaller(const QString& appDir)
    : m_appDir(appDir)
{
}

QString UpdateInstaller::tempFolder() const
{
    return m_appDir + QStringLiteral("/UpdateTemp");
}

QString UpdateInstaller::tempFile(const QString& fileName) const
{
    return tempFolder() + QLatin1Char('/') + fileName;
}

bool UpdateInstaller::isPlainFileName(const QString& fileName)
{
    return !fileName.isEmpty() && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && fileName != QStringLiteral(".") && fileName != QStringLiteral("..");
}

QString UpdateInstaller::targetOf(const QString& recordName, const QString& fileName) const
{
    if (!isPlainFileName(fileName))
        return {};
    // The upper-cased suffix lets "rose.zqat" and "ROSE.ZQAT" both match, whereas the two fixed
    // names below must match in exact case.
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (recordName == QStringLiteral("pricelist") && fileName == PriceListName)
        return m_appDir + QLatin1Char('/') + PriceListName;
    if (recordName == QStringLiteral("help") && fileName == HelpName)
        return m_appDir + QLatin1Char('/') + HelpName;
    if (recordName == QStringLiteral("album") && suffix == QStringLiteral("ZQAT"))
        return m_appDir + QStringLiteral("/albums/") + fileName;
    if (recordName == QStringLiteral("calendar") && suffix == QStringLiteral("ZQCT"))
        return m_appDir + QStringLiteral("/calendars/") + fileName;
    return {};
}

bool UpdateInstaller::isReadable(const QString& target, const QString& downloaded)
{
    // The target's suffix picks the reader, so the downloaded file's own name plays no part.
    const QString suffix = QFileInfo(target).suffix().toUpper();
    if (suffix == QStringLiteral("ZQ3")) {
        PriceList priceList;
        return priceList.loadFromFile(downloaded);
    }
    if (suffix == QStringLiteral("ZQAT"))
        return parsesAsDesign(downloaded, AlbumDesignFile::parse);
    if (suffix == QStringLiteral("ZQCT"))
        return parsesAsDesign(downloaded, CalendarDesignFile::parse);
    return true;
}

bool UpdateInstaller::installAll(const std::vector<Staged>& files, QString* failedFile) const
{
    // Cleans up after a failure at any stage; files that are already gone are simply passed over.
    // It deletes the kept links, so restore has to run before it.
    const auto fail = [&](size_t index) {
        if (failedFile)
            *failedFile = QFileInfo(files[index].target).fileName();
        for (const Staged& file : files) {
            QFile::remove(file.downloaded);
            QFile::remove(stagePath(file.target));
            QFile::remove(keptPath(file.target));
        }
        return false;
    };
    // Moving beside the target is a rename on the same disk and a copy
    // across disks; either way the target is untouched so far.
    for (size_t i = 0; i < files.size(); ++i) {
        const QString stage = stagePath(files[i].target);
        // QFile::rename does not overwrite, so a staged file left by an interrupted install would
        // block this one.
        QFile::remove(stage);
        if (!QDir().mkpath(QFileInfo(stage).absolutePath()) || !QFile::rename(files[i].downloaded, stage))
            return fail(i);
    }
    std::vector<bool> existed(files.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        const QString& target = files[i].target;
        // link() fails when its new name exists, so a leftover link has to go first.
        QFile::remove(keptPath(target));
        existed[i] = QFileInfo::exists(target);
        // A hard link leaves the target in place under its own name until the rename replaces it.
        // A new target has nothing to keep.
        const bool kept = !existed[i]
            || ::link(QFile::encodeName(target).constData(), QFile::encodeName(keptPath(target)).constData()) == 0;
        if (!kept || !renameOver(stagePath(target), target)) {
            // Target i itself was not replaced, so only those before it are undone: a failure at
            // index 2 restores 0 and 1.
            restore(files, i, existed);
            return fail(i);
        }
    }
    for (const Staged& file : files)
        QFile::remove(keptPath(file.target));
    return true;
}
