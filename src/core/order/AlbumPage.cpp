#include "order/AlbumPage.h"

#include "order/Album.h"
#include "catalogue/PageLayout.h"
#include "order/Albums.h"
#include "order/Pictures.h"

#include <algorithm>

namespace {
const LayoutPlace* nthRectangle(const PageLayout* pageType, int index, bool picture)
{
    if (!pageType || index < 0)
        return nullptr;
    for (const auto& object : pageType->objects)
        if (object->isPicture() == picture && index-- == 0)
            return object.get();
    return nullptr;
}
}

AlbumPage::AlbumPage(Album* owner, PageLayout* pageType)
    : m_owner(owner)
    , m_pageType(pageType)
{
    rebuild();
}

AlbumPage::~AlbumPage() = default;

AlbumPicture* AlbumPage::pictures(int index) const
{
    if (index < 0 || index >= pictureCount())
        return nullptr;
    return m_pictures[static_cast<size_t>(index)].get();
}

AlbumText* AlbumPage::texts(int index) const
{
    if (index < 0 || index >= textCount())
        return nullptr;
    return m_texts[static_cast<size_t>(index)].get();
}

int AlbumPage::indexOf(const AlbumPicture* entry) const
{
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (m_pictures[i].get() == entry)
            return static_cast<int>(i);
    return -1;
}

void AlbumPage::SetPageType(PageLayout* pageType)
{
    m_pageType = pageType;
    rebuild();
}

void AlbumPage::rebuild()
{
    const size_t pictureRects = m_pageType ? static_cast<size_t>(m_pageType->pictureCount()) : 0;
    const size_t textRects = m_pageType ? static_cast<size_t>(m_pageType->textCount()) : 0;
    while (m_pictures.size() > pictureRects)
        m_pictures.pop_back();
    while (m_texts.size() > textRects)
        m_texts.pop_back();
    while (m_pictures.size() < pictureRects)
        m_pictures.push_back(std::make_unique<AlbumPicture>(this));
    while (m_texts.size() < textRects)
        m_texts.push_back(std::make_unique<AlbumText>(this));
}

int AlbumPage::resolveSlot(int slot) const
{
    if (slot == -1) {
        const auto empty = std::find_if(m_pictures.begin(), m_pictures.end(),
                                        [](const auto& entry) { return !entry->picture(); });
        return empty != m_pictures.end() ? static_cast<int>(empty - m_pictures.begin())
                                         : (m_pictures.empty() ? -1 : 0);
    }
    return slot >= 0 && slot < pictureCount() ? slot : -1;
}

bool AlbumPage::PlacePicture(int slot, Picture* picture, qint32 rotation, bool fit, bool correction,
                                Effect* effect)
{
    const int index = resolveSlot(slot);
    if (index < 0) {
        if (picture)
            picture->Release();
        return false;
    }
    pictures(index)->SetPicture(picture, effect, rotation, fit, correction);
    return true;
}

bool AlbumPage::PlaceFile(int slot, const QString& fileName, qint32 rotation, bool fit, bool correction,
                             Effect* effect)
{
    Pictures* store = m_owner->owner() ? m_owner->owner()->pictures() : nullptr;
    if (!store || resolveSlot(slot) < 0 || !Pictures::IsSupportedPicture(fileName))
        return false;
    Picture* picture = store->Add(fileName);
    return picture && PlacePicture(slot, picture, rotation, fit, correction, effect);
}

bool AlbumPage::Finished() const
{
    return std::all_of(m_pictures.begin(), m_pictures.end(), [](const auto& entry) { return entry->picture(); });
}

const LayoutPlace* AlbumPage::pictureRectangle(int index) const
{
    return nthRectangle(m_pageType, index, true);
}

const LayoutPlace* AlbumPage::textRectangle(int index) const
{
    return nthRectangle(m_pageType, index, false);
}

void AlbumPage::changed()
{
    if (m_owner->owner())
        m_owner->owner()->Changed();
}
