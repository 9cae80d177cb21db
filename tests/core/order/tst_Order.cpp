/*
 * Tests the order as a whole: the products, the pictures they share, prices, change events, saving
 * state and the price list it holds. Each test fills the order's own price list by hand, adds
 * products that point into it and then looks at the sums or counts. Products refer to pictures by
 * count, so a file used twice is held once and goes with its last user. The image files are made
 * once at the start and used by all tests.
 */
#include "ModelFixture.h"
#include "order/Order.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;

namespace {
// Adds a fee table with the fixed fees 990, 490 and 0 and a transport that refers to it by id. The
// list owns both, and the transport's owner points back to the list that holds its table.
void addTransport(PriceList& list, qint32 id, qint32 transferId, double first, double second, double third)
{
    auto fees = std::make_unique<FeeTable>();
    fees->id = transferId;
    fees->firstLimit = first;
    fees->firstFee = 990;
    fees->secondLimit = second;
    fees->secondFee = 490;
    fees->thirdLimit = third;
    fees->thirdFee = 0;
    list.transfers.push_back(std::move(fees));
    auto transport = std::make_unique<Transport>();
    transport->owner = &list;
    transport->id = id;
    transport->name = QStringLiteral("courier");
    transport->transferId = transferId;
    list.transports.push_back(std::move(transport));
}
}

