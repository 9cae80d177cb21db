/*
 * Keeps the order's picture files in a list that owns them, with two lookups of raw pointers
 * beside it: a hash by path that follows each change of the list, and a table of places that is
 * built on demand. An empty place table means "not built", so the methods that change the list
 * either keep it exact or clear it. Pictures enter through add() and leave through remove() or
 * clear().
 */
#include "order/Pictures.h"

#include "order/PictureFactsCache.h"
#include "platform/VolumeInfo.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

namespace {
// Scans of large prints (9000 x 8000 and more) exceed Qt's default limit.
constexpr int DecodeLimitMegabytes = 1024;

bool extensionListed(const QString& path, const QString& list)
{
    // The list is searched as plain text, so it must hold upper-case extensions with their dots.
    // The empty extension is ruled out first because every string contains the empty one.
    const QString extension = pictureExtension(path).toUpper();
    return !extension.isEmpty() && list.contains(extension);
}
}

QString pictureExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

Pictures::Pictures()
{
    if (QImageReader::allocationLimit() < DecodeLimitMegabytes)
        QImageReader::setAllocationLimit(DecodeLimitMegabytes);
}

Pictures::~Pictures() = default;

QSize Pictures::displaySizeOf(const QString& path)
{
    return PictureFactsCache::of(path).displaySize;
}

Picture* Pictures::add(const QString& path)
{
    if (Picture* existing = find(path)) {
        existing->addRef();
        existing->refresh();
        return existing;
    }
    std::unique_ptr<Picture> picture(new Picture(this, path));
    if (!picture->readFile())
        return nullptr;
    m_byPath.insert(path, picture.get());
    // A table not yet built stays empty, since one holding only the new picture would pass for
    // complete. count() is read before the append, so it is the new place: with three pictures
    // listed, the fourth gets 3.
    if (!m_places.isEmpty())
        m_places.insert(picture.get(), count());
    m_pictures.push_back(std::move(picture));
    return m_pictures.back().get();
}

Picture* Pictures::find(const QString& path) const
{
    // A path not held is answered from the hash alone, without asking for the file's facts or its
    // volume.
    if (!m_byPath.contains(path))
        return nullptr;
    const PictureFacts facts = PictureFactsCache::of(path);
    return find(path, facts.regular ? VolumeInfo::ofDevice(path, facts.device).serial : volumeSerialOf(path));
}

Picture* Pictures::find(const QString& path, const QString& volumeSerial) const
{
    for (auto candidate = m_byPath.constFind(path); candidate != m_byPath.constEnd() && candidate.key() == path;
         ++candidate)
        if ((*candidate)->volumeSerial() == volumeSerial)
            return *candidate;
    return nullptr;
}

bool Pictures::isSupportedPicture(const QString& path)
{
    return PictureFactsCache::of(path).supported;
}

void Pictures::clear()
{
    m_byPath.clear();
    m_places.clear();
    m_pictures.clear();
}

qint64 Pictures::totalSize() const
{
    qint64 total = 0;
    for (const auto& picture : m_pictures)
        total += picture->packagedSizeEstimate();
    return total;
}

Picture* Pictures::item(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_pictures[static_cast<size_t>(index)].get();
}

int Pictures::indexOf(const Picture* picture) const
{
    if (m_places.isEmpty()) {
        m_places.reserve(count());
        for (int index = 0; index < count(); ++index)
            m_places.insert(m_pictures[size_t(index)].get(), index);
    }
    return m_places.value(picture, -1);
}

int Pictures::scanFor(const Picture* picture) const
{
    // Of five pictures, the places are tried in the order 0, 4, 1, 3, 2.
    for (size_t front = 0, back = m_pictures.size(); front < back; ++front) {
        if (m_pictures[front].get() == picture)
            return static_cast<int>(front);
        if (m_pictures[--back].get() == picture)
            return static_cast<int>(back);
    }
    return -1;
}

void Pictures::sortByVolume()
{
    std::stable_sort(m_pictures.begin(), m_pictures.end(), [](const auto& a, const auto& b) {
        return a->volumeSerial() < b->volumeSerial();
    });
    // The sort moves only the owning pointers: the pictures keep their addresses, so the path hash
    // stays right while the places do not.
    m_places.clear();
}

bool Pictures::hasUncompressedFormat() const
{
    return std::any_of(m_pictures.begin(), m_pictures.end(), [](const auto& picture) {
        return extensionListed(picture->fileName(), QStringLiteral(".TIF, .TIFF, .BMP"));
    });
}

// Without a rebuild of the places: an order emptied picture by picture
// would otherwise make them anew at every step.
void Pictures::remove(Picture* picture)
{
    const int index = m_places.isEmpty() ? scanFor(picture) : m_places.value(picture, -1);
    if (index < 0)
        return;
    // Must come before the erase, which destroys the picture whose path is read here. Naming the
    // picture as well keeps an entry of the same path on another volume.
    m_byPath.remove(picture->fileName(), picture);
    // Taking the last picture shifts no other; taking any other moves those behind it down by one,
    // so the table is dropped.
    if (index == count() - 1)
        m_places.remove(picture);
    else
        m_places.clear();
    m_pictures.erase(m_pictures.begin() + index);
}
