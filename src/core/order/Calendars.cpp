/*
 * Owns the calendars of an order, tracks the current one and computes totals. Each change to the
 * list ends in the base class's changed() or cleared(), after the list and the current pointer are
 * consistent. Edits inside a calendar or its pages arrive at the same changed(), because both call
 * it through their owner.
 */
#include "order/Calendars.h"

// Only a reference to m_group can be passed here; the group is constructed after the base, so the
// base constructor must not call it.
Calendars::Calendars(Order* owner)
    : ProductList(m_group)
    , m_owner(owner)
{
}

Calendars::~Calendars() = default;

Calendar* Calendars::add(CalendarType* calendarType, CalendarDesign* calendarDesign, qint32 copies)
{
    m_items.push_back(std::make_unique<Calendar>(this, calendarType, calendarDesign, copies));
    m_current = m_items.back().get();
    changed();
    return m_current;
}

void Calendars::remove(Calendar* calendar)
{
    const int index = indexOf(calendar);
    // A null pointer or a calendar of another list is not found and causes no event.
    if (index < 0)
        return;
    if (m_current == calendar)
        m_current = nullptr;
    m_items.erase(m_items.begin() + index);
    changed();
}

void Calendars::clear()
{
    // Reset before the items are freed, so current() never returns a freed calendar.
    m_current = nullptr;
    m_items.clear();
    cleared();
}

Calendar* Calendars::items(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

int Calendars::indexOf(const Calendar* calendar) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == calendar)
            return static_cast<int>(i);
    return -1;
}

qint32 Calendars::totalCopies() const
{
    qint32 total = 0;
    for (const auto& calendar : m_items)
        total += calendar->copies();
    return total;
}

// A calendar without pages counts as finished, so its copies are included.
qint32 Calendars::finishedCopies() const
{
    qint32 total = 0;
    for (const auto& calendar : m_items)
        if (calendar->finished())
            total += calendar->copies();
    return total;
}

int Calendars::finishedCount() const
{
    int count = 0;
    for (const auto& calendar : m_items)
        count += calendar->finished() ? 1 : 0;
    return count;
}

double Calendars::totalPrice() const
{
    double total = 0;
    // price() already contains the copies, so it is not multiplied again: 3 copies at 10 add 30.
    for (const auto& calendar : m_items)
        if (calendar->finished())
            total += calendar->price();
    return total;
}

