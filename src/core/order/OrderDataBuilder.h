#pragma once

#include "order/OrderData.h"

class TzqAlbums;
class TzqCalendars;
class TzqPhotos;
class TzqPicture;
class TzqPosters;

// The record form of the order's products. The packaging form names each
// picture by its packaged name and leaves out unfinished calendars and
// albums (keeping their list positions); the saving form keeps full paths
// and every product.
class OrderDataBuilder {
public:
    explicit OrderDataBuilder(bool packaging) : m_packaging(packaging) {}

    void addPhotos(OrderData& data, const TzqPhotos& photos) const;
    void addPosters(OrderData& data, const TzqPosters& posters) const;
    void addCalendars(OrderData& data, const TzqCalendars& calendars) const;
    void addAlbums(OrderData& data, const TzqAlbums& albums) const;

private:
    QString pathOf(const TzqPicture* picture) const;

    bool m_packaging;
};
