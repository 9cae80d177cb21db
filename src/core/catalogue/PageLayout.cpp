#include "catalogue/PageLayout.h"

#include <algorithm>

int PageLayout::pictureCount() const
{
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [](const auto& o) { return o->isPicture(); }));
}

int PageLayout::textCount() const
{
    return static_cast<int>(objects.size()) - pictureCount();
}
