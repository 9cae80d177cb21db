/*
 * Rebuilds one priced line per calendar type from the finished calendars, adding up copies and
 * prices; finished calendars without a type share one unnamed line.
 */
#include "catalogue/TzqCalendarsGroup.h"

#include "catalogue/TzqCalendarType.h"
#include "catalogue/TzqCalendars.h"

void TzqCalendarsGroup::Recalculate()
{
    Clear();
    for (int i = 0; i < m_calendars->Count(); ++i) {
        const TzqCalendar* calendar = m_calendars->Items(i);
        if (!calendar->Finished())
            continue;
        const TzqCalendarType* type = calendar->calendarType();
        TzqGroupValue& value = valueFor(type, type ? type->name : QString());
        value.quantity += calendar->copies();
        value.price += calendar->Price();
    }
}
