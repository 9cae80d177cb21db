#pragma once

#include "catalogue/TzqGroup.h"

class TzqCalendars;

// Lines per calendar type of the finished calendars; no minimum.
class TzqCalendarsGroup : public TzqGroup {
public:
    explicit TzqCalendarsGroup(const TzqCalendars* calendars) : m_calendars(calendars) {}
    void Recalculate() override;

private:
    const TzqCalendars* m_calendars;
};
