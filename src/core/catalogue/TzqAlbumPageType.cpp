/*
 * Counts a layout's picture rectangles by testing each object; every object that is not a picture
 * counts as text.
 */
#include "catalogue/TzqAlbumPageType.h"

#include <algorithm>

int TzqAlbumPageType::pictureCount() const
{
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [](const auto& o) { return o->isPicture(); }));
}

int TzqAlbumPageType::textCount() const
{
    return static_cast<int>(objects.size()) - pictureCount();
}
