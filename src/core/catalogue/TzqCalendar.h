#pragma once

#include "catalogue/TzqCalPage.h"

#include <memory>
#include <vector>

class TzqCalendars;
class TzqCalendarTemplate;
class TzqCalendarType;

// A calendar of the order: a type, a design, copies and one page entry per
// page layout of the type.
class TzqCalendar {
public:
    // One page per layout of the type, in the type's order, correction on.
    TzqCalendar(TzqCalendars* owner, TzqCalendarType* calendarType, TzqCalendarTemplate* calendarTemplate,
                qint32 copies);
    TzqCalendar(const TzqCalendar&) = delete;
    TzqCalendar& operator=(const TzqCalendar&) = delete;
    ~TzqCalendar();

    TzqCalendars* owner() const { return m_owner; }
    TzqCalendarType* calendarType() const { return m_calendarType; }
    TzqCalendarTemplate* calendarTemplate() const { return m_template; }
    qint32 copies() const { return m_copies; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    TzqCalPage* Pages(int index) const;
    int indexOf(const TzqCalPage* page) const;

    void SetCopies(qint32 copies);
    void SetTemplate(TzqCalendarTemplate* calendarTemplate);
    // Takes over one reference of `picture`; an index out of range gives it
    // back and returns false.
    bool SetPagePicture(int index, TzqPicture* picture, bool correction, TzqEffect* effect, qint32 rotation);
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

    TzqCalendars* m_owner;
    TzqCalendarType* m_calendarType;
    TzqCalendarTemplate* m_template;
    qint32 m_copies;
    std::vector<std::unique_ptr<TzqCalPage>> m_pages;
};
