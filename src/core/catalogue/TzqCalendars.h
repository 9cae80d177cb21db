#pragma once

#include "catalogue/TzqCalendar.h"
#include "catalogue/TzqCalendarsGroup.h"

#include <functional>
#include <memory>
#include <vector>

class TzqMainObj;

// The calendars of the order with their priced group.
class TzqCalendars {
public:
    explicit TzqCalendars(TzqMainObj* owner = nullptr);
    TzqCalendars(const TzqCalendars&) = delete;
    TzqCalendars& operator=(const TzqCalendars&) = delete;
    ~TzqCalendars();

    TzqMainObj* owner() const { return m_owner; }
    // Fired by Changed after the group is recalculated: OnChange (the
    // editor), then orderChanged (the order's change event).
    std::function<void()> OnChange;
    std::function<void()> orderChanged;

    // Appends a calendar with empty pages and makes it current, then Changed.
    TzqCalendar* Add(TzqCalendarType* calendarType, TzqCalendarTemplate* calendarTemplate, qint32 copies);
    void Remove(TzqCalendar* calendar);
    // Frees every calendar and recalculates the group; fires no event.
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    TzqCalendar* Items(int index) const;
    int indexOf(const TzqCalendar* calendar) const;
    qint32 TotalCopies() const;
    qint32 FinishedCopies() const;
    int FinishedCount() const;
    // Sum of the prices of the finished calendars.
    double TotalPrice() const;
    void Changed();

    TzqCalendarsGroup& group() { return m_group; }
    const TzqCalendarsGroup& group() const { return m_group; }
    TzqCalendar* current() const { return m_current; }

private:
    TzqMainObj* m_owner;
    std::vector<std::unique_ptr<TzqCalendar>> m_items;
    TzqCalendarsGroup m_group{this};
    TzqCalendar* m_current = nullptr;
};
