/*
 * Turns the current order into plain rows for display and changes nothing in the order. build
 * visits photos, posters, calendars, albums and then the transport, and takes every price from the
 * order's own totals instead of adding up rows. The helpers supply the child rows: groupRows from
 * the lines of a price group, albumRows from the albums themselves. The result is a copy of names,
 * count texts and prices, so it must be built again after the order changes.
 */
#include "order/OrderBasketView.h"

#include "catalogue/AmountText.h"
#include "config/Language.h"
#include "order/Order.h"

namespace {

// Gives one row for each line of the price group, in the group's order; an empty group gives no
// rows. The last field, the children, stays empty because the grid has two levels here.
QList<OrderBasketView::Row> groupRows(const PriceGroup& group, const QString& pieces)
{
    QList<OrderBasketView::Row> rows;
    for (int i = 0; i < group.count(); ++i) {
        const PriceLine* value = group.values(i);
        rows.append({ value->name, countText(value->quantity, pieces), value->price, {} });
    }
    return rows;
}

// Only finished albums are priced and ordered.
QList<OrderBasketView::Row> albumRows(const Albums& albums, const QString& pieces)
{
    // The rows follow the albums and not their price group, so two finished albums of the same
    // type stay two rows, each with its own copies and price.
    QList<OrderBasketView::Row> rows;
    for (int i = 0; i < albums.count(); ++i) {
        const Album* album = albums.items(i);
        if (!album->finished())
            continue;
        // An album without a type still gets its row, with an empty name, so that the child rows
        // keep matching the finished albums counted in the header.
        const QString name = album->albumType() ? album->albumType()->name : QString();
        rows.append({ name, countText(album->copies(), pieces), album->price(), {} });
    }
    return rows;
}

}

OrderBasketView OrderBasketView::build(const Order& order, const Language& language)
{
    const QString pieces = language.text(QStringLiteral("standards"), QStringLiteral("002"), QStringLiteral("pcs"));
    const QString products = QStringLiteral("products");
    OrderBasketView view;
    if (order.photos().count() > 0)
        view.rows.append({ language.text(products, QStringLiteral("001"), QStringLiteral("Photo")),
                           countText(order.photos().totalQuantity(), pieces), order.photos().group().totalPrice(),
                           groupRows(order.photos().group(), pieces) });
    if (order.posters().count() > 0)
        view.rows.append({ language.text(products, QStringLiteral("002"), QStringLiteral("Poster")),
                           countText(order.posters().totalQuantity(), pieces), order.posters().group().totalPrice(),
                           groupRows(order.posters().group(), pieces) });
    // The test counts unfinished calendars too, while the quantity shown comes from
    // finishedCopies. An order with one unfinished calendar therefore shows the header row but
    // adds nothing to its count. Albums below work the same way.
    if (order.calendars().count() > 0)
        view.rows.append({ language.text(products, QStringLiteral("003"), QStringLiteral("Calendar")),
                           countText(order.calendars().finishedCopies(), pieces), order.calendars().totalPrice(),
                           groupRows(order.calendars().group(), pieces) });
    if (order.albums().count() > 0)
        view.rows.append({ language.text(products, QStringLiteral("004"), QStringLiteral("Album")),
                           countText(order.albums().finishedCopies(), pieces), order.albums().totalPrice(),
                           albumRows(order.albums(), pieces) });
    // An index of -1 means that no transport has been chosen, and then there is no transport row.
    if (order.customer().transportIndex() != -1) {
        const double price = order.transportPrice();
        view.rows.append({ language.text(QStringLiteral("frmOrder"), QStringLiteral("103.018"),
                                         QStringLiteral("Transfer")),
                           QString(), price, { { order.transportName(), QString(), price, {} } } });
    }
    view.footer = amountText(order.grandTotal(), order.priceList().currency);
    return view;
}

QString OrderBasketView::caption(const Order& order, const QString& orderName)
{
    return order.isEmpty() ? QStringLiteral("Lumora") : QStringLiteral("Lumora - ") + orderName;
}
