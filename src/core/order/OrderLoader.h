#pragma once

#include "order/OrderData.h"

class Order;

// Puts the products of a saved order into the order. A product whose
// picture file is gone (or is not given by a full path) is dropped; a
// calendar or album whose type the price list lacks is dropped with its
// pages, and the rest of the order still loads. No message is shown.
class OrderLoader {
public:
    static void apply(Order& order, const OrderData& data);

private:
    static bool usable(const QString& path);
    static void applyCalendar(Order& order, const OrderData::Calendar& record);
    static void applyAlbum(Order& order, const OrderData::Album& record);
};
