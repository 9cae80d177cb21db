#include "order/Calendars.h"

Calendars::Calendars(Order* owner)
    : m_owner(owner)
{
}

Calendars::~Calendars() = default;

Calendar* Calendars::Add(CalendarType* calendarType, CalendarDesign* calendarTemplate, qint32 copies)
{
    m_items.push_back(std::make_unique<Calendar>(this, calendarType, calendarTemplate, copies));
    m_current = m_items.back().get();
    Changed();
    return m_current;
}

void Calendars::Remove(Calendar* calendar)
{
    const int index = indexOf(calendar);
    if (index < 0)
        return;
    if (m_current == calendar)
        m_current = nullptr;
    m_items.erase(m_items.begin() + index);
    Changed();
}

void Calendars::Clear()
{
    m_current = nullptr;
    m_items.clear();
    m_group.Recalculate();
}

Calendar* Calendars::Items(int index) const
{
    if (index < 0 || index >= Count())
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

qint32 Calendars::TotalCopies() const
{
    qint32 total = 0;
    for (const auto& calendar : m_items)
        total += calendar->copies();
    return total;
}

qint32 Calendars::FinishedCopies() const
{
    qint32 total = 0;
    for (const auto& calendar : m_items)
        if (calendar->Finished())
            total += calendar->copies();
    return total;
}

int Calendars::FinishedCount() const
{
    int count = 0;
    for (const auto& calendar : m_items)
        count += calendar->Finished() ? 1 : 0;
    return count;
}

double Calendars::TotalPrice() const
{
    double total = 0;
    for (const auto& calendar : m_items)
        if (calendar->Finished())
            total += calendar->Price();
    return total;
}

void Calendars::Changed()
{
    m_group.Recalculate();
    if (OnChange)
        OnChange();
    if (orderChanged)
        orderChanged();
}
