#include "order/PhotoPrintGroup.h"

#include "catalogue/PhotoSize.h"
#include "order/PhotoPrints.h"

void PhotoPrintGroup::Recalculate()
{
    Clear();
    for (int i = 0; i < m_photos->Count(); ++i) {
        const PhotoPrint* photo = m_photos->Items(i);
        const PhotoSize* size = photo->size();
        PriceLine& value = valueFor(size, size ? size->name : QString());
        value.quantity += photo->quantity();
        value.price += photo->Price();
    }
    for (int i = 0; i < Count(); ++i) {
        const auto* size = static_cast<const PhotoSize*>(entry(i));
        const double minimum = size ? size->minimumQuantity * size->unitPrice : 0;
        if (Values(i)->price < minimum)
            Values(i)->price = minimum;
    }
}
