// Writes the saved orders of bench/price-order.sh: COUNT photo prints of the
// demo catalogue's first size, each naming the picture of the same line in
// PICTURES (a file with one path per line; fewer paths are repeated).
//
// Usage: bench_PriceOrder SAVED.zqs APPDIR PICTURES COUNT

#include "catalogue/CatalogueLoader.h"
#include "catalogue/PriceList.h"
#include "order/OrderData.h"
#include "order/OrderDataFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: bench_PriceOrder SAVED.zqs APPDIR PICTURES COUNT\n");
        return 2;
    }
    PriceList priceList;
    CatalogueLoader::load(priceList, args[2] + QStringLiteral("/lumora.zq3"), args[2] + u'/', {});
    QFile list(args[3]);
    if (priceList.photoSizes.empty() || !list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no photo sizes in %s or no list %s\n", qPrintable(args[2]), qPrintable(args[3]));
        return 1;
    }
    const QStringList pictures = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const int count = args[4].toInt();
    OrderData order;
    for (int i = 0; i < count && !pictures.isEmpty(); ++i) {
        OrderData::Photo photo;
        photo.path = pictures[i % pictures.size()];
        photo.sizeId = priceList.photoSizes.front()->id;
        photo.copies = 1;
        order.photos.append(photo);
    }
    return OrderDataFile::save(args[1], order) ? 0 : 1;
}
