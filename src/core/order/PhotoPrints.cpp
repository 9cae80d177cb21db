/*
 * Keeps the photo lines in a vector that owns them and tracks the one added last. Adding and
 * removing end in changed(), clearing in cleared(); the totals are summed afresh on each call.
 */
#include "order/PhotoPrints.h"

PhotoPrints::PhotoPrints(Order* owner)
    : ProductList(m_group)
    , m_owner(owner)
{
}

PhotoPrints::~PhotoPrints() = default;

PhotoPrint* PhotoPrints::add(Picture* picture, PhotoSize* size, bool fit, bool correction, qint32 quantity,
                         Effect* effect)
{
    m_current = nullptr;
    auto photo = std::make_unique<PhotoPrint>(this, picture, size, fit, correction, quantity, effect);
    photo->checkAspect();
    m_items.push_back(std::move(photo));
    // Set before changed(), so that whoever reacts to it already finds the new photo as current.
    m_current = m_items.back().get();
    changed();
    return m_current;
}

void PhotoPrints::remove(PhotoPrint* photo)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == photo) {
            // Must happen before the erase frees the photo, or current() would dangle.
            if (m_current == photo)
                m_current = nullptr;
            m_items.erase(it);
            changed();
            return;
        }
    }
}

void PhotoPrints::clear()
{
    m_current = nullptr;
    m_items.clear();
    cleared();
}

PhotoPrint* PhotoPrints::items(int index) const
{
    // An index out of range, such as -1 or count(), gives null.
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

qint32 PhotoPrints::totalQuantity() const
{
    qint32 total = 0;
    for (const auto& photo : m_items)
        total += photo->quantity();
    return total;
}

double PhotoPrints::totalPrice() const
{
    double total = 0;
    for (const auto& photo : m_items)
        total += photo->price();
    return total;
}

