#pragma once

#include "order/Album.h"
#include "order/AlbumGroup.h"

#include <functional>
#include <memory>
#include <vector>

class Order;
class Pictures;

// The albums of the order with their priced group. `pictures` is the
// order's picture list, where pages put the files they are given.
class Albums {
public:
    explicit Albums(Order* owner = nullptr, Pictures* pictures = nullptr);
    Albums(const Albums&) = delete;
    Albums& operator=(const Albums&) = delete;
    ~Albums();

    Order* owner() const { return m_owner; }
    Pictures* pictures() const { return m_pictures; }
    // Fired by Changed after the group is recalculated: OnChange (the
    // editor), then orderChanged (the order's change event).
    std::function<void()> OnChange;
    std::function<void()> orderChanged;

    // Appends an album without pages and makes it current, then Changed.
    Album* Add(AlbumType* albumType, AlbumDesign* albumTemplate, qint32 copies);
    void Remove(Album* album);
    // Frees every album and recalculates the group; fires no event.
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    Album* Items(int index) const;
    int indexOf(const Album* album) const;
    qint32 TotalCopies() const;
    qint32 FinishedCopies() const;
    int FinishedCount() const;
    // Sum of the prices of the finished albums.
    double TotalPrice() const;
    void Changed();

    AlbumGroup& group() { return m_group; }
    const AlbumGroup& group() const { return m_group; }
    Album* current() const { return m_current; }

private:
    Order* m_owner;
    Pictures* m_pictures;
    std::vector<std::unique_ptr<Album>> m_items;
    AlbumGroup m_group{this};
    Album* m_current = nullptr;
};
