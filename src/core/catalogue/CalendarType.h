#pragma once

#include "catalogue/CalendarPageLayout.h"
#include "catalogue/CalendarDesign.h"

#include <QString>
#include <memory>
#include <vector>

class PriceList;

// A calendar product of the price list (tag 9).
class CalendarType {
public:
    PriceList* owner = nullptr;
    std::vector<std::unique_ptr<CalendarPageLayout>> pages;
    std::vector<std::unique_ptr<CalendarDesign>> designs;
    qint32 id = 0;
    QString name;
    double pageWidth = 0;
    double pageHeight = 0;
    qint32 acceptableDpi = 0;
    qint32 goodDpi = 0;
    qint32 reserved = 0;
    double price = 0;
    double reservedReal = 0;

    // First match by id, else the first design, else none.
    CalendarDesign* findDesign(qint32 designId) const;
};
