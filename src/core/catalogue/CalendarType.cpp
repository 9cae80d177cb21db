/*
 * Finds a design by linear search; the list keeps ownership of the result.
 */
#include "catalogue/CalendarType.h"

CalendarDesign* CalendarType::findDesign(qint32 designId) const
{
    for (const auto& t : designs)
        if (t->id == designId)
            return t.get();
    return designs.empty() ? nullptr : designs.front().get();
}
