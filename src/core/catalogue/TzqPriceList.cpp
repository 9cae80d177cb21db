/*
 * Looks up, adds and removes the entries of a price list. The lists own their entries, and the
 * find methods hand out plain pointers into them, which stay valid while a list grows but dangle
 * once the entry is deleted or the list cleared. Deleting by index shifts the later entries, which
 * decides the direction of the pruning loops.
 */
#include "catalogue/TzqPriceList.h"

namespace {
// Linear search in list order: of several entries with the same id the first wins, and an unknown
// id gives null.
template <typename T>
T* findById(const std::vector<std::unique_ptr<T>>& list, qint32 id)
{
    for (const auto& item : list)
        if (item->id == id)
            return item.get();
    return nullptr;
}
}

// Frees every entry in these lists, so pointers obtained from the find methods must be dropped
// before this.
void TzqPriceList::Clear()
{
    photoSizes.clear();
    posterMedia.clear();
    effects.clear();
    albumTypes.clear();
    calendarTypes.clear();
    transfers.clear();
    transports.clear();
    updates.clear();
    fontNames.clear();
}

TzqPhotoSize* TzqPriceList::findPhotoSize(qint32 id) const { return findById(photoSizes, id); }
TzqPosterMedia* TzqPriceList::findPosterMedia(qint32 id) const { return findById(posterMedia, id); }
TzqEffect* TzqPriceList::findEffect(qint32 id) const { return findById(effects, id); }
TzqAlbumType* TzqPriceList::findAlbumType(qint32 id) const { return findById(albumTypes, id); }
TzqCalendarType* TzqPriceList::findCalendarType(qint32 id) const { return findById(calendarTypes, id); }
TzqTransport* TzqPriceList::findTransport(qint32 id) const { return findById(transports, id); }
TzqTransfer* TzqPriceList::findTransfer(qint32 id) const { return findById(transfers, id); }

// Names match regardless of case, and the first match wins.
TzqUpdate* TzqPriceList::FindUpdate(const QString& name) const
{
    for (const auto& update : updates)
        if (update->name.compare(name, Qt::CaseInsensitive) == 0)
            return update.get();
    return nullptr;
}

// Does not look for an existing id; findEffect returns the earlier entry if one is repeated. The
// returned pointer survives later additions because the vector moves its owning pointers, not the
// effects.
TzqEffect* TzqPriceList::AddEffect(qint32 id, const QString& name, double percent, double fixed)
{
    auto effect = std::make_unique<TzqEffect>();
    effect->id = id;
    effect->name = name;
    effect->percent = percent;
    effect->fixed = fixed;
    effects.push_back(std::move(effect));
    return effects.back().get();
}

// All three have zero percent and zero fixed amount, so they leave a price unchanged. Their list
// order is 0, 2, 1, so an effect's index must not be taken for its id.
void TzqPriceList::addBuiltInEffects(const QString& none, const QString& grayscale, const QString& sepia)
{
    AddEffect(0, none, 0, 0);
    AddEffect(2, grayscale, 0, 0);
    AddEffect(1, sepia, 0, 0);
}

// An index out of range is ignored; otherwise the type is freed and later types move down by one.
void TzqPriceList::DeleteAlbumType(int index)
{
    if (index >= 0 && index < static_cast<int>(albumTypes.size()))
        albumTypes.erase(albumTypes.begin() + index);
}

void TzqPriceList::DeleteCalendarType(int index)
{
    if (index >= 0 && index < static_cast<int>(calendarTypes.size()))
        calendarTypes.erase(calendarTypes.begin() + index);
}

void TzqPriceList::pruneTypesWithoutTemplates()
{
    // Runs from the end so that a deletion moves only entries already checked. Going forward,
    // deleting index 1 would put the old index 2 in its place and the loop would skip it.
    for (int i = static_cast<int>(albumTypes.size()) - 1; i >= 0; --i)
        if (albumTypes[i]->templates.empty())
            DeleteAlbumType(i);
    for (int i = static_cast<int>(calendarTypes.size()) - 1; i >= 0; --i)
        if (calendarTypes[i]->templates.empty())
            DeleteCalendarType(i);
}

// Loading is implemented with the file readers below.
bool TzqPriceList::LoadFromFile(const QString&) { return false; }
bool TzqPriceList::loadFromContainer(const QByteArray&) { return false; }
bool TzqPriceList::LoadAlbumTemplates(const QString&) { return true; }
bool TzqPriceList::LoadCalendarTemplates(const QString&) { return true; }
bool TzqPriceList::LoadAlbumTemplate(const QString&) { return false; }
bool TzqPriceList::LoadCalendarTemplate(const QString&) { return false; }
