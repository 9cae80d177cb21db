#pragma once

#include <QString>

// One priced line of a group: the catalogue entry's name, the quantity and
// the price of every item of that entry.
class PriceLine {
public:
    double price = 0;
    qint32 quantity = 0;
    QString name;
};
