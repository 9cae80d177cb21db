/*
 * Checks how an order is turned into the basket's rows, footer and caption. The tests fill an
 * Order through the fixture's helpers, pass it with a Language to OrderBasketView::build, and
 * compare the result with amounts worked out by hand. Where nesting matters, the row tree is first
 * flattened to text lines, so that one comparison can cover names, counts, prices and order. Price
 * list entries have to be added before the products that point to them, and the tests that need a
 * picture share one folder.
 */
#include "ModelFixture.h"
#include "config/Language.h"
#include "order/OrderBasketView.h"
#include "order/Order.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace ModelFixture;

namespace {

// Works depth first: a row's own line comes before those of its children, which are indented by
// two more spaces per level. The fields are joined as name|count|price, so a row without a count
// shows two bars together, as in "Transfer||990".
QStringList flatten(const QList<OrderBasketView::Row>& rows, const QString& indent = QString())
{
    QStringList lines;
    for (const OrderBasketView::Row& row : rows) {
        lines << indent + row.name + QLatin1Char('|') + row.count + QLatin1Char('|') + QString::number(row.price);
        lines << flatten(row.children, indent + QStringLiteral("  "));
    }
    return lines;
}

}

class tst_OrderBasketView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so a missing picture is reported
        // once and not as a string of rejected products.
        QVERIFY(!m_folder.picture.isEmpty());
    }

    void emptyOrder()
    {
        Order order;
        order.priceList().currency = QStringLiteral("Ft");
        const OrderBasketView view = OrderBasketView::build(order, Language());
        QVERIFY(view.rows.isEmpty());
        QCOMPARE(view.footer, QStringLiteral("0 Ft"));
        // The name passed in does not appear in this caption. The next test passes another name
        // with a filled order and expects it after a dash.
        QCOMPARE(OrderBasketView::caption(order, QStringLiteral("noname")), QStringLiteral("Lumora"));
    }

    void kindsInOrderWithTheirLines()
    {
        Order order;
        PriceList& list = order.priceList();
        list.currency = QStringLiteral("Ft");
        PhotoSize* small = addPhotoSize(list, 1, 50);
        PhotoSize* large = addPhotoSize(list, 2, 200);
        CalendarType* calendarType = addCalendarType(list, 1, 1, 3000);
        addTransport(list, 7, 990)->name = QStringLiteral("courier");
        QVERIFY(order.addCalendar(calendarType, calendarType->designs[0].get(), 2));
        // The calendar type was made with one page, so this single picture completes the calendar.
        QVERIFY(order.setCalendarPicture(order.calendars().items(0), 0, m_folder.picture, false, nullptr, 0));
        QVERIFY(order.addPhoto(m_folder.picture, small, true, false, 3, nullptr));
        QVERIFY(order.addPhoto(m_folder.picture, large, true, false, 1, nullptr));
        // This repeats the first size after another one has come between. Both prints must land in
        // one row: 3 + 2 = 5 pieces at 50 make 250.
        QVERIFY(order.addPhoto(m_folder.picture, small, true, false, 2, nullptr));
        // This is the number given to addTransport above, not a position in the list, which would
        // be 0.
        order.customer().setTransportIndex(7);

        const OrderBasketView view = OrderBasketView::build(order, Language());
        QCOMPARE(flatten(view.rows), (QStringList {
                                         u"Photo|6 pcs|450"_s,
                                         u"  size 1|5 pcs|250"_s,
                                         u"  size 2|1 pcs|200"_s,
                                         u"Calendar|2 pcs|6000"_s,
                                         u"  calendar 1|2 pcs|6000"_s,
                                         u"Transfer||990"_s,
                                         u"  courier||990"_s,
                                     }));
        // The kind rows add up to the footer: 450 + 6000 + 990 = 7440. Their child rows are
        // details of the same amounts and must not be added again.
        QCOMPARE(view.footer, QStringLiteral("7440 Ft"));
        QCOMPARE(OrderBasketView::caption(order, QStringLiteral("Nyaralás")), QStringLiteral("Lumora - Nyaralás"));
    }

    // A size's minimum charge shows in its line, and the kind's price is
    // the sum of its lines, as the order total counts it.
    void kindPriceIsTheSumOfItsLines()
    {
        Order order;
        PriceList& list = order.priceList();
        list.currency = QStringLiteral("Ft");
        PhotoSize* small = addPhotoSize(list, 1, 59);
        // The three small prints below are charged as ten, 10 * 59 = 590 instead of 177, while the
        // count column still says 3 pcs. With the large print at 2490 the kind comes to 3080.
        small->minimumQuantity = 10;
        PhotoSize* large = addPhotoSize(list, 2, 2490);
        QVERIFY(order.addPhoto(m_folder.picture, small, true, false, 3, nullptr));
        QVERIFY(order.addPhoto(m_folder.picture, large, true, false, 1, nullptr));

        const OrderBasketView view = OrderBasketView::build(order, Language());
        QCOMPARE(flatten(view.rows), (QStringList {
                                         u"Photo|4 pcs|3080"_s,
                                         u"  size 1|3 pcs|590"_s,
                                         u"  size 2|1 pcs|2490"_s,
                                     }));
        QCOMPARE(view.footer, QStringLiteral("3080 Ft"));
    }

    // One row per finished album; an unfinished one is neither listed nor
    // counted, as in the totals.
    void oneAlbumRowPerFinishedAlbum()
    {
        Order order;
        AlbumType* type = addAlbumType(order.priceList(), 1, { 1 });
        type->name = QStringLiteral("Fotókönyv");
        for (const qint32 copies : {1, 3}) {
            Album* album = order.addAlbum(type, type->designs[0].get(), copies);
            // The layout has one picture place, so filling place 0 finishes the album.
            QVERIFY(album->addPage(type->pageLayouts[0].get())->placeFile(0, m_folder.picture, 0, false, true, nullptr));
        }
        order.addAlbum(type, type->designs[0].get(), 5)->addPage(type->pageLayouts[0].get());
        const QStringList lines = flatten(OrderBasketView::build(order, Language()).rows);
        QCOMPARE(lines.size(), 3);
        // The total is 1 + 3 = 4 pieces; the unfinished album's 5 copies would have made it 9.
        // Only the start of each line is compared, which leaves the price open.
        QVERIFY(lines[0].startsWith(QStringLiteral("Album|4 pcs|")));
        QVERIFY(lines[1].startsWith(QStringLiteral("  Fotókönyv|1 pcs|")));
        QVERIFY(lines[2].startsWith(QStringLiteral("  Fotókönyv|3 pcs|")));
    }

    void piecesTextFromTheLanguageFile()
    {
        const QString file = m_folder.dir.filePath(QStringLiteral("hu.lang"));
        QFile lang(file);
        QVERIFY(lang.open(QIODevice::WriteOnly));
        // The same key 002 serves two sections: under standards it is the text for pieces, under
        // products the name of the poster kind.
        lang.write("[standards]\n002= db\n[products]\n002=Poszter\n");
        // QFile buffers what is written, so the file must be closed before Language reads it
        // through its path.
        lang.close();
        Language language;
        QVERIFY(language.load(file));
        Order order;
        QVERIFY(order.addPoster(m_folder.picture, addPosterMedia(order.priceList(), 1, 10000), nullptr, 30, 2));
        const OrderBasketView view = OrderBasketView::build(order, language);
        QCOMPARE(view.rows.size(), 1);
        QCOMPARE(view.rows[0].name, QStringLiteral("Poszter"));
        // Values are trimmed by the INI reader, so the text follows the count directly.
        QCOMPARE(view.rows[0].count, QStringLiteral("2 db"));
    }

private:
    const PictureFolder m_folder;
};

QTEST_GUILESS_MAIN(tst_OrderBasketView)
#include "tst_OrderBasketView.moc"
