/*
 * Owns the photo lines of an order and keeps their priced group in step. Add and Remove end in
 * Changed, which recalculates the group before the callbacks run, so handlers read up-to-date
 * lines. m_current is a plain pointer into m_items and is reset whenever its photo is removed.
 */
#include "catalogue/TzqPhotos.h"

TzqPhotos::TzqPhotos(TzqMainObj* owner)
    : m_owner(owner)
{
}

TzqPhotos::~TzqPhotos() = default;

TzqPhoto* TzqPhotos::Add(TzqPicture* picture, TzqPhotoSize* size, bool fit, bool correction, qint32 quantity,
                         TzqEffect* effect)
{
    // No photo is current while the new one renders its thumbnail and checks its aspect.
    m_current = nullptr;
    auto photo = std::make_unique<TzqPhoto>(this, picture, size, fit, correction, quantity, effect);
    photo->renderThumbnail();
    photo->checkAspect();
    m_items.push_back(std::move(photo));
    m_current = m_items.back().get();
    Changed();
    return m_current;
}

void TzqPhotos::Remove(TzqPhoto* photo)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == photo) {
            if (m_current == photo)
                m_current = nullptr;
            // Frees the photo and invalidates the iterator, so the loop must end here.
            m_items.erase(it);
            Changed();
            return;
        }
    }
}

void TzqPhotos::Clear()
{
    m_current = nullptr;
    m_items.clear();
    m_group.Recalculate();
}

TzqPhoto* TzqPhotos::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

qint32 TzqPhotos::TotalQuantity() const
{
    qint32 total = 0;
    for (const auto& photo : m_items)
        total += photo->quantity();
    return total;
}

// Sums the photos' own prices; minimum amounts applied in m_group are not included.
double TzqPhotos::TotalPrice() const
{
    double total = 0;
    for (const auto& photo : m_items)
        total += photo->Price();
    return total;
}

void TzqPhotos::Changed()
{
    m_group.Recalculate();
    if (OnChange)
        OnChange();
    if (orderChanged)
        orderChanged();
}
