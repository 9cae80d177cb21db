#include "order/PosterGroup.h"

#include "catalogue/PosterMedium.h"
#include "order/Posters.h"

void PosterGroup::Recalculate()
{
    Clear();
    for (int i = 0; i < m_posters->Count(); ++i) {
        const Poster* poster = m_posters->Items(i);
        const PosterMedium* medium = poster->medium();
        PriceLine& value = valueFor(medium, medium ? medium->name : QString());
        value.quantity += poster->quantity();
        value.price += poster->Price();
    }
    for (int i = 0; i < Count(); ++i) {
        const auto* medium = static_cast<const PosterMedium*>(entry(i));
        if (medium && Values(i)->price < medium->minimumCharge)
            Values(i)->price = medium->minimumCharge;
    }
}
