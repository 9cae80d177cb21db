#pragma once

#include "catalogue/PageLayout.h"
#include "catalogue/AlbumDesign.h"

#include <QString>
#include <memory>
#include <vector>

class PriceList;

// An album product of the price list (tag 8). Lengths in millimetres.
class AlbumType {
public:
    PriceList* owner = nullptr;
    std::vector<std::unique_ptr<AlbumDesign>> designs;
    std::vector<std::unique_ptr<PageLayout>> pageLayouts;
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
    AlbumDesign* findDesign(qint32 designId) const;
    PageLayout* findPageLayout(qint32 pageLayoutId) const;
};
