/*
 * Tests the customer record and its three addresses, and the rule that decides when an order may
 * be sent. The helpers fill an address or the personal data with valid values, so each test can
 * take away or add one thing and see the verdict change. The ready check also needs a price list,
 * which is built by hand with transports that differ in id and in whether they need a delivery
 * address.
 */
#include "catalogue/PriceList.h"
#include "order/Customer.h"

#include <QTest>
#include <memory>

namespace {
// The list takes ownership of the transport. Its id is what the customer's transport index is
// matched against, not its position: index 1 below means the transport added first.
void addTransport(PriceList& list, qint32 id, bool needsAddress)
{
    auto transport = std::make_unique<Transport>();
    transport->id = id;
    transport->needsAddress = needsAddress;
    list.transports.push_back(std::move(transport));
}

void fill(Address& data)
{
    data.setName(QStringLiteral("Kovács Éva"));
    data.setZipCode(QStringLiteral("1111"));
    data.setCity(QStringLiteral("Győr"));
    data.setStreet(QStringLiteral("Fő utca 1."));
}

void makePersonal(Customer& customer)
{
    customer.setPhone(QStringLiteral("+36 1 234 5678"));
    customer.setEmail(QStringLiteral("eva@example.org"));
    fill(customer.address());
}
}

class tst_Customer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsWithoutTransport()
    {
        Customer customer;
        QCOMPARE(customer.transportIndex(), -1);
        QVERIFY(!customer.needBill());
        QVERIFY(!customer.personalComplete());
    }

    // Setters report through onChange, and a change inside a nested address reaches the customer's
    // handler too: five calls, five events. The partner id is stored without an event.
    void settersFireChangeExceptPartnerId()
    {
        Customer customer;
        int fired = 0;
        customer.onChange = [&fired] { ++fired; };
        customer.setPhone(QStringLiteral("1"));
        customer.setCouponCode(QStringLiteral("ABC"));
        customer.setNeedBill(true);
        customer.setTransportIndex(3);
        customer.billAddress().setCity(QStringLiteral("Pécs"));
        QCOMPARE(fired, 5);
        customer.setPartnerId(77);
        QCOMPARE(fired, 5);
        QCOMPARE(customer.partnerId(), 77);
        QCOMPARE(customer.billAddress().city(), QStringLiteral("Pécs"));
    }

    void addressCompleteNeedsAllFour()
    {
        Address data;
        fill(data);
        QVERIFY(data.isComplete());
        // One empty field out of the four is enough to make the address incomplete.
        data.setStreet(QString());
        QVERIFY(!data.isComplete());
    }

    void readyToOrder_data()
    {
        QTest::addColumn<qint32>("transport");
        QTest::addColumn<bool>("fillDelivery");
        QTest::addColumn<bool>("needBill");
        QTest::addColumn<bool>("fillBill");
        QTest::addColumn<bool>("ready");
        // The delivery address is filled here and in the next row, so the transport alone causes
        // the refusal.
        QTest::newRow("no transport") << -1 << true << false << false << false;
        QTest::newRow("unknown transport") << 99 << true << false << false << false;
        QTest::newRow("pick-up, no delivery address") << 1 << false << false << false << true;
        QTest::newRow("delivery without address") << 2 << false << false << false << false;
        QTest::newRow("delivery with address") << 2 << true << false << false << true;
        // Transport 1 needs no delivery address, which leaves the empty bill address as the one
        // reason to refuse.
        QTest::newRow("bill without address") << 1 << false << true << false << false;
        QTest::newRow("bill with address") << 1 << false << true << true << true;
    }

    void readyToOrder()
    {
        QFETCH(qint32, transport);
        QFETCH(bool, fillDelivery);
        QFETCH(bool, needBill);
        QFETCH(bool, fillBill);
        QFETCH(bool, ready);
        PriceList list;
        addTransport(list, 1, false);
        addTransport(list, 2, true);
        Customer customer;
        makePersonal(customer);
        customer.setTransportIndex(transport);
        if (fillDelivery)
            fill(customer.transportAddress());
        customer.setNeedBill(needBill);
        if (fillBill)
            fill(customer.billAddress());
        QCOMPARE(customer.readyToOrder(&list), ready);
    }

    void notReadyWithoutPersonalData()
    {
        PriceList list;
        addTransport(list, 1, false);
        Customer customer;
        makePersonal(customer);
        customer.setTransportIndex(1);
        QVERIFY(customer.readyToOrder(&list));
        // The customer is complete at this point, so the refusal comes from the missing price list
        // alone.
        QVERIFY(!customer.readyToOrder(nullptr));
        customer.setEmail(QString());
        QVERIFY(!customer.readyToOrder(&list));
    }
};

QTEST_GUILESS_MAIN(tst_Customer)
#include "tst_Customer.moc"
