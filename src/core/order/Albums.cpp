/*
 * Owns the albums of an order, tracks the current one and sums copies and prices. Adding and
 * removing end in changed() and emptying ends in cleared(), both from the base class. The totals
 * are computed afresh on each call by walking the list, so there is no stored sum to keep in step.
 */
#include "order/Albums.h"

// The base is constructed before m_group, so its constructor may keep the reference but must not
// use the group yet.
Albums::Albums(Order* owner, Pictures* pictures)
    : ProductList(m_group)
    , m_owner(owner)
    , m_pictures(pictures)
{
}

Albums::~Albums() = default;

Album* Albums::add(AlbumType* albumType, AlbumDesign* albumDesign, qint32 copies)
{
    m_items.push_back(std::make_unique<Album>(this, albumType, albumDesign, copies));
    // The list holds pointers, so this address stays valid when the vector grows or other albums
    // are removed.
    m_current = m_items.back().get();
    changed();
    return m_current;
}

void Albums::remove(Album* album)
{
    const int index = indexOf(album);
    if (index < 0)
        return;
    // Erasing frees the album, so m_current must let go of it first. Callers must not use the
    // pointer afterwards either.
    if (m_current == album)
        m_current = nullptr;
    m_items.erase(m_items.begin() + index);
    changed();
}

void Albums::clear()
{
    m_current = nullptr;
    m_items.clear();
    cleared();
}

Album* Albums::items(int index) const
{
    if (index < 0 || index >= count())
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

qint32 Albums::totalCopies() const
{
    qint32 total = 0;
    for (const auto& album : m_items)
        total += album->copies();
    return total;
}

qint32 Albums::finishedCopies() const
{
    qint32 total = 0;
    for (const auto& album : m_items)
        if (album->finished())
            total += album->copies();
    return total;
}

int Albums::finishedCount() const
{
    int count = 0;
    for (const auto& album : m_items)
        count += album->finished() ? 1 : 0;
    return count;
}

double Albums::totalPrice() const
{
    double total = 0;
    for (const auto& album : m_items)
        if (album->finished())
            total += album->price();
    return total;
}

