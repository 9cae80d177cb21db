#pragma once

#include <QString>

class PriceList;

// A photo print size of the price list (tag 6). Lengths in millimetres,
// resolutions in dots per inch, prices in the price list's currency.
class PhotoSize {
public:
    PriceList* owner = nullptr;
    qint32 id = 0;
    QString name;
    double unitPrice = 0;
    double reservedReal = 0;
    qint32 minimumQuantity = 0;
    double widthMm = 0;
    double heightMm = 0;
    qint32 acceptableDpi = 0;
    qint32 goodDpi = 0;
    qint32 reserved = 0;
    QString secondText;
};
