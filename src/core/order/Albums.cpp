#include "order/Albums.h"

Albums::Albums(Order* owner, Pictures* pictures)
    : m_owner(owner)
    , m_pictures(pictures)
{
}

Albums::~Albums() = default;

Album* Albums::Add(AlbumType* albumType, AlbumDesign* albumTemplate, qint32 copies)
{
    m_items.push_back(std::make_unique<Album>(this, albumType, albumTemplate, copies));
    m_current = m_items.back().get();
    Changed();
    return m_current;
}

void Albums::Remove(Album* album)
{
    const int index = indexOf(album);
    if (index < 0)
        return;
    if (m_current == album)
        m_current = nullptr;
    m_items.erase(m_items.begin() + index);
    Changed();
}

void Albums::Clear()
{
    m_current = nullptr;
    m_items.clear();
    m_group.Recalculate();
}

Album* Albums::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

int Albums::indexOf(const Album* album) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == album)
            return static_cast<int>(i);
    return -1;
}

qint32 Albums::TotalCopies() const
{
    qint32 total = 0;
    for (const auto& album : m_items)
        total += album->copies();
    return total;
}

qint32 Albums::FinishedCopies() const
{
    qint32 total = 0;
    for (const auto& album : m_items)
        if (album->Finished())
            total += album->copies();
    return total;
}

int Albums::FinishedCount() const
{
    int count = 0;
    for (const auto& album : m_items)
        count += album->Finished() ? 1 : 0;
    return count;
}

double Albums::TotalPrice() const
{
    double total = 0;
    for (const auto& album : m_items)
        if (album->Finished())
            total += album->Price();
    return total;
}

void Albums::Changed()
{
    m_group.Recalculate();
    if (OnChange)
        OnChange();
    if (orderChanged)
        orderChanged();
}
