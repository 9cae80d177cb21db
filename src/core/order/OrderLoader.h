#pragma once

#include "order/OrderData.h"

#include <QList>
#include <QString>

class AlbumPage;
class Language;
class Order;

// Puts the products of a saved order into the order. A product whose
// picture file is gone (or is not given by a full path), or whose size,
// medium or type the price list lacks, is dropped, and the rest of the order
// still loads; so is a page picture of a calendar or album. Every drop is
// reported by `apply`, so that the caller can tell the user.
class OrderLoader {
public:
    // One product or page picture left out, and why.
    struct Drop {
        enum class Product { Photo, Poster, Calendar, Album };
        // The first four concern the picture, the rest the price list.
        enum class Reason { NotFullPath, PictureMissing, NotSupported, CannotPlace, NoSize, NoMedium, NoType, NoPageLayout };
        Product product = Product::Photo;
        int index = 0; // in its product list
        int page = -1; // of a calendar or album; -1 for the whole product
        int frame = -1; // picture frame of an album page; -1 otherwise
        Reason reason = Reason::PictureMissing;
        QString path; // of the picture
        qint32 id = 0; // the size, medium, type or page layout the price list lacks

        // The price list no longer offers what the product needs.
        bool notOffered() const { return reason >= Reason::NoSize; }
    };

    // Returns every product or page picture left out.
    static QList<Drop> apply(Order& order, const OrderData& data);
    // One English line: what (with its picture) and why.
    static QString describe(const Drop& drop);
    // The same in the language's words, for the customer.
    static QString text(const Drop& drop, const Language& language);

private:
    explicit OrderLoader(Order& order) : m_order(order) {}

    // False, with the reason, unless `path` names an existing file by a full path.
    static bool pictureUsable(const QString& path, Drop::Reason& reason);
    static bool showsPicture(const Drop& drop);
    void applyPhoto(int index, const OrderData::Photo& record);
    void applyPoster(int index, const OrderData::Poster& record);
    void applyCalendar(int index, const OrderData::Calendar& record);
    void applyAlbum(int index, const OrderData::Album& record);
    void applyAlbumPage(int index, int pageIndex, AlbumPage* page, const OrderData::AlbumPage& record);
    void drop(Drop drop);

    Order& m_order;
    QList<Drop> m_dropped;
};
