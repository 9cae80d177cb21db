/*
 * Derives status lines from the present state of an order; nothing is kept between calls, so a
 * changed order needs a new call. `build` puts the price list and connection lines first, then
 * either the empty order line or the lines of `addOrderLines`. Its footer comes from the order's
 * own readiness checks and not from the lines, so warnings can stand above an "Order is OK".
 * `summary` is a separate, shorter list that adds suggestions for further products.
 */
#include "order/OrderStatusList.h"

#include "catalogue/AmountText.h"
#include "catalogue/SerialDate.h"
#include "codes/CouponCode.h"
#include "config/Language.h"
#include "order/Order.h"
#include "order/Picture.h"
#include "order/Pictures.h"

#include <QStringList>

namespace {

// Key and default text are read as Latin-1, so a default must not hold characters outside it.
QString statusText(const Language& language, const char* key, const char* defaultText)
{
    return language.text(QStringLiteral("status"), QString::fromLatin1(key), QString::fromLatin1(defaultText));
}

// A transport index the price list does not know gives no transport, and so asks for no address.
bool needsTransportAddress(const Order& order)
{
    const Transport* transport = order.priceList().findTransport(order.customer().transportIndex());
    return transport && transport->needsAddress;
}

void addCouponLine(QList<OrderStatusList::Line>& lines, const Order& order, const Language& language,
                   const QDateTime& now)
{
    const QString code = order.customer().couponCode();
    CouponCode coupon;
    // The order of the tests matters: `checkCoupon` fills `coupon`, which `couponUsable` then
    // reads. A code that is empty, wrong or not valid on the day adds no line at all.
    if (code.isEmpty() || checkCoupon(coupon, code) != 0 || !OrderStatusList::couponUsable(coupon, now))
        return;
    QString text;
    if (coupon.percent) {
        text = statusText(language, "019", "Your cupon is ok. Its bonus percent is: %f");
        text.replace(QStringLiteral("%f"), twoDecimalsNumber(coupon.value));
    } else {
        // The texts use "%f" and "%s", which `arg` does not know, hence `replace`. The currency
        // goes in last, so that nothing inside it is taken for a placeholder.
        text = statusText(language, "020", "Your cupon is ok. Its bonus is: %f %s");
        text.replace(QStringLiteral("%f"), twoDecimalsNumber(coupon.value));
        text.replace(QStringLiteral("%s"), order.priceList().currency);
    }
    lines.append({ OrderStatusList::Notice, text });
}

// One line naming the picture files that are cut short.
void addDamagedLine(QList<OrderStatusList::Line>& lines, const Order& order, const Language& language)
{
    QStringList names;
    const Pictures& pictures = order.pictures();
    // All damaged pictures share one warning: "a.jpg" and "b.jpg" appear as "a.jpg, b.jpg". With
    // none damaged there is no line.
    for (int i = 0; i < pictures.count(); ++i) {
        if (pictures.item(i)->damaged())
            names << pictures.item(i)->name();
    }
    if (!names.isEmpty())
        lines.append({ OrderStatusList::Warning,
                       OrderStatusList::damagedText(language).arg(names.join(QStringLiteral(", "))) });
}

void addOrderLines(QList<OrderStatusList::Line>& lines, const Order& order, const Language& language,
                   const QDateTime& now)
{
    const Customer& customer = order.customer();
    using L = OrderStatusList;
    // An index of -1 means that no transport is chosen. The address is asked for only after a
    // choice, so at most one of these two lines appears.
    if (customer.transportIndex() == -1)
        lines.append({ L::Missing, statusText(language, "014", "Choose a transport mode!") });
    else if (needsTransportAddress(order) && !customer.transportAddress().isComplete())
        lines.append({ L::Missing, statusText(language, "007", "Fill transport datas!") });
    if (!customer.personalComplete())
        lines.append({ L::Missing, statusText(language, "006", "Fill personal datas!") });
    if (customer.needBill() && !customer.billAddress().isComplete())
        lines.append({ L::Missing, statusText(language, "008", "Fill bill datas!") });
    // One unfinished calendar is enough: 2 finished of 3 gives the warning, while 0 of 0 gives
    // none. Albums follow the same rule.
    if (order.calendars().finishedCount() < order.calendars().count())
        lines.append({ L::Warning, statusText(language, "009", "You have not finished calendars!") });
    if (order.albums().finishedCount() < order.albums().count())
        lines.append({ L::Warning, statusText(language, "010", "You have not finished albums!") });
    // A total equal to the minimum passes; only a smaller one is reported.
    if (order.itemsTotal() < order.priceList().minimumOrderPrice)
        lines.append({ L::Warning, statusText(language, "013", "Minimum order price!") });
    addDamagedLine(lines, order, language);
    addCouponLine(lines, order, language, now);
}

}

