#pragma once

#include "order/OrderData.h"

#include <QStringList>

class AlbumPage;
class Order;

// Puts the products of a saved order into the order. A product whose
// picture file is gone (or is not given by a full path), or whose size,
// medium or type the price list lacks, is dropped, and the rest of the order
// still loads; so is a page picture of a calendar or album. Every drop is
// reported by `apply`, so that the caller can tell the user.
class OrderLoader {
public:
    // Returns one line per dropped product or page picture: what and why.
    static QStringList apply(Order& order, const OrderData& data);

private:
    explicit OrderLoader(Order& order) : m_order(order) {}

    // Empty when `path` names an existing file by a full path, else why not.
    static QString pictureProblem(const QString& path);
    void applyPhoto(int index, const OrderData::Photo& record);
    void applyPoster(int index, const OrderData::Poster& record);
    void applyCalendar(int index, const OrderData::Calendar& record);
    void applyAlbum(int index, const OrderData::Album& record);
    void applyAlbumPage(const QString& what, AlbumPage* page, const OrderData::AlbumPage& record);
    void drop(const QString& what, const QString& reason);

    Order& m_order;
    QStringList m_dropped;
};
