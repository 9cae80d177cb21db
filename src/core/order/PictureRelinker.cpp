/*
 * Finds the pictures of a saved order that have moved. writeFacts() records path, byte size and
 * pixel size of each picture beside the saved file, and the constructor reads them back.
 * missingPaths() names the files that are gone, search() looks for them by name below a folder and
 * lets match() choose, and relink() puts the finds into the order data. search() adds to m_found,
 * so several folders can be searched before relink().
 */
#include "order/PictureRelinker.h"

#include "io/AtomicFile.h"
#include "io/RegularFile.h"
#include "order/Order.h"
#include "order/Picture.h"
#include "order/Pictures.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <functional>

namespace {
// A facts file is a few hundred bytes per picture; anything far larger is
// not ours and is not read.
constexpr qint64 MaxFactsSize = qint64(16) << 20;

// Both missingPaths() and relink() go through here, so a path in a new kind of product must be
// visited here too or both pass it over. The visitor gets a reference and may rewrite the path.
void forEachPath(OrderData& data, const std::function<void(QString&)>& visit)
{
    for (OrderData::Photo& photo : data.photos)
        visit(photo.path);
    for (OrderData::Poster& poster : data.posters)
        visit(poster.path);
    for (OrderData::Calendar& calendar : data.calendars)
        for (OrderData::CalendarPage& page : calendar.pages)
            visit(page.path);
    for (OrderData::Album& album : data.albums)
        for (OrderData::AlbumPage& page : album.pages)
            for (OrderData::AlbumPicture& picture : page.pictures)
                visit(picture.path);
}

// Folder and letter case are left out: /a/IMG_1.JPG and /b/img_1.jpg share one key.
QString nameKey(const QString& path)
{
    return QFileInfo(path).fileName().toCaseFolded();
}
}

QString PictureRelinker::factsPath(const QString& savedFile)
{
    return savedFile + QStringLiteral(".pictures");
}

bool PictureRelinker::writeFacts(const Order& order, const QString& savedFile)
{
    QJsonArray pictures;
    const Pictures& list = order.pictures();
    for (int i = 0; i < list.count(); ++i) {
        const Picture* picture = list.item(i);
        // The byte size is read from the disk at this moment, not taken from the picture's stored
        // facts.
        const QFileInfo info(picture->fileName());
        pictures.append(QJsonObject {{QStringLiteral("path"), picture->fileName()},
                                     {QStringLiteral("bytes"), info.size()},
                                     {QStringLiteral("width"), picture->width()},
                                     {QStringLiteral("height"), picture->height()}});
    }
    return AtomicFile::write(factsPath(savedFile), QJsonDocument(pictures).toJson(QJsonDocument::Compact));
}

PictureRelinker::PictureRelinker(const QString& savedFile)
{
    // When the facts cannot be read, m_facts stays empty and match() goes by name alone.
    const auto bytes = RegularFile::read(factsPath(savedFile), MaxFactsSize);
    if (!bytes)
        return;
    const QJsonArray pictures = QJsonDocument::fromJson(*bytes).array();
    for (const QJsonValue& value : pictures) {
        const QJsonObject picture = value.toObject();
        const QString path = picture.value(QStringLiteral("path")).toString();
        if (path.isEmpty())
            continue;
        // A double holds byte counts exactly up to 2^53. A missing count becomes -1, which no
        // file's size equals.
        m_facts.insert(path, {qint64(picture.value(QStringLiteral("bytes")).toDouble(-1)),
                              QSize(picture.value(QStringLiteral("width")).toInt(),
                                    picture.value(QStringLiteral("height")).toInt())});
    }
}

QStringList PictureRelinker::missingPaths(const OrderData& data)
{
    QStringList missing;
    // forEachPath() needs data it may change, so it walks a copy.
    OrderData copy = data;
    forEachPath(copy, [&missing](QString& path) {
        if (!path.isEmpty() && !QFileInfo(path).isFile() && !missing.contains(path))
            missing << path;
    });
    return missing;
}

bool PictureRelinker::search(const QString& folder, const QStringList& missing, const std::atomic_bool* stop)
{
    // One walk of the folder serves all missing paths; only files with a wanted name are kept.
    QMultiHash<QString, QString> byName;
    QSet<QString> wanted;
    for (const QString& path : missing)
        wanted.insert(nameKey(path));
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // Stopping here leaves m_found as it was, because matches are made only after the whole
        // walk.
        if (stop && *stop)
            return false;
        const QString path = files.next();
        const QString key = nameKey(path);
        if (wanted.contains(key))
            byName.insert(key, path);
    }
    for (const QString& path : missing) {
        QStringList candidates = byName.values(nameKey(path));
        // The hash gives no dependable order; sorting makes match() pick the same one of several
        // equal copies each time.
        candidates.sort();
        const QString found = match(path, candidates);
        if (!found.isEmpty())
            m_found.insert(path, found);
    }
    return true;
}

QString PictureRelinker::match(const QString& missing, const QStringList& candidates) const
{
    const auto facts = m_facts.constFind(missing);
    // Without facts the name is the only evidence, so it must be unique: two files of that name in
    // different subfolders give no match.
    if (facts == m_facts.cend())
        return candidates.size() == 1 && Pictures::isSupportedPicture(candidates.front()) ? candidates.front() : QString();
    const auto only = [&candidates](const std::function<bool(const QString&)>& fits) {
        QStringList fitting;
        for (const QString& candidate : candidates) {
            if (fits(candidate))
                fitting << candidate;
        }
        return fitting;
    };
    // Copies of one file share name and size: any of them is the picture.
    const QStringList sameSize = only([&facts](const QString& path) { return QFileInfo(path).size() == facts->bytes; });
    if (!sameSize.isEmpty())
        return sameSize.front();
    // A re-saved file (its EXIF edited, say) keeps its pixel size.
    const QStringList samePixels = only([&facts](const QString& path) {
        return facts->pixels.isValid() && Pictures::displaySizeOf(path) == facts->pixels;
    });
    // Different photos often share a pixel size, so two candidates that fit are no answer, unlike
    // with equal byte sizes above.
    return samePixels.size() == 1 ? samePixels.front() : QString();
}

void PictureRelinker::relink(OrderData& data) const
{
    // A path that was not found maps to itself and stays unchanged.
    forEachPath(data, [this](QString& path) { path = m_found.value(path, path); });
}