OrderStatusList OrderStatusList::build(const Order& order, const Language& language, bool isOnline,
                                       const QDateTime& now)
{
    OrderStatusList status;
    const QDateTime expiry = SerialDate::toDateTime(order.priceList().expiryDate);
    // Only the days are compared, so the list is good through the whole of its expiry day and
    // expired from the next. An expiry that is not a valid date counts as expired.
    if (!expiry.isValid() || now.date() > expiry.date())
        status.lines.append({ Warning, statusText(language, "004", "Price list is expired!") });
    if (!isOnline)
        status.lines.append({ Notice, statusText(language, "005", "You are offline!") });
    // For an empty order this line replaces the order checks, which would otherwise ask for
    // address and transport too early.
    if (order.isEmpty())
        status.lines.append({ Missing, statusText(language, "003", "Empty order!") });
    else
        addOrderLines(status.lines, order, language, now);

    // Both conditions are needed: something that can be ordered, and customer data that is ready
    // under this price list.
    if (order.hasOrderableItems() && order.customer().readyToOrder(&order.priceList()))
        status.footer = { Ok, statusText(language, "001", "Order is OK") };
    else
        status.footer = { Missing, statusText(language, "002", "Order is not OK") };
    return status;
}

// The "%1" is still in the returned text; the caller fills in the file names.
QString OrderStatusList::damagedText(const Language& language)
{
    return statusText(language, "030", "Damaged picture file, its missing part would print grey! %1");
}

// The time of day plays no part, only the date of `now`.
bool OrderStatusList::couponUsable(const CouponCode& coupon, const QDateTime& now)
{
    return couponValidOn(coupon, now.date());
}

// Here a total below the minimum is `Missing`, while `build` shows it as a `Warning`.
QList<OrderStatusList::Line> OrderStatusList::summary(const Order& order, const Language& language)
{
    QList<Line> lines;
    if (order.itemsTotal() < order.priceList().minimumOrderPrice)
        lines.append({ Missing, statusText(language, "013", "Minimum order price!") });
    if (order.calendars().finishedCount() < order.calendars().count())
        lines.append({ Warning, statusText(language, "009", "You have not finished calendars!") });
    if (order.albums().finishedCount() < order.albums().count())
        lines.append({ Warning, statusText(language, "010", "You have not finished albums!") });
    if (order.photos().count() == 0)
        lines.append({ Notice, statusText(language, "015", "Buy photos!") });
    if (order.posters().count() == 0)
        lines.append({ Notice, statusText(language, "016", "Buy posters!") });
    // Counts finished calendars, not started ones. With a single unfinished calendar both this
    // line and the warning above appear; the same goes for albums.
    if (order.calendars().finishedCount() == 0)
        lines.append({ Notice, statusText(language, "017", "Buy calendars!") });
    if (order.albums().finishedCount() == 0)
        lines.append({ Notice, statusText(language, "018", "Buy albums!") });
    // An empty line with -1 as its kind parts the order's own lines from the two fixed ones below.
    // These three are added every time, so the list is never empty.
    lines.append({ -1, QString() });
    lines.append({ Warning, language.text(QStringLiteral("standards"), QStringLiteral("020"), QStringLiteral("ATTENTION!")) });
    lines.append({ Warning, statusText(language, "021", "You can order several product in one package!") });
    return lines;
}
