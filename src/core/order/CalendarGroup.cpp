#include "order/CalendarGroup.h"

#include "catalogue/CalendarType.h"
#include "order/Calendars.h"

void CalendarGroup::Recalculate()
{
    Clear();
    for (int i = 0; i < m_calendars->Count(); ++i) {
        const Calendar* calendar = m_calendars->Items(i);
        if (!calendar->Finished())
            continue;
        const CalendarType* type = calendar->calendarType();
        PriceLine& value = valueFor(type, type ? type->name : QString());
        value.quantity += calendar->copies();
        value.price += calendar->Price();
    }
}
