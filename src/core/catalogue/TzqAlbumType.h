#pragma once

#include "catalogue/TzqAlbumPageType.h"
#include "catalogue/TzqAlbumTemplate.h"

#include <QString>
#include <memory>
#include <vector>

class TzqPriceList;

// An album product of the price list (tag 8). Lengths in millimetres.
class TzqAlbumType {
public:
    TzqPriceList* owner = nullptr;
    std::vector<std::unique_ptr<TzqAlbumTemplate>> templates;
    std::vector<std::unique_ptr<TzqAlbumPageType>> pageTypes;
    qint32 id = 0;
    QString name;
    double pageWidth = 0;
    double pageHeight = 0;
    qint32 minimumPages = 0;
    qint32 maximumPages = 0;
    qint32 acceptableDpi = 0;
    qint32 goodDpi = 0;
    qint32 reserved = 0;
    double basePrice = 0;
    double pricePerPage = 0;
    double reservedReal = 0;

    // First match by id, else the first element, else none.
    TzqAlbumTemplate* findTemplate(qint32 templateId) const;
    TzqAlbumPageType* findPageType(qint32 pageTypeId) const;
};
