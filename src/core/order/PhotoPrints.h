#pragma once

#include "order/ProductList.h"

#include "order/PhotoPrint.h"
#include "order/PhotoPrintGroup.h"

#include <functional>
#include <memory>
#include <vector>

class Order;

// The photo print lines of the order with their priced group.
class PhotoPrints : public ProductList {
public:
    explicit PhotoPrints(Order* owner = nullptr);
    PhotoPrints(const PhotoPrints&) = delete;
    PhotoPrints& operator=(const PhotoPrints&) = delete;
    ~PhotoPrints();

    Order* owner() const { return m_owner; }

    // Takes over one reference of `picture`; the new photo becomes current.
    PhotoPrint* add(Picture* picture, PhotoSize* size, bool fit, bool correction, qint32 quantity,
                  Effect* effect);
    void remove(PhotoPrint* photo);
    // Frees every photo, then fires onCleared and the change event.
    void clear();
    int count() const { return static_cast<int>(m_items.size()); }
    PhotoPrint* items(int index) const;
    qint32 totalQuantity() const;
    double totalPrice() const;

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
