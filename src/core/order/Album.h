#pragma once

#include "order/AlbumPage.h"

#include <memory>
#include <vector>

class Albums;
class AlbumDesign;
class AlbumType;

// An album of the order: an album type, a design, copies and its pages in
// album order. Page limits of the type are the editor's to enforce.
class Album {
public:
    Album(Albums* owner, AlbumType* albumType, AlbumDesign* albumDesign, qint32 copies);
    Album(const Album&) = delete;
    Album& operator=(const Album&) = delete;
    ~Album();

    Albums* owner() const { return m_owner; }
    AlbumType* albumType() const { return m_albumType; }
    AlbumDesign* albumDesign() const { return m_design; }
    qint32 copies() const { return m_copies; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    AlbumPage* pages(int index) const;
    int indexOf(const AlbumPage* page) const;
    // The page added last; none after its deletion.
    AlbumPage* currentPage() const { return m_currentPage; }

    // Appends a page of the layout, makes it current, then Changed.
    AlbumPage* addPage(PageLayout* pageLayout);
    void deletePage(AlbumPage* page);
    // Moves the page at `from` to `to`; out-of-range indexes do nothing.
    void movePage(int from, int to);
    void setCopies(qint32 copies);
    void setDesign(AlbumDesign* albumDesign);

    // At least one page and every page finished.
    bool finished() const;
    // (pages x price per page + base price) x copies.
    double price() const;
    static double priceFor(const AlbumType* albumType, int pages, qint32 copies);

private:
    void changed();

    Albums* m_owner;
    AlbumType* m_albumType;
    AlbumDesign* m_design;
    qint32 m_copies;
    std::vector<std::unique_ptr<AlbumPage>> m_pages;
    AlbumPage* m_currentPage = nullptr;
};
