/*
 * Fills an order, its price list and its customer from table rows and compares the lines and
 * footer that OrderStatusList::build returns. The connection state and the current time are passed
 * in, so the results depend on neither the network nor the day of the run. Further tests cover
 * unfinished products, the summary of other products to buy, and texts loaded from a language
 * file.
 */
#include "ModelFixture.h"
#include "catalogue/SerialDate.h"
#include "codes/CouponCode.h"
#include "config/Language.h"
#include "order/OrderStatusList.h"
#include "order/Order.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace ModelFixture;

namespace {

// Fixed clock for build(). Expiry dates in the rows are chosen around it: a price list of 2025 or
// a coupon of May 1, 2026 has expired, while a price list of 2027 or a coupon of December 31, 2026
// is still valid.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));

// PickUp and Courier are the ids given to addTransport in lines(), and the customer's transport
// index must match one of them; -1 stands for no choice.
enum Transport { NoTransport = -1, PickUp = 1, Courier = 2 };

void fill(Address& address)
{
    address.setName(QStringLiteral("Kiss Anna"));
    address.setZipCode(QStringLiteral("1011"));
    address.setCity(QStringLiteral("Budapest"));
    address.setStreet(QStringLiteral("Fő utca 1"));
}

// Produces a coupon text the way a customer would enter it. `value` is a percentage or an amount
// of money, depending on `percent`.
QString coupon(bool percent, double value, const QDate& expiry)
{
    CouponCode code;
    code.percent = percent;
    code.value = value;
    // A null QTime makes QDateTime use midnight, so the coupon's limit is the start of the expiry
    // day.
    code.expiry = SerialDate::fromDateTime(QDateTime(expiry, QTime()));
    return makeCoupon(code);
}

// Joins icon number and text, such as "1 Empty order!", so that one list comparison covers icons,
// wording and sequence.
QStringList texts(const OrderStatusList& status)
{
    QStringList result;
    for (const OrderStatusList::Line& line : status.lines)
        result << QString::number(line.icon) + QLatin1Char(' ') + line.text;
    return result;
}

}

