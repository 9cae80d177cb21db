#pragma once

#include "order/ProductList.h"

#include "order/Calendar.h"
#include "order/CalendarGroup.h"

#include <functional>
#include <memory>
#include <vector>

class Order;

// The calendars of the order with their priced group.
class Calendars : public ProductList {
public:
    explicit Calendars(Order* owner = nullptr);
    Calendars(const Calendars&) = delete;
    Calendars& operator=(const Calendars&) = delete;
    ~Calendars();

    Order* owner() const { return m_owner; }

    // Appends a calendar with empty pages and makes it current, then Changed.
    Calendar* add(CalendarType* calendarType, CalendarDesign* calendarDesign, qint32 copies);
    void remove(Calendar* calendar);
    // Frees every calendar, then fires onCleared and the change event.
    void clear();
    int count() const { return static_cast<int>(m_items.size()); }
    Calendar* items(int index) const;
    int indexOf(const Calendar* calendar) const;
    qint32 totalCopies() const;
    qint32 finishedCopies() const;
    int finishedCount() const;
    // Sum of the prices of the finished calendars.
    double totalPrice() const;

    CalendarGroup& group() { return m_group; }
    const CalendarGroup& group() const { return m_group; }
    Calendar* current() const { return m_current; }

private:
    Order* m_owner;
    std::vector<std::unique_ptr<Calendar>> m_items;
    CalendarGroup m_group{this};
    Calendar* m_current = nullptr;
};
