#pragma once

#include "order/CalendarPage.h"

#include <memory>
#include <vector>

class Calendars;
class CalendarDesign;
class CalendarType;

// A calendar of the order: a type, a design, copies and one page entry per
// page layout of the type.
class Calendar {
public:
    // One page per layout of the type, in the type's order, correction on.
    Calendar(Calendars* owner, CalendarType* calendarType, CalendarDesign* calendarDesign,
                qint32 copies);
    Calendar(const Calendar&) = delete;
    Calendar& operator=(const Calendar&) = delete;
    ~Calendar();

    Calendars* owner() const { return m_owner; }
    CalendarType* calendarType() const { return m_calendarType; }
    CalendarDesign* calendarDesign() const { return m_design; }
    qint32 copies() const { return m_copies; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    CalendarPage* pages(int index) const;
    int indexOf(const CalendarPage* page) const;

    void setCopies(qint32 copies);
    void setDesign(CalendarDesign* calendarDesign);
    // Takes over one reference of `picture`; an index out of range gives it
    // back and returns false.
    bool setPagePicture(int index, Picture* picture, bool correction, Effect* effect, qint32 rotation);
    // Onto a page with a picture the entry is moved there (the pages between
    // shift); onto an empty page the two entries are exchanged. Entries keep
    // their layouts.
    void movePage(int from, int to);

    // Every page has a picture; a calendar without pages is finished.
    bool finished() const;
    // copies x the type's price.
    double price() const;
    static double priceFor(const CalendarType* calendarType, qint32 copies);

private:
    void changed();

    Calendars* m_owner;
    CalendarType* m_calendarType;
    CalendarDesign* m_design;
    qint32 m_copies;
    std::vector<std::unique_ptr<CalendarPage>> m_pages;
};
