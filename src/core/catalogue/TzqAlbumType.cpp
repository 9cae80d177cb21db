/*
 * Finds an album type's designs and page layouts by id through one shared search. An unknown id
 * yields the first element, so callers needing an exact match must compare the id of the result.
 */
#include "catalogue/TzqAlbumType.h"

namespace {
template <typename T>
T* findOrFirst(const std::vector<std::unique_ptr<T>>& list, qint32 id)
{
    for (const auto& item : list)
        if (item->id == id)
            return item.get();
    return list.empty() ? nullptr : list.front().get();
}
}

TzqAlbumTemplate* TzqAlbumType::findTemplate(qint32 templateId) const
{
    return findOrFirst(templates, templateId);
}

TzqAlbumPageType* TzqAlbumType::findPageType(qint32 pageTypeId) const
{
    return findOrFirst(pageTypes, pageTypeId);
}
