/*
 * Adds up poster quantities and prices per medium, then raises lines that fall below the medium's
 * minimum charge.
 */
#include "catalogue/TzqPostersGroup.h"

#include "catalogue/TzqPosterMedia.h"
#include "catalogue/TzqPosters.h"

void TzqPostersGroup::Recalculate()
{
    Clear();
    for (int i = 0; i < m_posters->Count(); ++i) {
        const TzqPoster* poster = m_posters->Items(i);
        const TzqPosterMedia* medium = poster->medium();
        TzqGroupValue& value = valueFor(medium, medium ? medium->name : QString());
        value.quantity += poster->quantity();
        value.price += poster->Price();
    }
    // Runs on the finished sums, so posters of one medium share a single charge: 8 and 5 against a
    // minimum of 20 give 20, not 40.
    for (int i = 0; i < Count(); ++i) {
        const auto* medium = static_cast<const TzqPosterMedia*>(entry(i));
        if (medium && Values(i)->price < medium->minimumCharge)
            Values(i)->price = medium->minimumCharge;
    }
}
