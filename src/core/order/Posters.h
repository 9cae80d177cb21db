#pragma once

#include "order/ProductList.h"

#include "order/Poster.h"
#include "order/PosterGroup.h"

#include <functional>
#include <memory>
#include <vector>

class Order;

// The poster lines of the order with their priced group.
class Posters : public ProductList {
public:
    explicit Posters(Order* owner = nullptr);
    Posters(const Posters&) = delete;
    Posters& operator=(const Posters&) = delete;
    ~Posters();

    Order* owner() const { return m_owner; }

    // Takes over one reference of `picture`; the new poster becomes current
    // and gets the width (its height derived, the medium's limits applied).
    Poster* add(Picture* picture, PosterMedium* medium, Effect* effect, double width,
                   qint32 quantity);
    void remove(Poster* poster);
    // Frees every poster, then fires onCleared and the change event.
    void clear();
    int count() const { return static_cast<int>(m_items.size()); }
    Poster* items(int index) const;
    qint32 totalQuantity() const;
    double totalPrice() const;

    PosterGroup& group() { return m_group; }
    const PosterGroup& group() const { return m_group; }
    // The poster added last; none after clearCurrent or its removal.
    Poster* current() const { return m_current; }
    void clearCurrent() { m_current = nullptr; }

private:
    Order* m_owner;
    std::vector<std::unique_ptr<Poster>> m_items;
    PosterGroup m_group{this};
    Poster* m_current = nullptr;
};
