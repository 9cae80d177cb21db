#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Language;
struct CouponCode;
class Order;

// The order form's status list: what still stands between the customer and
// an order, each line with an icon index of the status image list
// (0 ok, 1 missing data, 2 warning, 3 notice).
class OrderStatusList {
public:
    enum Icon { Ok = 0, Missing = 1, Warning = 2, Notice = 3 };

    struct Line {
        int icon = Missing;
        QString text;
    };

    QList<Line> lines;
    // "Order is OK" when the order can be sent, else "Order is not OK".
    Line footer;

    // `now`: the local date and time the expiry dates are compared with.
    static OrderStatusList build(const Order& order, const Language& language, bool isOnline,
                                 const QDateTime& now);
    // The hints of the order summary shown before packaging: minimum price,
    // unfinished calendars and albums, product kinds not yet ordered, then
    // an empty line (icon -1) and two fixed reminders.
    static QList<Line> summary(const Order& order, const Language& language);
    // "Damaged picture file ... %1": %1 takes the names of the picture
    // files that are cut short.
    static QString damagedText(const Language& language);
    // A valid coupon that is still usable (couponValidOn the day of `now`).
    static bool couponUsable(const CouponCode& coupon, const QDateTime& now);
};
