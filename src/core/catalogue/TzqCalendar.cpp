/*
 * Manages the pages, design and copy count of one calendar. The constructor creates the page
 * entries from the type's layouts, and SetPagePicture and MovePage then work on those entries by
 * index. SetCopies and SetTemplate report to the owning list through changed(), which does nothing
 * for a calendar without an owner.
 */
#include "catalogue/TzqCalendar.h"

#include "catalogue/TzqCalendarType.h"
#include "catalogue/TzqCalendars.h"
#include "order/TzqPicture.h"

#include <algorithm>
#include <utility>

TzqCalendar::TzqCalendar(TzqCalendars* owner, TzqCalendarType* calendarType,
                         TzqCalendarTemplate* calendarTemplate, qint32 copies)
    : m_owner(owner)
    , m_calendarType(calendarType)
    , m_template(calendarTemplate)
    , m_copies(copies)
{
    // Without a type there are no pages, so Finished() is true and Price() is 0.
    if (!calendarType)
        return;
    for (const auto& layout : calendarType->pages)
        m_pages.push_back(std::make_unique<TzqCalPage>(this, layout.get()));
}

TzqCalendar::~TzqCalendar() = default;

TzqCalPage* TzqCalendar::Pages(int index) const
{
    if (index < 0 || index >= PageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(index)].get();
}

int TzqCalendar::indexOf(const TzqCalPage* page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].get() == page)
            return static_cast<int>(i);
    return -1;
}

void TzqCalendar::SetCopies(qint32 copies)
{
    m_copies = copies;
    changed();
}

void TzqCalendar::SetTemplate(TzqCalendarTemplate* calendarTemplate)
{
    m_template = calendarTemplate;
    changed();
}

bool TzqCalendar::SetPagePicture(int index, TzqPicture* picture, bool correction, TzqEffect* effect,
                                 qint32 rotation)
{
    TzqCalPage* page = Pages(index);
    if (!page) {
        // The caller has already handed its reference over, so it is released even though no page
        // takes the picture; otherwise it would leak.
        if (picture)
            picture->Release();
        return false;
    }
    page->SetPicture(picture, rotation, correction, effect);
    return true;
}

void TzqCalendar::MovePage(int from, int to)
{
    if (from < 0 || from >= PageCount() || to < 0 || to >= PageCount() || from == to)
        return;
    const auto first = m_pages.begin();
    if (!m_pages[static_cast<size_t>(to)]->picture()) {
        std::swap(m_pages[static_cast<size_t>(from)], m_pages[static_cast<size_t>(to)]);
    } else if (from < to) {
        // Moving forward shifts the pages between one place down: from 1 to 3, A B C D becomes A C
        // D B.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        // Moving backward shifts them one place up: from 3 to 1, A B C D becomes A D B C.
        std::rotate(first + to, first + from, first + from + 1);
    }
}

bool TzqCalendar::Finished() const
{
    return std::all_of(m_pages.begin(), m_pages.end(), [](const auto& page) { return page->picture(); });
}

double TzqCalendar::Price() const
{
    return m_calendarType ? m_copies * m_calendarType->price : 0;
}

void TzqCalendar::changed()
{
    if (m_owner)
        m_owner->Changed();
}
