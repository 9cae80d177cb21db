/*
 * Counts the rectangles of a page layout; whatever is not a picture counts as text, so the two
 * counts add up to all places.
 */
#include "catalogue/PageLayout.h"

#include <algorithm>

int PageLayout::pictureCount() const
{
    return static_cast<int>(std::count_if(places.begin(), places.end(),
                                          [](const auto& o) { return o->isPicture(); }));
}

int PageLayout::textCount() const
{
    return static_cast<int>(places.size()) - pictureCount();
}
