/*
 * Adds up photo quantities and prices per size, then raises lines that fall below their size's
 * minimum.
 */
#include "catalogue/TzqPhotosGroup.h"

#include "catalogue/TzqPhotoSize.h"
#include "catalogue/TzqPhotos.h"

void TzqPhotosGroup::Recalculate()
{
    Clear();
    for (int i = 0; i < m_photos->Count(); ++i) {
        const TzqPhoto* photo = m_photos->Items(i);
        const TzqPhotoSize* size = photo->size();
        TzqGroupValue& value = valueFor(size, size ? size->name : QString());
        value.quantity += photo->quantity();
        value.price += photo->Price();
    }
    // Needs the complete sums, since photos of one size share a minimum: 10 x 0.50 asks for 5.00,
    // so lines of 2.00 and 1.50 become 5.00 together.
    for (int i = 0; i < Count(); ++i) {
        const auto* size = static_cast<const TzqPhotoSize*>(entry(i));
        const double minimum = size ? size->minimumQuantity * size->unitPrice : 0;
        if (Values(i)->price < minimum)
            Values(i)->price = minimum;
    }
}
