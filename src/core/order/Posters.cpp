#include "order/Posters.h"

Posters::Posters(Order* owner)
    : m_owner(owner)
{
}

Posters::~Posters() = default;

Poster* Posters::Add(Picture* picture, PosterMedium* medium, Effect* effect, double width,
                           qint32 quantity)
{
    m_items.push_back(std::make_unique<Poster>(this, picture, medium, effect, quantity));
    m_current = m_items.back().get();
    m_current->applyWidth(width);
    Changed();
    return m_current;
}

void Posters::Remove(Poster* poster)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == poster) {
            if (m_current == poster)
                m_current = nullptr;
            m_items.erase(it);
            Changed();
            return;
        }
    }
}

void Posters::Clear()
{
    m_current = nullptr;
    m_items.clear();
    m_group.Recalculate();
}

Poster* Posters::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

qint32 Posters::TotalQuantity() const
{
    qint32 total = 0;
    for (const auto& poster : m_items)
        total += poster->quantity();
    return total;
}

double Posters::TotalPrice() const
{
    double total = 0;
    for (const auto& poster : m_items)
        total += poster->Price();
    return total;
}

void Posters::Changed()
{
    m_group.Recalculate();
    if (OnChange)
        OnChange();
    if (orderChanged)
        orderChanged();
}
