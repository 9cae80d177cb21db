/*
 * Rebuilds the price lines in two passes: the first sums quantity and price per size, the second
 * applies the minimum to the finished sums.
 */
#include "order/PhotoPrintGroup.h"

#include "catalogue/PhotoSize.h"
#include "order/PhotoPrints.h"

void PhotoPrintGroup::recalculate()
{
    clear();
    for (int i = 0; i < m_photos->count(); ++i) {
        const PhotoPrint* photo = m_photos->items(i);
        const PhotoSize* size = photo->size();
        PriceLine& value = valueFor(size, size ? size->name : QString());
        value.quantity += photo->quantity();
        value.price += photo->price();
    }
    // With a minimum of 10 at 0.20, 4 photos for 0.80 become 2.00; the quantity stays 4.
    for (int i = 0; i < count(); ++i) {
        const double minimum = minimumPrice(static_cast<const PhotoSize*>(entry(i)));
        if (values(i)->price < minimum)
            values(i)->price = minimum;
    }
}

double PhotoPrintGroup::minimumPrice(const PhotoSize* size)
{
    return size ? size->minimumQuantity * size->unitPrice : 0;
}
