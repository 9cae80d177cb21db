/*
 * Builds a calendar's pages from its type, places and reorders pictures, and computes completeness
 * and price. The pages are created once in the constructor and afterwards only change places.
 * Edits made here are reported to the owning list, while setPagePicture() leaves the notification
 * to the page.
 */
#include "order/Calendar.h"

#include "catalogue/CalendarType.h"
#include "order/Calendars.h"
#include "order/Picture.h"

#include <algorithm>
#include <utility>

Calendar::Calendar(Calendars* owner, CalendarType* calendarType,
                         CalendarDesign* calendarDesign, qint32 copies)
    : m_owner(owner)
    , m_calendarType(calendarType)
    , m_design(calendarDesign)
    , m_copies(copies)
{
    // Without a type there are no pages, so finished() is true and price() is 0.
    if (!calendarType)
        return;
    for (const auto& layout : calendarType->pages)
        m_pages.push_back(std::make_unique<CalendarPage>(this, layout.get()));
}

Calendar::~Calendar() = default;

CalendarPage* Calendar::pages(int index) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(index)].get();
}

int Calendar::indexOf(const CalendarPage* page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].get() == page)
            return static_cast<int>(i);
    return -1;
}

void Calendar::setCopies(qint32 copies)
{
    m_copies = copies;
    changed();
}

void Calendar::setDesign(CalendarDesign* calendarDesign)
{
    m_design = calendarDesign;
    changed();
}

bool Calendar::setPagePicture(int index, Picture* picture, bool correction, Effect* effect,
                                 qint32 rotation)
{
    CalendarPage* page = pages(index);
    if (!page) {
        // The caller has already handed over its reference, so a bad index must release it here or
        // it would leak.
        if (picture)
            picture->release();
        return false;
    }
    page->setPicture(picture, rotation, correction, effect);
    return true;
}

void Calendar::movePage(int from, int to)
{
    if (from < 0 || from >= pageCount() || to < 0 || to >= pageCount() || from == to)
        return;
    const auto first = m_pages.begin();
    // The entries' pointers are exchanged, not their contents, so pointers to pages stay valid but
    // their indexes change.
    if (!m_pages[static_cast<size_t>(to)]->picture()) {
        std::swap(m_pages[static_cast<size_t>(from)], m_pages[static_cast<size_t>(to)]);
    } else if (from < to) {
        // Moving 0 to 2 turns A B C D into B C A D.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        // Moving 3 to 1 turns A B C D into A D B C.
        std::rotate(first + to, first + from, first + from + 1);
    }
    changed();
}

bool Calendar::finished() const
{
    return std::all_of(m_pages.begin(), m_pages.end(), [](const auto& page) { return page->picture(); });
}

double Calendar::price() const
{
    return priceFor(m_calendarType, m_copies);
}

double Calendar::priceFor(const CalendarType* calendarType, qint32 copies)
{
    return calendarType ? copies * calendarType->price : 0;
}

void Calendar::changed()
{
    if (m_owner)
        m_owner->changed();
}
