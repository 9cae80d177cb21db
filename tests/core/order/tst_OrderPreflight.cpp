#include "ModelFixture.h"
#include "config/Language.h"
#include "order/Album.h"
#include "order/AlbumPage.h"
#include "order/Order.h"
#include "order/OrderPreflight.h"

#include <QFile>
#include <QTest>

using namespace ModelFixture;

class tst_OrderPreflight : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsWhatWouldDisappoint()
    {
        PictureFolder folder;
        const QString sharp = writePicture(folder.dir.filePath(QStringLiteral("sharp.jpg")), QSize(1800, 1200));
        const QString gone = writePicture(folder.dir.filePath(QStringLiteral("gone.jpg")), QSize(1800, 1200));
        Order order;
        order.fontList = [](const QString& name) { return name == QStringLiteral("Sans") ? name : QString(); };
        PhotoSize* size = addPhotoSize(order.priceList(), 1, 100);
        size->name = QStringLiteral("10x15");
        QVERIFY(order.addPhoto(sharp, size, true, false, 1, nullptr));
        QVERIFY(order.addPhoto(folder.picture, size, true, false, 1, nullptr));
        QVERIFY(order.addPhoto(gone, size, true, false, 1, nullptr));
        AlbumType* type = addAlbumType(order.priceList(), 1, { 1 }, 1);
        type->name = QStringLiteral("Album A4");
        Album* album = order.addAlbum(type, type->designs[0].get(), 1);
        QVERIFY(album);
        AlbumPage* page = order.addAlbumPage(album, type->pageLayouts.front()->id);
        QVERIFY(page);
        QVERIFY(order.setAlbumText(page, 0, QStringLiteral("Nyár"), QStringLiteral("Missing Font"), false, 0, 0, 0, 12));
        QVERIFY(QFile::remove(gone));

        QStringList lines;
        for (const OrderPreflight::Finding& finding : OrderPreflight::check(order))
            lines << QString::number(OrderPreflight::icon(finding)) + QLatin1Char(' ') + OrderPreflight::text(finding, Language());
        QCOMPARE(lines, (QStringList {
                            QStringLiteral("2 Resolution too low for a sharp print! 10x15: ") + folder.picture,
                            QStringLiteral("1 Picture not found! 10x15: ") + gone,
                            QStringLiteral("2 Font not installed! Album A4, page 1: Missing Font"),
                        }));
    }
};

QTEST_GUILESS_MAIN(tst_OrderPreflight)
#include "tst_OrderPreflight.moc"
