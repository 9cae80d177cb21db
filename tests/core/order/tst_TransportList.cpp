/*
 * Checks what TransportList::build makes of an order's price list: which transports stay for a
 * region and a medium, how they are sorted, and the title and price text of each entry. Every test
 * fills a fresh Order through fill, calls build and compares the ids alone or the texts of single
 * entries.
 */
#include "ModelFixture.h"
#include "catalogue/Transport.h"
#include "order/Order.h"
#include "order/TransportList.h"

#include <QTest>

using namespace ModelFixture;

namespace {

// id, region, title prefix
struct Row {
    qint32 id;
    qint32 region;
    const char* prefix;
};

// The price is 100 times the id, so a price text also shows which transport it came from: id 2
// gives "200 Ft".
void fill(Order& order, std::initializer_list<Row> rows)
{
    order.priceList().currency = QStringLiteral("Ft");
    for (const Row& row : rows) {
        Transport* transport = addTransport(order.priceList(), row.id, 100 * row.id);
        transport->mapRegion = row.region;
        transport->titlePrefix = QString::fromUtf8(row.prefix);
    }
}

QList<qint32> ids(const QList<TransportList::Entry>& entries)
{
    QList<qint32> list;
    for (const TransportList::Entry& entry : entries)
        list << entry.transport->id;
    return list;
}

}

class tst_TransportList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filterAndOrder_data()
    {
        QTest::addColumn<qint32>("region");
        QTest::addColumn<qint32>("mediaId");
        QTest::addColumn<QList<qint32>>("expected");

        // Id 1 leads although "Zala" would sort last; the rest follow by prefix, with the empty
        // one of id 2 first.
        QTest::newRow("all regions: by prefix, id 1 on top") << -1 << 0 << QList<qint32> { 1, 2, 5, 4, 3 };
        // Region 7 keeps ids 3 and 4 plus 2 and 5, whose region is -1; id 1 belongs to region 8
        // and drops out, top place or not.
        QTest::newRow("one region and those valid everywhere") << 7 << 0 << QList<qint32> { 2, 5, 4, 3 };
        QTest::newRow("region of id 1") << 8 << 0 << QList<qint32> { 1, 2, 5 };
        QTest::newRow("partner medium keeps ids 1 and 2") << -1 << 5 << QList<qint32> { 1, 2 };
        QTest::newRow("unknown region") << 99 << 0 << QList<qint32> { 2, 5 };
    }

    void filterAndOrder()
    {
        QFETCH(qint32, region);
        QFETCH(qint32, mediaId);
        QFETCH(QList<qint32>, expected);

        Order order;
        // Prefixes: id 2 none, 5 "b" (any case), 4 "Győr", 3 "Pest", 1 "Zala".
        fill(order, { { 3, 7, "Pest" }, { 1, 8, "Zala" }, { 2, -1, "" }, { 4, 7, "Győr" }, { 5, -1, "b" } });
        QCOMPARE(ids(TransportList::build(order, region, mediaId)), expected);
    }

    void titleAndPrice()
    {
        Order order;
        fill(order, { { 1, -1, "Budapest" }, { 2, -1, "" } });
        const QList<TransportList::Entry> entries = TransportList::build(order, -1, 0);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].title, QStringLiteral("Budapest - transport 1"));
        QCOMPARE(entries[0].price, QStringLiteral("100 Ft"));
        QCOMPARE(entries[1].title, QStringLiteral("transport 2"));
        QCOMPARE(entries[1].price, QStringLiteral("200 Ft"));
    }

    void missingFeeTable()
    {
        Order order;
        fill(order, { { 1, -1, "" } });
        // Points at a fee table that fill did not set up: the entry stays in the list and shows -1
        // as its price.
        order.priceList().transports.front()->transferId = 77;
        QCOMPARE(TransportList::build(order, -1, 0).front().price, QStringLiteral("-1 Ft"));
    }
};

QTEST_GUILESS_MAIN(tst_TransportList)
#include "tst_TransportList.moc"
