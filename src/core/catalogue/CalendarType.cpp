#include "catalogue/CalendarType.h"

CalendarDesign* CalendarType::findTemplate(qint32 templateId) const
{
    for (const auto& t : templates)
        if (t->id == templateId)
            return t.get();
    return templates.empty() ? nullptr : templates.front().get();
}
