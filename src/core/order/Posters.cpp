/*
 * Owns the posters and reports each change of the list through ProductList, which has the group
 * priced again from these same items. Pointers handed out by add() and items() stay valid until
 * that poster is removed or the list is cleared.
 */
#include "order/Posters.h"

// The base gets m_group before it is constructed; that works because ProductList only stores the
// reference here.
Posters::Posters(Order* owner)
    : ProductList(m_group)
    , m_owner(owner)
{
}

Posters::~Posters() = default;

Poster* Posters::add(Picture* picture, PosterMedium* medium, Effect* effect, double width,
                           qint32 quantity)
{
    m_items.push_back(std::make_unique<Poster>(this, picture, medium, effect, quantity));
    m_current = m_items.back().get();
    // applyWidth() fires no event, so the listeners hear of the poster once, with its sides
    // already set.
    m_current->applyWidth(width);
    changed();
    return m_current;
}

void Posters::remove(Poster* poster)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == poster) {
            // Must come before the erase, which frees the poster.
            if (m_current == poster)
                m_current = nullptr;
            m_items.erase(it);
            changed();
            return;
        }
    }
}

void Posters::clear()
{
    m_current = nullptr;
    m_items.clear();
    cleared();
}

Poster* Posters::items(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

qint32 Posters::totalQuantity() const
{
    qint32 total = 0;
    for (const auto& poster : m_items)
        total += poster->quantity();
    return total;
}

double Posters::totalPrice() const
{
    double total = 0;
    for (const auto& poster : m_items)
        total += poster->price();
    return total;
}

