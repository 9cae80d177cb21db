/*
 * Rebuilds the price lines from the finished calendars, adding each one's copies and price to the
 * line of its type.
 */
#include "order/CalendarGroup.h"

#include "catalogue/CalendarType.h"
#include "order/Calendars.h"

void CalendarGroup::recalculate()
{
    // The sums below only add, so old lines must go first. Two finished calendars of one type with
    // 2 and 3 copies give quantity 5.
    clear();
    for (int i = 0; i < m_calendars->count(); ++i) {
        const Calendar* calendar = m_calendars->items(i);
        if (!calendar->finished())
            continue;
        const CalendarType* type = calendar->calendarType();
        PriceLine& value = valueFor(type, type ? type->name : QString());
        value.quantity += calendar->copies();
        value.price += calendar->price();
    }
}
