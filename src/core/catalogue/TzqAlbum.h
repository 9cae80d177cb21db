#pragma once

#include "catalogue/TzqAlbumPage.h"

#include <memory>
#include <vector>

class TzqAlbums;
class TzqAlbumTemplate;
class TzqAlbumType;

// An album of the order: an album type, a design, copies and its pages in
// album order. Page limits of the type are the editor's to enforce.
class TzqAlbum {
public:
    TzqAlbum(TzqAlbums* owner, TzqAlbumType* albumType, TzqAlbumTemplate* albumTemplate, qint32 copies);
    TzqAlbum(const TzqAlbum&) = delete;
    TzqAlbum& operator=(const TzqAlbum&) = delete;
    ~TzqAlbum();

    TzqAlbums* owner() const { return m_owner; }
    TzqAlbumType* albumType() const { return m_albumType; }
    TzqAlbumTemplate* albumTemplate() const { return m_template; }
    qint32 copies() const { return m_copies; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    TzqAlbumPage* Pages(int index) const;
    int indexOf(const TzqAlbumPage* page) const;
    // The page added last; none after its deletion.
    TzqAlbumPage* currentPage() const { return m_currentPage; }

    // Appends a page of the layout, makes it current, then Changed.
    TzqAlbumPage* AddPage(TzqAlbumPageType* pageType);
    void DeletePage(TzqAlbumPage* page);
    // Moves the page at `from` to `to`; out-of-range indexes do nothing.
    void MovePage(int from, int to);
    void SetCopies(qint32 copies);
    void SetTemplate(TzqAlbumTemplate* albumTemplate) { m_template = albumTemplate; }

    // At least one page and every page finished.
    bool Finished() const;
    // (pages x price per page + base price) x copies.
    double Price() const;

private:
    void changed();

    TzqAlbums* m_owner;
    TzqAlbumType* m_albumType;
    TzqAlbumTemplate* m_template;
    qint32 m_copies;
    std::vector<std::unique_ptr<TzqAlbumPage>> m_pages;
    TzqAlbumPage* m_currentPage = nullptr;
};
