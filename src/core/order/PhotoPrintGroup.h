#pragma once

#include "order/PriceGroup.h"

class PhotoPrints;
class PhotoSize;

// Lines per photo size; a line below minimum quantity x unit price is raised
// to that amount.
class PhotoPrintGroup : public PriceGroup {
public:
    explicit PhotoPrintGroup(const PhotoPrints* photos) : m_photos(photos) {}
    void recalculate() override;
    // The least a line of the size costs.
    static double minimumPrice(const PhotoSize* size);

private:
    const PhotoPrints* m_photos;
};
