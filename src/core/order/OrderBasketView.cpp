#include "order/OrderBasketView.h"

#include "catalogue/AmountText.h"
#include "config/Language.h"
#include "order/Order.h"

namespace {

QString countText(qint32 count, const QString& pieces)
{
    return QString::number(count) + pieces;
}

QList<OrderBasketView::Row> groupRows(const PriceGroup& group, const QString& pieces)
{
    QList<OrderBasketView::Row> rows;
    for (int i = 0; i < group.Count(); ++i) {
        const PriceLine* value = group.Values(i);
        rows.append({ value->name, countText(value->quantity, pieces), value->price, {} });
    }
    return rows;
}

QList<OrderBasketView::Row> albumRows(const Albums& albums, const QString& pieces)
{
    QList<OrderBasketView::Row> rows;
    for (int i = 0; i < albums.Count(); ++i) {
        const Album* album = albums.Items(i);
        const QString name = album->albumType() ? album->albumType()->name : QString();
        rows.append({ name, countText(album->copies(), pieces), album->Price(), {} });
    }
    return rows;
}

}

OrderBasketView OrderBasketView::build(const Order& order, const Language& language)
{
    const QString pieces = language.text(QStringLiteral("standards"), QStringLiteral("002"), QStringLiteral("pcs"));
    const QString products = QStringLiteral("products");
    OrderBasketView view;
    if (order.photos().Count() > 0)
        view.rows.append({ language.text(products, QStringLiteral("001"), QStringLiteral("Photo")),
                           countText(order.photos().TotalQuantity(), pieces), order.photos().TotalPrice(),
                           groupRows(order.photos().group(), pieces) });
    if (order.posters().Count() > 0)
        view.rows.append({ language.text(products, QStringLiteral("002"), QStringLiteral("Poster")),
                           countText(order.posters().TotalQuantity(), pieces), order.posters().TotalPrice(),
                           groupRows(order.posters().group(), pieces) });
    if (order.calendars().Count() > 0)
        view.rows.append({ language.text(products, QStringLiteral("003"), QStringLiteral("Calendar")),
                           countText(order.calendars().TotalCopies(), pieces), order.calendars().TotalPrice(),
                           groupRows(order.calendars().group(), pieces) });
    if (order.albums().Count() > 0)
        view.rows.append({ language.text(products, QStringLiteral("004"), QStringLiteral("Album")),
                           countText(order.albums().TotalCopies(), pieces), order.albums().TotalPrice(),
                           albumRows(order.albums(), pieces) });
    if (order.customer().transportIndex() != -1) {
        const double price = order.TransportPrice();
        view.rows.append({ language.text(QStringLiteral("frmOrder"), QStringLiteral("103.018"),
                                         QStringLiteral("Transfer")),
                           QString(), price, { { order.TransportName(), QString(), price, {} } } });
    }
    view.footer = AmountText(order.GrandTotal(), order.priceList().currency);
    return view;
}

QString OrderBasketView::caption(const Order& order, const QString& orderName)
{
    return order.IsEmpty() ? QStringLiteral("Lumora") : QStringLiteral("Lumora - ") + orderName;
}
