#include "catalogue/AlbumType.h"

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

AlbumDesign* AlbumType::findTemplate(qint32 templateId) const
{
    return findOrFirst(templates, templateId);
}

PageLayout* AlbumType::findPageType(qint32 pageTypeId) const
{
    return findOrFirst(pageTypes, pageTypeId);
}
