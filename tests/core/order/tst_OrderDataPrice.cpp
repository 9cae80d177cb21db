/*
 * Prices orders twice, once by the order model and once from the flat records made out of it, and
 * checks that both ways give the same sums. The first test goes from the model through
 * Order::orderData to OrderDataPrice; the second fills the records by hand with ids that the price
 * list lacks. In both, the pricing object is built after the price list has been filled, and from
 * the same list that the order uses.
 */
#include "ModelFixture.h"
#include "catalogue/Effect.h"
#include "order/Order.h"
#include "order/OrderDataPrice.h"

#include <QTest>

using namespace ModelFixture;

// The price of the packaged records agrees with the order's own totals, line
// minimums, poster rounding and unfinished products included.
class tst_OrderDataPrice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void agreesWithTheOrder()
    {
        PictureFolder pictures;
        QVERIFY(!pictures.picture.isEmpty());
        Order order;
        PriceList& list = order.priceList();
        list.minimumOrderPrice = 100;
        list.priceRounding = 1;
        auto effect = std::make_unique<Effect>();
        effect->id = 1;
        effect->percent = 0.1;
        effect->fixed = 5;
        Effect* sepia = effect.get();
        list.effects.push_back(std::move(effect));
        PhotoSize* small = addPhotoSize(list, 1, 35, 20);
        PhotoSize* large = addPhotoSize(list, 2, 120);
        PosterMedium* paper = addPosterMedia(list, 1, 8750, 2000);
        PosterMedium* canvas = addPosterMedia(list, 2, 8750);
        CalendarType* calendarType = addCalendarType(list, 3, 2, 3990);
        AlbumType* albumType = addAlbumType(list, 4, {1});
        QVERIFY(order.addPhoto(pictures.picture, small, false, true, 10, nullptr));
        QVERIFY(order.addPhoto(pictures.picture, large, false, true, 3, sepia));
        QVERIFY(order.addPoster(pictures.picture, paper, nullptr, 20, 1));
        QVERIFY(order.addPoster(pictures.picture, canvas, sepia, 30, 2));
        Calendar* finished = order.addCalendar(calendarType, calendarType->designs[0].get(), 2);
        // A picture on each page makes this calendar finished. The one added after the loop gets
        // no picture, so the order holds both a priced and an unfinished calendar.
        for (int page = 0; page < finished->pageCount(); ++page)
            QVERIFY(order.setCalendarPicture(finished, page, pictures.picture, true, nullptr, 0));
        order.addCalendar(calendarType, calendarType->designs[0].get(), 5);
        Album* album = order.addAlbum(albumType, albumType->designs[0].get(), 2);
        album->addPage(albumType->pageLayouts[0].get())->placeFile(0, pictures.picture, 0, false, true, nullptr);
        // This page's single place stays empty, so this album is unfinished while the one before
        // it is complete.
        order.addAlbum(albumType, albumType->designs[0].get(), 1)->addPage(albumType->pageLayouts[0].get());

        const OrderDataPrice pricing(list);
        // The totals have to match whichever way the records are made, so both values of the flag
        // are tried.
        for (const bool packaging : {false, true}) {
            const OrderData data = order.orderData(packaging);
            QCOMPARE(pricing.itemsTotal(data), order.itemsTotal());
            QCOMPARE(pricing.orderTotal(data), order.orderTotal());
            QVERIFY(pricing.unknownEntries(data).isEmpty());
        }
    }

    void minimumAndUnknownEntries()
    {
        Order order;
        order.priceList().minimumOrderPrice = 1500;
        OrderData data;
        OrderData::Photo photo;
        // The price list has no sizes, so size 9 is unknown and its four copies add nothing.
        photo.sizeId = 9;
        photo.copies = 4;
        data.photos.append(photo);
        OrderData::Album album;
        album.typeId = 12;
        data.albums.append(album);
        const OrderDataPrice pricing(order.priceList());
        // QCOMPARE compares doubles relative to their size, so against 0.0 it accepts nothing but
        // an exact zero.
        QCOMPARE(pricing.itemsTotal(data), 0.0);
        // Items worth 0 are raised to the minimum order price of 1500.
        QCOMPARE(pricing.orderTotal(data), 1500.0);
        // Positions in the messages count from 1, so index 0 becomes "photo 1", and photos are
        // reported before albums.
        QCOMPARE(pricing.unknownEntries(data),
                 (QStringList {QStringLiteral("photo 1: size 9"), QStringLiteral("album 1: type 12")}));
    }
};

QTEST_GUILESS_MAIN(tst_OrderDataPrice)
#include "tst_OrderDataPrice.moc"
