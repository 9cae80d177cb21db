#pragma once

#include <QList>
#include <QString>

class Order;
class Transport;

// The transports the order form lists under the map: those of one map
// region and those valid everywhere, sorted by title prefix with the
// transport of id 1 on top, each priced for the current order.
class TransportList {
public:
    static constexpr qint32 AllRegions = -1;

    struct Entry {
        const Transport* transport = nullptr;
        QString title;
        // The fee for the order total and the currency; -1 when no bracket
        // of the fee table applies.
        QString price;
    };

    // `mediaId` above 0 (an installation from a partner's medium) keeps only
    // the transports of id 1 and 2.
    static QList<Entry> build(const Order& order, qint32 region, qint32 mediaId);
    // The prefix, " - " and the name; the name alone without a prefix.
    static QString title(const Transport& transport);
    // The transport's fee for the order's total (orderTotal), -1 when no
    // bracket applies.
    static double price(const Order& order, const Transport& transport);
    // That fee with the currency, as the list shows it.
    static QString priceText(const Order& order, const Transport& transport);
};
