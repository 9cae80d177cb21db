#pragma once

#include "catalogue/TzqAlbum.h"
#include "catalogue/TzqAlbumsGroup.h"

#include <functional>
#include <memory>
#include <vector>

class TzqMainObj;
class TzqPictures;

// The albums of the order with their priced group. `pictures` is the
// order's picture list, where pages put the files they are given.
class TzqAlbums {
public:
    explicit TzqAlbums(TzqMainObj* owner = nullptr, TzqPictures* pictures = nullptr);
    TzqAlbums(const TzqAlbums&) = delete;
    TzqAlbums& operator=(const TzqAlbums&) = delete;
    ~TzqAlbums();

    TzqMainObj* owner() const { return m_owner; }
    TzqPictures* pictures() const { return m_pictures; }
    // Fired by Changed after the group is recalculated: OnChange (the
    // editor), then orderChanged (the order's change event).
    std::function<void()> OnChange;
    std::function<void()> orderChanged;

    // Appends an album without pages and makes it current, then Changed.
    TzqAlbum* Add(TzqAlbumType* albumType, TzqAlbumTemplate* albumTemplate, qint32 copies);
    void Remove(TzqAlbum* album);
    // Frees every album and recalculates the group; fires no event.
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    TzqAlbum* Items(int index) const;
    int indexOf(const TzqAlbum* album) const;
    qint32 TotalCopies() const;
    qint32 FinishedCopies() const;
    int FinishedCount() const;
    // Sum of the prices of the finished albums.
    double TotalPrice() const;
    void Changed();

    TzqAlbumsGroup& group() { return m_group; }
    const TzqAlbumsGroup& group() const { return m_group; }
    TzqAlbum* current() const { return m_current; }

private:
    TzqMainObj* m_owner;
    TzqPictures* m_pictures;
    std::vector<std::unique_ptr<TzqAlbum>> m_items;
    TzqAlbumsGroup m_group{this};
    TzqAlbum* m_current = nullptr;
};
