/*
 * Adds up the posters by medium in two passes, first the sums and then the minimum charges, so the
 * group's total can be higher than the sum of the poster prices.
 */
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
    // The minimum applies to the finished sum: two posters of 3 each with a minimum of 10 cost 10,
    // not 20.
    for (int i = 0; i < count(); ++i) {
        const double minimum = minimumPrice(static_cast<const PosterMedium*>(entry(i)));
        if (values(i)->price < minimum)
            values(i)->price = minimum;
    }
}

double PosterGroup::minimumPrice(const PosterMedium* medium)
{
    return medium ? medium->minimumCharge : 0;
}
