#pragma once

#include <QString>

class PriceList;

// A delivery or pick-up option (tag 11).
class Transport {
public:
    PriceList* owner = nullptr;
    qint32 id = 0;
    QString shortText;
    qint32 mapRegion = -1; // -1: offered in every region
    QString detailLine1;
    QString detailLine2;
    QString email;
    QString linkText;
    QString linkTarget;
    QString titlePrefix;
    QString name;
    qint32 transferId = 0; // fee table
    bool needsAddress = false;
};
