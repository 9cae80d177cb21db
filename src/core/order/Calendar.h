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
    Calendar(Calendars* owner, CalendarType* calendarType, CalendarDesign* calendarTemplate,
                qint32 copies);
    Calendar(const Calendar&) = delete;
    Calendar& operator=(const Calendar&) = delete;
    ~Calendar();

    Calendars* owner() const { return m_owner; }
    CalendarType* calendarType() const { return m_calendarType; }
    CalendarDesign* calendarTemplate() const { return m_template; }
    qint32 copies() const { return m_copies; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    CalendarPage* Pages(int index) const;
    int indexOf(const CalendarPage* page) const;

    void SetCopies(qint32 copies);
    void SetTemplate(CalendarDesign* calendarTemplate);
    // Takes over one reference of `picture`; an index out of range gives it
    // back and returns false.
    bool SetPagePicture(int index, Picture* picture, bool correction, Effect* effect, qint32 rotation);
    // Onto a page with a picture the entry is moved there (the pages between
    // shift); onto an empty page the two entries are exchanged. Entries keep
    // their layouts.
    void MovePage(int from, int to);

    // Every page has a picture; a calendar without pages is finished.
    bool Finished() const;
    // copies x the type's price.
    double Price() const;

private:
    void changed();

    Calendars* m_owner;
    CalendarType* m_calendarType;
    CalendarDesign* m_template;
    qint32 m_copies;
    std::vector<std::unique_ptr<CalendarPage>> m_pages;
};
