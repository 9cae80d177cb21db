#pragma once

#include "order/PhotoPrint.h"
#include "order/PhotoPrintGroup.h"

#include <functional>
#include <memory>
#include <vector>

class Order;

// The photo print lines of the order with their priced group.
class PhotoPrints {
public:
    explicit PhotoPrints(Order* owner = nullptr);
    PhotoPrints(const PhotoPrints&) = delete;
    PhotoPrints& operator=(const PhotoPrints&) = delete;
    ~PhotoPrints();

    Order* owner() const { return m_owner; }
    // Fired by Changed after the group is recalculated: first OnChange (the
    // editor), then orderChanged (the order's change event).
    std::function<void()> OnChange;
    std::function<void()> orderChanged;

    // Takes over one reference of `picture`; the new photo becomes current.
    PhotoPrint* Add(Picture* picture, PhotoSize* size, bool fit, bool correction, qint32 quantity,
                  Effect* effect);
    void Remove(PhotoPrint* photo);
    // Frees every photo and recalculates the group; fires no event.
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    PhotoPrint* Items(int index) const;
    qint32 TotalQuantity() const;
    double TotalPrice() const;
    void Changed();

    PhotoPrintGroup& group() { return m_group; }
    const PhotoPrintGroup& group() const { return m_group; }
    // The photo added last; none after clearCurrent or its removal.
    PhotoPrint* current() const { return m_current; }
    void clearCurrent() { m_current = nullptr; }

private:
    Order* m_owner;
    std::vector<std::unique_ptr<PhotoPrint>> m_items;
    PhotoPrintGroup m_group{this};
    PhotoPrint* m_current = nullptr;
};
