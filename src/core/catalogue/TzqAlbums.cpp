/*
 * Owns the order's albums and keeps the group and the listeners in step with them. Add and Remove
 * alter the list first and then run Changed, so listeners see the finished state. Totals are
 * computed afresh from the albums on each call, with no cached sums to maintain.
 */
#include "catalogue/TzqAlbums.h"

TzqAlbums::TzqAlbums(TzqMainObj* owner, TzqPictures* pictures)
    : m_owner(owner)
    , m_pictures(pictures)
{
}

TzqAlbums::~TzqAlbums() = default;

TzqAlbum* TzqAlbums::Add(TzqAlbumType* albumType, TzqAlbumTemplate* albumTemplate, qint32 copies)
{
    m_items.push_back(std::make_unique<TzqAlbum>(this, albumType, albumTemplate, copies));
    // The album is held by unique_ptr, so this pointer stays valid when the vector grows.
    m_current = m_items.back().get();
    Changed();
    return m_current;
}

void TzqAlbums::Remove(TzqAlbum* album)
{
    const int index = indexOf(album);
    if (index < 0)
        return;
    // Cleared before the erase below destroys the album, so that current() never points to a freed
    // one during Changed.
    if (m_current == album)
        m_current = nullptr;
    m_items.erase(m_items.begin() + index);
    Changed();
}

void TzqAlbums::Clear()
{
    m_current = nullptr;
    m_items.clear();
    m_group.Recalculate();
}

TzqAlbum* TzqAlbums::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

// Compares addresses only; a null or foreign pointer gives -1, which makes Remove do nothing.
int TzqAlbums::indexOf(const TzqAlbum* album) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == album)
            return static_cast<int>(i);
    return -1;
}

qint32 TzqAlbums::TotalCopies() const
{
    qint32 total = 0;
    for (const auto& album : m_items)
        total += album->copies();
    return total;
}

// Sums copies, whereas FinishedCount counts albums: one finished album with 3 copies gives 3 here
// and 1 there.
qint32 TzqAlbums::FinishedCopies() const
{
    qint32 total = 0;
    for (const auto& album : m_items)
        if (album->Finished())
            total += album->copies();
    return total;
}

int TzqAlbums::FinishedCount() const
{
    int count = 0;
    for (const auto& album : m_items)
        count += album->Finished() ? 1 : 0;
    return count;
}

double TzqAlbums::TotalPrice() const
{
    double total = 0;
    for (const auto& album : m_items)
        if (album->Finished())
            total += album->Price();
    return total;
}

void TzqAlbums::Changed()
{
    // The group comes first so that both callbacks read current figures. Either callback may be
    // unset, and calling an empty std::function would throw.
    m_group.Recalculate();
    if (OnChange)
        OnChange();
    if (orderChanged)
        orderChanged();
}
