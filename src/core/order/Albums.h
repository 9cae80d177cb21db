#pragma once

#include "order/ProductList.h"

#include "order/Album.h"
#include "order/AlbumGroup.h"

#include <functional>
#include <memory>
#include <vector>

class Order;
class Pictures;

// The albums of the order with their priced group. `pictures` is the
// order's picture list, where pages put the files they are given.
class Albums : public ProductList {
public:
    explicit Albums(Order* owner = nullptr, Pictures* pictures = nullptr);
    Albums(const Albums&) = delete;
    Albums& operator=(const Albums&) = delete;
    ~Albums();

    Order* owner() const { return m_owner; }
    Pictures* pictures() const { return m_pictures; }

    // Appends an album without pages and makes it current, then Changed.
    Album* add(AlbumType* albumType, AlbumDesign* albumDesign, qint32 copies);
    void remove(Album* album);
    // Frees every album, then fires onCleared and the change event.
    void clear();
    int count() const { return static_cast<int>(m_items.size()); }
    Album* items(int index) const;
    int indexOf(const Album* album) const;
    qint32 totalCopies() const;
    qint32 finishedCopies() const;
    int finishedCount() const;
    // Sum of the prices of the finished albums.
    double totalPrice() const;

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
