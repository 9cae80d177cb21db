/*
 * Looks up designs and page layouts by id through one shared search that falls back to the first
 * entry.
 */
#include "catalogue/AlbumType.h"

namespace {
template <typename T>
T* findOrFirst(const std::vector<std::unique_ptr<T>>& list, qint32 id)
{
    // With ids 4, 7, 7, id 7 gives the second entry and id 9 the first.
    for (const auto& item : list)
        if (item->id == id)
            return item.get();
    return list.empty() ? nullptr : list.front().get();
}
}

AlbumDesign* AlbumType::findDesign(qint32 designId) const
{
    return findOrFirst(designs, designId);
}

PageLayout* AlbumType::findPageLayout(qint32 pageLayoutId) const
{
    return findOrFirst(pageLayouts, pageLayoutId);
}