class tst_Order : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the other tests, which rely on the files made here.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = writePicture(m_dir.filePath(QStringLiteral("one.jpg")), QSize(300, 200));
        m_other = writePicture(m_dir.filePath(QStringLiteral("two.bmp")), QSize(200, 300), "BMP");
        // Plain text under a picture's name: the extension fits, so a refusal must come from the
        // content.
        m_text = m_dir.filePath(QStringLiteral("notes.jpg"));
        QFile file(m_text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text");
    }

    void pictureSharedAcrossProducts()
    {
        Order order;
        PhotoSize* size = addPhotoSize(order.priceList(), 1, 35);
        PosterMedium* medium = addPosterMedia(order.priceList(), 1, 8750);
        PhotoPrint* photo = order.addPhoto(m_file, size, true, false, 1, nullptr);
        Poster* poster = order.addPoster(m_file, medium, nullptr, 30, 1);
        QVERIFY(photo && poster);
        // The same file in a photo and a poster gives one picture with two references. Removing a
        // product drops one reference, and the picture leaves the list when the count reaches 0.
        QCOMPARE(order.pictures().count(), 1);
        QCOMPARE(order.pictures().item(0)->refCount(), 2);
        order.photos().remove(photo);
        QCOMPARE(order.pictures().count(), 1);
        QCOMPARE(order.pictures().item(0)->refCount(), 1);
        order.posters().remove(poster);
        QCOMPARE(order.pictures().count(), 0);
    }

    void unsupportedFilesAddNothing()
    {
        Order order;
        PhotoSize* size = addPhotoSize(order.priceList(), 1, 35);
        PosterMedium* medium = addPosterMedia(order.priceList(), 1, 8750);
        QVERIFY(order.addPhoto(m_file, size, true, false, 1, nullptr));
        QVERIFY(order.addPoster(m_file, medium, nullptr, 30, 1));
        QVERIFY(!order.addPhoto(m_text, size, true, false, 1, nullptr));
        // A refused photo leaves the photo list without a current item, while a refused poster
        // keeps the poster list's current one. Neither adds a line or a picture.
        QCOMPARE(order.photos().current(), nullptr);
        QVERIFY(!order.addPoster(m_text, medium, nullptr, 30, 1));
        QVERIFY(order.posters().current());
        QCOMPARE(order.photos().count(), 1);
        QCOMPARE(order.pictures().count(), 1);
    }

    void totals_data()
    {
        QTest::addColumn<int>("prints");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<int>("transport");
        QTest::addColumn<double>("itemsTotal");
        QTest::addColumn<double>("orderTotal");
        QTest::addColumn<double>("fee");
        // Prints at 100; fee brackets 1000 / 2000 / 3000 (990, 490, 0).
        QTest::newRow("empty order, minimum 1500") << 0 << 1500.0 << -1 << 0.0 << 1500.0 << 0.0;
        // 9 prints at 100 make 900, raised to the minimum of 1500. The fee is looked up for the
        // raised sum: 1500 is above 1000 and within 2000, which gives 490 and not 990.
        QTest::newRow("900 raised to 1500, fee for 1500") << 9 << 1500.0 << 61 << 900.0 << 1500.0 << 490.0;
        QTest::newRow("first bracket") << 9 << 0.0 << 61 << 900.0 << 900.0 << 990.0;
        // 2500 lies above the second limit but below the third, a gap no bracket covers; -1 marks
        // that there is no fee.
        QTest::newRow("no bracket") << 25 << 0.0 << 61 << 2500.0 << 2500.0 << -1.0;
        // The third limit works the other way round from the first two: its fee applies from 3000
        // upwards, with 3000 itself included.
        QTest::newRow("third bracket") << 30 << 0.0 << 61 << 3000.0 << 3000.0 << 0.0;
        QTest::newRow("unknown transport") << 9 << 0.0 << 77 << 900.0 << 900.0 << -1.0;
    }
    void totals()
    {
        QFETCH(int, prints);
        QFETCH(double, minimum);
        QFETCH(int, transport);
        QFETCH(double, itemsTotal);
        QFETCH(double, orderTotal);
        QFETCH(double, fee);
        Order order;
        order.priceList().minimumOrderPrice = minimum;
        addTransport(order.priceList(), 61, 1, 1000, 2000, 3000);
        PhotoSize* size = addPhotoSize(order.priceList(), 1, 100);
        // The first row has no products at all, so its total comes from the minimum price alone.
        if (prints > 0)
            order.addPhoto(m_file, size, true, false, prints, nullptr);
        order.customer().setTransportIndex(transport);
        QCOMPARE(order.itemsTotal(), itemsTotal);
        QCOMPARE(order.orderTotal(), orderTotal);
        QCOMPARE(order.transportPrice(), fee);
        QCOMPARE(order.grandTotal(), orderTotal + fee);
        QCOMPARE(order.transportName(), transport == 61 ? QStringLiteral("courier") : QString());
    }

    void feeTableWithoutBracket()
    {
        FeeTable fees;
        fees.firstLimit = 10000;
        fees.secondLimit = 20000;
        fees.thirdLimit = 30000;
        // 25000 is between the second limit and the third, the same gap as in the totals, tested
        // here without an order around it.
        QCOMPARE(fees.feeFor(25000), -1.0);
    }

    void unfinishedProductsAreNotOrderable()
    {
        Order order;
        // Two pages, so one picture is not enough to finish this calendar.
        CalendarType* calendarType = addCalendarType(order.priceList(), 1, 2, 4900);
        AlbumType* albumType = addAlbumType(order.priceList(), 1, {1});
        QVERIFY(order.isEmpty());
        Calendar* calendar = order.addCalendar(calendarType, calendarType->designs[0].get(), 5);
        QVERIFY(order.setCalendarPicture(calendar, 0, m_file, true, nullptr, 0));
        Album* album = order.addAlbum(albumType, albumType->designs[0].get(), 4);
        QVERIFY(order.addAlbumPage(album, 1));
        // Unfinished products are in the order, but they are neither priced nor orderable, so
        // isEmpty() and hasOrderableItems() answer different questions.
        QVERIFY(!order.isEmpty());
        QVERIFY(!order.hasOrderableItems());
        QCOMPARE(order.itemsTotal(), 0.0);
        // The picture is in the list, yet it does not count as used while the one product showing
        // it is unfinished.
        QVERIFY(!order.isPictureUsed(order.pictures().item(0)));
        QCOMPARE(order.usedPictureCount(), 0);

        // The second picture completes the calendar, and from now on both pictures count as used
        // and 5 * 4900 = 24500 is charged.
        QVERIFY(order.setCalendarPicture(calendar, 1, m_other, true, nullptr, 0));
        QVERIFY(order.hasOrderableItems());
        QCOMPARE(order.usedPictureCount(), 2);
        QCOMPARE(order.itemsTotal(), 5 * 4900.0);
        // The album becomes orderable with its page filled and adds (250 + 6000) * 4 = 25000,
        // which makes 49500. The picture is the one on the calendar's first page, hence the two
        // references.
        QVERIFY(order.setAlbumPicture(album->pages(0), 0, m_file, 0, false, true, 0));
        QCOMPARE(order.itemsTotal(), 5 * 4900.0 + (250 + 6000) * 4.0);
        QCOMPARE(order.pictures().item(0)->refCount(), 2);
    }

    void byIdOperations()
    {
        Order order;
        // The price list is still empty, so no id can be found and each call returns null instead
        // of a product.
        QVERIFY(!order.addCalendarById(1, 1, 1));
        QVERIFY(!order.addAlbumById(1, 1, 1));
        QVERIFY(!order.addPhotoById(m_file, 1, 0, 1, true, false));
        PriceList& list = order.priceList();
        addPhotoSize(list, 3, 35);
        addPosterMedia(list, 4, 8750);
        CalendarType* calendarType = addCalendarType(list, 5, 2, 4900);
        AlbumType* albumType = addAlbumType(list, 6, {2, 1}, 1);
        list.addBuiltInEffects(QStringLiteral("none"), QStringLiteral("grayscale"), QStringLiteral("sepia"));

        PhotoPrint* photo = order.addPhotoById(m_file, 3, 2, 4, false, true);
        QVERIFY(photo);
        // The effect is found by its id among the built-in ones added above.
        QCOMPARE(photo->effect()->id, 2);
        QCOMPARE(photo->quantity(), 4);
        QVERIFY(!photo->fit());
        QVERIFY(photo->correction());
        QVERIFY(!order.addPosterById(m_file, 9, 0, 30, 1));
        // The picture is 300 by 200, so a width of 30 gives a height of 30 * 200 / 300 = 20.
        QCOMPARE(order.addPosterById(m_file, 4, 0, 30, 2)->height(), 20.0);

        // An unknown design falls back to the type's first one, whereas an unknown calendar type,
        // as with id 8 below, is refused.
        Calendar* calendar = order.addCalendarById(5, 99, 2);
        QVERIFY(calendar);
        QCOMPARE(calendar->calendarDesign(), calendarType->designs[0].get());
        QVERIFY(!order.addCalendarById(8, 1, 1));
        // Calendar and page are given by position, counted from 0, while the effect is given by
        // id.
        QVERIFY(order.setCalendarPictureByIndex(0, 1, m_other, false, 1, 3));
        QCOMPARE(calendar->pages(1)->effectId(), 1);
        QCOMPARE(calendar->pages(1)->rotation(), 3);
        // Three refusals with one cause each: there is no second calendar, the calendar has pages
        // 0 and 1 but no 2, and the text file is no picture.
        QVERIFY(!order.setCalendarPictureByIndex(1, 0, m_other, false, 1, 0));
        QVERIFY(!order.setCalendarPictureByIndex(0, 2, m_other, false, 1, 0));
        QVERIFY(!order.setCalendarPictureByIndex(0, 0, m_text, false, 1, 0));

        Album* album = order.addAlbumById(6, 1, 1);
        QVERIFY(album);
        // Layout 2 is the second in the type's list, so the number passed is an id and not a
        // position.
        AlbumPage* page = order.addAlbumPage(album, 2);
        QCOMPARE(page->pageLayout(), albumType->pageLayouts[1].get());
        QVERIFY(order.setAlbumPicture(page, 0, m_file, 1, true, false, 2));
        QCOMPARE(page->pictures(0)->rotation(), 1);
        QVERIFY(!order.setAlbumPicture(page, 0, m_text, 1, true, false, 2));
        // The hook translates a font name into the family to use and answers with an empty text
        // for names it does not know. The page then stores the translated family, not the name
        // passed in.
        order.fontList = [](const QString& name) { return name == QStringLiteral("Sans") ? QStringLiteral("DejaVu Sans") : QString(); };
        QVERIFY(order.setAlbumText(page, 0, QStringLiteral("Nyár"), QStringLiteral("Sans"), true, 2, 0xff, 1, 12));
        QCOMPARE(page->texts(0)->fontFamily(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(page->texts(0)->text(), QStringLiteral("Nyár"));
        // Text 0 could be set, but the page has no text 1.
        QVERIFY(!order.setAlbumText(page, 1, QStringLiteral("x"), QStringLiteral("Sans"), false, 0, 0, 0, 12));
    }

    void changeEventsAndClearing()
    {
        Order order;
        int events = 0;
        order.onChange = [&] { ++events; };
        PhotoSize* size = addPhotoSize(order.priceList(), 1, 35);
        CalendarType* calendarType = addCalendarType(order.priceList(), 1, 1, 4900);
        order.addPhoto(m_file, size, true, false, 1, nullptr);
        QCOMPARE(events, 1);
        // Changes of the customer are passed on as changes of the order, so one handler sees both.
        order.customer().setPhone(QStringLiteral("+36 1 234 5678"));
        QCOMPARE(events, 2);
        order.setCalendarPicture(order.addCalendar(calendarType, nullptr, 1), 0, m_other, true, nullptr, 0);
        order.customer().setOrderID(QStringLiteral("ABC-DEFG-HIJ"));
        // Adding the calendar, its picture and the order id raised events as well, so counting
        // starts anew just before clearing.
        events = 0;
        order.clearOrder();
        QVERIFY(events >= 1);
        QVERIFY(order.isEmpty());
        QCOMPARE(order.pictures().count(), 0);
        QCOMPARE(order.customer().orderID(), QString());
        QCOMPARE(order.photos().group().count(), 0);
    }

    // Clearing tells each list's editor (onCleared, then its change) and
    // announces the order's change once; the empty order has nothing to save.
    void clearingTellsEveryListAndTheOrderOnce()
    {
        Order order;
        PhotoSize* size = addPhotoSize(order.priceList(), 1, 35);
        CalendarType* calendarType = addCalendarType(order.priceList(), 1, 1, 4900);
        QVERIFY(!order.hasUnsavedChanges());
        order.addPhoto(m_file, size, true, false, 2, nullptr);
        order.addCalendar(calendarType, nullptr, 1);
        order.customer().setOrderID(QStringLiteral("ABC-DEFG-HIJ"));
        QVERIFY(order.hasUnsavedChanges());
        // Marks the present state as saved. Editing the customer's phone afterwards does not count
        // as unsaved, but a new quantity in a product line does.
        order.markSaved();
        QVERIFY(!order.hasUnsavedChanges());
        order.customer().setPhone(QStringLiteral("+36 1 234 5678"));
        QVERIFY(!order.hasUnsavedChanges());
        order.photos().items(0)->setQuantity(3);
        QVERIFY(order.hasUnsavedChanges());

        QStringList told;
        int orderEvents = 0;
        // The handlers are set after the order is filled, so they record nothing but what
        // clearOrder() triggers. Photos and calendars are watched, the two lists that have items.
        order.photos().onCleared = [&] { told << QStringLiteral("photos cleared"); };
        order.photos().onChange = [&] { told << QStringLiteral("photos %1").arg(order.photos().totalQuantity()); };
        order.calendars().onCleared = [&] { told << QStringLiteral("calendars cleared"); };
        order.calendars().onChange = [&] { told << QStringLiteral("calendars %1").arg(order.calendars().count()); };
        order.onChange = [&] { ++orderEvents; };
        order.clearOrder();
        // For each list onCleared comes before onChange, and the totals are already 0 in onChange,
        // so a handler sees the emptied list. The lists are told one after the other, photos
        // first.
        QCOMPARE(told, (QStringList { QStringLiteral("photos cleared"), QStringLiteral("photos 0"),
                                      QStringLiteral("calendars cleared"), QStringLiteral("calendars 0") }));
        QCOMPARE(orderEvents, 1);
        QVERIFY(!order.hasUnsavedChanges());
    }

    // Loading many lines recalculates and announces each list once, so a
    // large saved order loads in linear time.
    void loadingChangesEachListOnce()
    {
        Order saved;
        PhotoSize* size = addPhotoSize(saved.priceList(), 1, 35);
        PosterMedium* medium = addPosterMedia(saved.priceList(), 1, 8750);
        for (int i = 0; i < 50; ++i) {
            // The quantities run 1, 2, 3, 1 and so on, 99 prints in 50 lines, so a quantity lost
            // in saving would change the total.
            saved.addPhoto(m_file, size, true, false, 1 + i % 3, nullptr);
            saved.addPoster(m_other, medium, nullptr, 30, 1);
        }
        const QString file = m_dir.filePath(QStringLiteral("many.zqs"));
        QVERIFY(saved.saveOrder(file, false));

        Order order;
        // The loading order gets the same sizes and media under the same ids, so that the saved
        // lines find their products.
        addPhotoSize(order.priceList(), 1, 35);
        addPosterMedia(order.priceList(), 1, 8750);
        int photoEvents = 0;
        int posterEvents = 0;
        int orderEvents = 0;
        // Set after the price list is filled and before loading, so all events counted belong to
        // loadOrder().
        order.photos().onChange = [&] { ++photoEvents; };
        order.posters().onChange = [&] { ++posterEvents; };
        order.onChange = [&] { ++orderEvents; };
        QVERIFY(order.loadOrder(file));
        // Each list announces itself once for its 50 lines, and the order's own count stays at 2
        // instead of growing with the lines.
        QCOMPARE(photoEvents, 1);
        QCOMPARE(posterEvents, 1);
        QCOMPARE(orderEvents, 2);
        QCOMPARE(order.photos().count(), 50);
        QCOMPARE(order.photos().totalQuantity(), saved.photos().totalQuantity());
        QCOMPARE(order.itemsTotal(), saved.itemsTotal());
    }

    void priceListReloadNeedsAnEmptyOrder()
    {
        Order order;
        // Loading a file that does not exist returns false, but lastError() stays 0, so the return
        // value is what tells of the failure.
        QVERIFY(!order.loadPriceList(m_dir.filePath(QStringLiteral("missing.zq3"))));
        QCOMPARE(order.lastError(), 0);
        PhotoSize* size = addPhotoSize(order.priceList(), 1, 35);
        AlbumType* bare = addAlbumType(order.priceList(), 2, {1});
        // An album type without designs is what pruning takes out of the list.
        bare->designs.clear();
        order.addPhoto(m_file, size, true, false, 1, nullptr);
        // With a photo in the order, pruning is refused and the album type stays: products point
        // into the price list, and its entries must not go while they are in use.
        QVERIFY(!order.prunePriceList());
        QCOMPARE(order.priceList().albumTypes.size(), size_t(1));
        // The photo size added above is still there afterwards, so the refused load has left the
        // list untouched.
        QVERIFY(!order.loadPriceList(m_dir.filePath(QStringLiteral("missing.zq3"))));
        QCOMPARE(order.priceList().photoSizes.size(), size_t(1));
        // Once the order is empty, the same call succeeds and removes the type.
        order.clearOrder();
        QVERIFY(order.prunePriceList());
        QCOMPARE(order.priceList().albumTypes.size(), size_t(0));
    }

private:
    // Lives as long as the test object, so the picture files stay available to all tests and are
    // deleted with it at the end.
    QTemporaryDir m_dir;
    QString m_file;
    QString m_other;
    QString m_text;
};

QTEST_GUILESS_MAIN(tst_Order)
#include "tst_Order.moc"
