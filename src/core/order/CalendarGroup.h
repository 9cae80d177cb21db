#pragma once

#include "order/PriceGroup.h"

class Calendars;

// Lines per calendar type of the finished calendars; no minimum.
class CalendarGroup : public PriceGroup {
public:
    explicit CalendarGroup(const Calendars* calendars) : m_calendars(calendars) {}
    void recalculate() override;

private:
    const Calendars* m_calendars;
};
