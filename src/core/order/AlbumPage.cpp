/*
 * Keeps a page's picture and text entries matched to the rectangles of its layout and puts
 * pictures into them. rebuild() adjusts the entries whenever a layout is set. placeFile() adds a
 * file to the order's Pictures and hands the result to placePicture(); both find the entry through
 * resolveSlot(). Entry i belongs to the i-th rectangle of its kind, which nthRectangle() looks up.
 */
#include "order/AlbumPage.h"

#include "order/Album.h"
#include "catalogue/PageLayout.h"
#include "order/Albums.h"
#include "order/Pictures.h"

#include <algorithm>

namespace {
const LayoutPlace* nthRectangle(const PageLayout* pageLayout, int index, bool picture)
{
    if (!pageLayout || index < 0)
        return nullptr;
    // `index` counts down on matching places only, as && skips the decrement for the other kind.
    // For places picture, text, picture and index 1, the first picture lowers it to 0 and the
    // third place is returned.
    for (const auto& place : pageLayout->places)
        if (place->isPicture() == picture && index-- == 0)
            return place.get();
    return nullptr;
}
}

AlbumPage::AlbumPage(Album* owner, PageLayout* pageLayout)
    : m_owner(owner)
    , m_pageLayout(pageLayout)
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

void AlbumPage::setPageLayout(PageLayout* pageLayout)
{
    m_pageLayout = pageLayout;
    rebuild();
    changed();
}

void AlbumPage::rebuild()
{
    // Without a layout both counts are 0 and every entry is dropped.
    const size_t pictureRects = m_pageLayout ? static_cast<size_t>(m_pageLayout->pictureCount()) : 0;
    const size_t textRects = m_pageLayout ? static_cast<size_t>(m_pageLayout->textCount()) : 0;
    while (m_pictures.size() > pictureRects)
        m_pictures.pop_back();
    while (m_texts.size() > textRects)
        m_texts.pop_back();
    while (m_pictures.size() < pictureRects)
        m_pictures.push_back(std::make_unique<AlbumPicture>(this));
    while (m_texts.size() < textRects)
        m_texts.push_back(std::make_unique<AlbumText>(this));
}

// Turns a slot into a valid index, or -1 if there is none. With 3 entries of which only the first
// is filled, slot -1 gives 1 and slot 5 gives -1; once all are filled, slot -1 gives 0.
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

bool AlbumPage::placePicture(int slot, Picture* picture, qint32 rotation, bool fit, bool correction,
                                Effect* effect)
{
    const int index = resolveSlot(slot);
    if (index < 0) {
        // The caller has handed over its reference, so it must be given back here or it would stay
        // counted.
        if (picture)
            picture->release();
        return false;
    }
    pictures(index)->setPicture(picture, effect, rotation, fit, correction);
    return true;
}

bool AlbumPage::placeFile(int slot, const QString& fileName, qint32 rotation, bool fit, bool correction,
                             Effect* effect)
{
    Pictures* store = m_owner->owner() ? m_owner->owner()->pictures() : nullptr;
    // The slot is tested before add(), so that a file with no place to go is not added to the
    // order's pictures.
    if (!store || resolveSlot(slot) < 0 || !Pictures::isSupportedPicture(fileName))
        return false;
    Picture* picture = store->add(fileName);
    return picture && placePicture(slot, picture, rotation, fit, correction, effect);
}

bool AlbumPage::finished() const
{
    // True for a page without picture entries; empty texts do not count.
    return std::all_of(m_pictures.begin(), m_pictures.end(), [](const auto& entry) { return entry->picture(); });
}

const LayoutPlace* AlbumPage::pictureRectangle(int index) const
{
    return nthRectangle(m_pageLayout, index, true);
}

const LayoutPlace* AlbumPage::textRectangle(int index) const
{
    return nthRectangle(m_pageLayout, index, false);
}

void AlbumPage::changed()
{
    // Goes straight to Albums, past the album, and does nothing if the album has no owner.
    if (m_owner->owner())
        m_owner->owner()->changed();
}
