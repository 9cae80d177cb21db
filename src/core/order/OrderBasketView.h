#pragma once

#include <QList>
#include <QString>

class Language;
class Order;

// The rows of the basket grids (the orders manager's and the order form's):
// name, count text, price. Built from the order on every change.
class OrderBasketView {
public:
    struct Row {
        QString name;
        QString count;
        double price = 0;
        QList<Row> children;
    };

    // Per product kind with at least one item (photo prints, posters,
    // calendars, albums, in this order): a header row with the kind's name,
    // total quantity + "pcs" and the kind's total price, and one child per
    // priced line (per finished album for albums); then, when a transport is
    // chosen, a transport row with one child naming it. Unfinished calendars
    // and albums are neither counted nor priced, as in the totals.
    QList<Row> rows;
    // Grand total with transport and the currency.
    QString footer;

    static OrderBasketView build(const Order& order, const Language& language);
    // "Lumora" for an empty order, else "Lumora - " + the order's name.
    static QString caption(const Order& order, const QString& orderName);
};
