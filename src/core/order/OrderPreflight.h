#pragma once

#include <QList>
#include <QString>

class Language;
class Order;

// What the customer should see before paying for an order: pictures whose
// resolution is below the acceptable one of their product, pictures whose
// file is gone, and album texts whose font is not installed, each named
// with its product and page.
class OrderPreflight {
public:
    enum class Kind { LowResolution, MissingPicture, MissingFont };

    struct Finding {
        Kind kind = Kind::LowResolution;
        QString product;
        // 1-based album or calendar page; 0 for products without pages.
        int page = 0;
        // The picture's file or the font's name.
        QString subject;
    };

    static QList<Finding> check(const Order& order);
    // One status line: the finding's text with product, page and subject.
    static QString text(const Finding& finding, const Language& language);
    // The status image: 1 for a missing picture, else 2.
    static int icon(const Finding& finding);
};
