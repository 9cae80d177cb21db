/*
 * Keeps an album's pages in order and works out its price. The album owns its pages, so pointers
 * handed out by pages(), addPage() and currentPage() last only until the page is deleted. Changes
 * to the pages, design or copies made here end in changed(), which notifies the owning Albums.
 */
#include "order/Album.h"

#include "catalogue/AlbumType.h"
#include "order/Albums.h"

#include <algorithm>

Album::Album(Albums* owner, AlbumType* albumType, AlbumDesign* albumDesign, qint32 copies)
    : m_owner(owner)
    , m_albumType(albumType)
    , m_design(albumDesign)
    , m_copies(copies)
{
}

Album::~Album() = default;

AlbumPage* Album::pages(int index) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(index)].get();
}

int Album::indexOf(const AlbumPage* page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].get() == page)
            return static_cast<int>(i);
    return -1;
}

AlbumPage* Album::addPage(PageLayout* pageLayout)
{
    m_pages.push_back(std::make_unique<AlbumPage>(this, pageLayout));
    m_currentPage = m_pages.back().get();
    changed();
    return m_currentPage;
}

void Album::deletePage(AlbumPage* page)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    // Reset before erase(), which destroys the page and would leave m_currentPage dangling.
    if (m_currentPage == page)
        m_currentPage = nullptr;
    m_pages.erase(m_pages.begin() + index);
    changed();
}

void Album::movePage(int from, int to)
{
    if (from < 0 || from >= pageCount() || to < 0 || to >= pageCount() || from == to)
        return;
    auto page = std::move(m_pages[static_cast<size_t>(from)]);
    m_pages.erase(m_pages.begin() + from);
    // After the erase, `to` is the final index in either direction: moving 0 to 2 in A B C D gives
    // B C D, then B C A D.
    m_pages.insert(m_pages.begin() + to, std::move(page));
    changed();
}

void Album::setDesign(AlbumDesign* albumDesign)
{
    m_design = albumDesign;
    changed();
}

void Album::setCopies(qint32 copies)
{
    m_copies = copies;
    changed();
}

bool Album::finished() const
{
    // all_of() is true for an empty range, hence the separate test for pages.
    return !m_pages.empty()
        && std::all_of(m_pages.begin(), m_pages.end(), [](const auto& page) { return page->finished(); });
}

double Album::price() const
{
    return priceFor(m_albumType, pageCount(), m_copies);
}

double Album::priceFor(const AlbumType* albumType, int pages, qint32 copies)
{
    if (!albumType)
        return 0;
    // The base price counts once per copy: 20 pages at 0.50 with a base of 10 and 3 copies give
    // (10 + 10) x 3 = 60.
    return (pages * albumType->pricePerPage + albumType->basePrice) * copies;
}

void Album::changed()
{
    if (m_owner)
        m_owner->changed();
}
