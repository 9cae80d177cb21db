#pragma once

#include "order/OrderData.h"

#include <QStringList>

class PriceList;

// The prices of the items of an orders.data with a price list: what the lab
// charges for exactly the items it receives. The rules of the order's price
// groups: a photo size's line is raised to its minimum, a poster medium's
// line to the medium's minimum charge, and only finished calendars and
// albums count. Amounts in the price list's currency.
class OrderDataPrice {
public:
    explicit OrderDataPrice(const PriceList& priceList) : m_priceList(priceList) {}

    double itemsTotal(const OrderData& data) const;
    // itemsTotal raised to the price list's minimum order price.
    double orderTotal(const OrderData& data) const;
    // The items whose size, medium or type the price list lacks, as
    // "photo 1: size 12" (counted from 1).
    QStringList unknownEntries(const OrderData& data) const;

    static bool finished(const OrderData::Calendar& calendar);
    static bool finished(const OrderData::Album& album);

private:
    double photosTotal(const QList<OrderData::Photo>& photos) const;
    double postersTotal(const QList<OrderData::Poster>& posters) const;
    double calendarsTotal(const QList<OrderData::Calendar>& calendars) const;
    double albumsTotal(const QList<OrderData::Album>& albums) const;

    const PriceList& m_priceList;
};
