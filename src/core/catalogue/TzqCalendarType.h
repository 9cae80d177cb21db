#pragma once

#include "catalogue/TzqCalendarPage.h"
#include "catalogue/TzqCalendarTemplate.h"

#include <QString>
#include <memory>
#include <vector>

class TzqPriceList;

// A calendar product of the price list (tag 9).
class TzqCalendarType {
public:
    TzqPriceList* owner = nullptr;
    std::vector<std::unique_ptr<TzqCalendarPage>> pages;
    std::vector<std::unique_ptr<TzqCalendarTemplate>> templates;
    qint32 id = 0;
    QString name;
    double pageWidth = 0;
    double pageHeight = 0;
    qint32 acceptableDpi = 0;
    qint32 goodDpi = 0;
    qint32 reserved = 0;
    double price = 0;
    double reservedReal = 0;

    // First match by id, else the first template, else none.
    TzqCalendarTemplate* findTemplate(qint32 templateId) const;
};
