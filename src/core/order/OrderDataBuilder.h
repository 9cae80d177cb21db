#pragma once

#include "order/OrderData.h"

class Albums;
class Calendars;
class PhotoPrints;
class Picture;
class Posters;

// The record form of the order's products. The packaging form names each
// picture by its packaged name and leaves out unfinished calendars and
// albums (keeping their list positions); the saving form keeps full paths
// and every product.
class OrderDataBuilder {
public:
    explicit OrderDataBuilder(bool packaging) : m_packaging(packaging) {}

    void addPhotos(OrderData& data, const PhotoPrints& photos) const;
    void addPosters(OrderData& data, const Posters& posters) const;
    void addCalendars(OrderData& data, const Calendars& calendars) const;
    void addAlbums(OrderData& data, const Albums& albums) const;

private:
    QString pathOf(const Picture* picture) const;

    bool m_packaging;
};
