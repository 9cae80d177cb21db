#pragma once

#include <QString>

class PriceList;

// A poster medium of the price list (tag 7). Sides in centimetres, price per
// square metre, resolutions in dots per inch.
class PosterMedium {
public:
    PriceList* owner = nullptr;
    qint32 id = 0;
    QString name;
    double pricePerSquareMetre = 0;
    double reservedReal = 0;
    double minimumCharge = 0;
    double maxShortSideCm = 0;
    double maxLongSideCm = 0;
    qint32 acceptableDpi = 0;
    qint32 goodDpi = 0;
    qint32 reserved = 0;
};
