// Writes a saved order of one photo print per picture (the demo catalogue's
// first size) for bench/package-order.sh, which times `lumora-lab order
// package` of it.
//
// Usage: bench_OrderPackage SAVED.zqs APPDIR PICTURE...

#include "catalogue/CatalogueLoader.h"
#include "order/Order.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_OrderPackage SAVED.zqs APPDIR PICTURE...\n");
        return 2;
    }
    Order order;
    CatalogueLoader::load(order.priceList(), args[2] + QStringLiteral("/lumora.zq3"), args[2] + u'/', {});
    if (order.priceList().photoSizes.empty()) {
        std::fprintf(stderr, "no photo sizes in %s\n", qPrintable(args[2]));
        return 1;
    }
    PhotoSize* size = order.priceList().photoSizes.front().get();
    for (const QString& picture : args.mid(3))
        if (!order.addPhoto(picture, size, false, true, 1, nullptr)) {
            std::fprintf(stderr, "not a picture: %s\n", qPrintable(picture));
            return 1;
        }
    return order.saveOrder(args[1], false) ? 0 : 1;
}
