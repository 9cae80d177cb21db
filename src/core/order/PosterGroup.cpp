#include "order/PosterGroup.h"

#include "catalogue/PosterMedium.h"
#include "order/Posters.h"

void PosterGroup::recalculate()
{
    clear();
    for (int i = 0; i < m_posters->count(); ++i) {
        const Poster* poster = m_posters->items(i);
        const PosterMedium* medium = poster->medium();
        PriceLine& value = valueFor(medium, medium ? medium->name : QString());
        value.quantity += poster->quantity();
        value.price += poster->price();
    }
    for (int i = 0; i < count(); ++i) {
        const auto* medium = static_cast<const PosterMedium*>(entry(i));
        if (medium && values(i)->price < medium->minimumCharge)
            values(i)->price = medium->minimumCharge;
    }
}