class tst_OrderStatusList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, instead of each row with prints
        // failing in addPhoto.
        QVERIFY(!m_folder.picture.isEmpty());
    }

    void lines_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("expiryYear");
        QTest::addColumn<int>("prints");
        QTest::addColumn<int>("transport");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<bool>("deliveryAddress");
        QTest::addColumn<bool>("bill");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("footerIcon");

        // In `expected` the leading number is the line's icon. In these rows the footer has icon 1
        // exactly when some line has icon 1, and 0 otherwise.
        QTest::newRow("empty order") << true << 2027 << 0 << int(NoTransport) << false << false << false << 0.0
                                     << QString() << QStringList { u"1 Empty order!"_s } << 1;
        QTest::newRow("expired and offline come first")
            << false << 2025 << 0 << int(NoTransport) << false << false << false << 0.0 << QString()
            << QStringList { u"2 Price list is expired!"_s, u"3 You are offline!"_s, u"1 Empty order!"_s } << 1;
        // One print stays below the minimum of 1000. That line has icon 2 and comes after the
        // missing data.
        QTest::newRow("no transport, no personal data, below minimum")
            << true << 2027 << 1 << int(NoTransport) << false << false << false << 1000.0 << QString()
            << QStringList { u"1 Choose a transport mode!"_s, u"1 Fill personal datas!"_s, u"2 Minimum order price!"_s } << 1;
        QTest::newRow("courier without delivery address")
            << true << 2027 << 1 << int(Courier) << true << false << false << 0.0 << QString()
            << QStringList { u"1 Fill transport datas!"_s } << 1;
        QTest::newRow("pick-up needs no delivery address")
            << true << 2027 << 1 << int(PickUp) << true << false << false << 0.0 << QString() << QStringList() << 0;
        QTest::newRow("bill without billing address")
            << true << 2027 << 1 << int(PickUp) << true << false << true << 0.0 << QString()
            << QStringList { u"1 Fill bill datas!"_s } << 1;
        QTest::newRow("ready") << true << 2027 << 2 << int(Courier) << true << true << false << 0.0 << QString()
                               << QStringList() << 0;
        QTest::newRow("percent coupon")
            << true << 2027 << 1 << int(PickUp) << true << false << false << 0.0
            << coupon(true, 10, QDate(2026, 12, 31))
            << QStringList { u"3 Your cupon is ok. Its bonus percent is: 10.00"_s } << 0;
        // The amount is shown with two decimals and the price list's currency, which lines() sets
        // to "Ft".
        QTest::newRow("amount coupon")
            << true << 2027 << 1 << int(PickUp) << true << false << false << 0.0
            << coupon(false, 500, QDate(2026, 12, 31))
            << QStringList { u"3 Your cupon is ok. Its bonus is: 500.00 Ft"_s } << 0;
        // An expired or unreadable code adds no line and leaves the footer at 0, so it does not
        // hold up the order.
        QTest::newRow("expired coupon says nothing")
            << true << 2027 << 1 << int(PickUp) << true << false << false << 0.0
            << coupon(true, 10, QDate(2026, 5, 1)) << QStringList() << 0;
        QTest::newRow("damaged coupon says nothing")
            << true << 2027 << 1 << int(PickUp) << true << false << false << 0.0
            << QStringLiteral("AAAA-AAAA-AAAA-AAAA") << QStringList() << 0;
    }

    void lines()
    {
        QFETCH(bool, online);
        QFETCH(int, expiryYear);
        QFETCH(int, prints);
        QFETCH(int, transport);
        QFETCH(bool, personal);
        QFETCH(bool, deliveryAddress);
        QFETCH(bool, bill);
        QFETCH(double, minimum);
        QFETCH(QString, coupon);
        QFETCH(QStringList, expected);
        QFETCH(int, footerIcon);

        Order order;
        PriceList& list = order.priceList();
        list.currency = QStringLiteral("Ft");
        list.minimumOrderPrice = minimum;
        // The list expires at the start of January 1 of the given year.
        list.expiryDate = SerialDate::fromDateTime(QDateTime(QDate(expiryYear, 1, 1), QTime()));
        addTransport(list, PickUp);
        // The final argument makes this transport require a delivery address; pick-up is added
        // without it. The two rows without a delivery address rely on that difference.
        addTransport(list, Courier, 0, true);
        PhotoSize* size = addPhotoSize(list, 1, 100);
        // With 0 prints nothing is added at all, which is what makes the order count as empty.
        if (prints > 0)
            QVERIFY(order.addPhoto(m_folder.picture, size, true, false, prints, nullptr));
        Customer& customer = order.customer();
        customer.setTransportIndex(transport);
        // Address, phone and e-mail are filled or left out together, so the rows do not tell which
        // of them is missing.
        if (personal) {
            fill(customer.address());
            customer.setPhone(QStringLiteral("+36 1 234 5678"));
            customer.setEmail(QStringLiteral("anna@example.com"));
        }
        if (deliveryAddress)
            fill(customer.transportAddress());
        customer.setNeedBill(bill);
        customer.setCouponCode(coupon);

        const OrderStatusList status = OrderStatusList::build(order, Language(), online, now);
        QCOMPARE(texts(status), expected);
        QCOMPARE(status.footer.icon, footerIcon);
        QCOMPARE(status.footer.text, footerIcon == 0 ? QStringLiteral("Order is OK") : QStringLiteral("Order is not OK"));
    }

    void unfinishedCalendarsAndAlbums()
    {
        Order order;
        order.priceList().expiryDate = SerialDate::fromDateTime(QDateTime(QDate(2027, 1, 1), QTime()));
        CalendarType* calendarType = addCalendarType(order.priceList(), 1, 2, 3000);
        AlbumType* albumType = addAlbumType(order.priceList(), 1, { 1 });
        QVERIFY(order.addCalendar(calendarType, calendarType->designs[0].get(), 1));
        QVERIFY(order.addAlbum(albumType, albumType->designs[0].get(), 1));
        // The customer is left blank, so other lines appear as well; the test therefore looks for
        // its two lines instead of comparing the whole list.
        const QStringList lines = texts(OrderStatusList::build(order, Language(), true, now));
        QVERIFY(lines.contains(QStringLiteral("2 You have not finished calendars!")));
        QVERIFY(lines.contains(QStringLiteral("2 You have not finished albums!")));
    }

    void summaryOfPostersOnly()
    {
        Order order;
        PosterMedium* medium = addPosterMedia(order.priceList(), 1, 1000);
        QVERIFY(order.addPoster(m_folder.picture, medium, nullptr, 30, 1));
        QStringList lines;
        for (const OrderStatusList::Line& line : OrderStatusList::summary(order, Language()))
            lines << QString::number(line.icon) + QLatin1Char(' ') + line.text;
        // Each product group the order lacks gets a line, and posters get none because one is
        // ordered. The entry "-1 " is a line with icon -1 and no text, standing between the offers
        // and the notice.
        QCOMPARE(lines, (QStringList { u"3 Buy photos!"_s, u"3 Buy calendars!"_s, u"3 Buy albums!"_s, u"-1 "_s,
                                       u"2 ATTENTION!"_s, u"2 You can order several product in one package!"_s }));
    }

    void textsComeFromTheLanguageFile()
    {
        const QString file = m_folder.dir.filePath(QStringLiteral("test.lang"));
        QFile lang(file);
        QVERIFY(lang.open(QIODevice::WriteOnly));
        // The accented letters are written as single bytes, not UTF-8, and load() has to decode
        // them. A hex escape takes in every hex digit that follows, so a changed text must not put
        // a letter from a to f or a digit directly after one.
        lang.write("[status]\r\n003=\xDCres rendel\xE9s!\r\n002=Nem j\xF3\r\n");
        // Closing flushes the text to disk before Language opens the same file.
        lang.close();
        Language language;
        QVERIFY(language.load(file));
        Order order;
        order.priceList().expiryDate = SerialDate::fromDateTime(QDateTime(QDate(2027, 1, 1), QTime()));
        const OrderStatusList status = OrderStatusList::build(order, language, true, now);
        // Entry 003 replaces "Empty order!" and entry 002, below, "Order is not OK".
        QCOMPARE(texts(status), QStringList { QStringLiteral("1 Üres rendelés!") });
        QCOMPARE(status.footer.text, QStringLiteral("Nem jó"));
    }

private:
    // Shared by the tests and kept as long as the test object, so the picture's path stays valid
    // from row to row.
    const PictureFolder m_folder;
};

QTEST_GUILESS_MAIN(tst_OrderStatusList)
#include "tst_OrderStatusList.moc"
