/*
 * Builds small orders whose pictures or fonts would spoil the print and compares what
 * OrderPreflight::check reports. Pictures are real files in a temporary folder: the order takes
 * them while they exist, and one is removed before the check. The findings are then turned into
 * text with a default Language, so the wording and the sequence are tested together.
 */
#include "ModelFixture.h"
#include "config/Language.h"
#include "order/Album.h"
#include "order/AlbumPage.h"
#include "order/Calendar.h"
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
        // Stands in for the installed fonts: a known name comes back unchanged, an unknown one as
        // an empty string. Only "Sans" exists, so the album text below must be reported.
        order.fontList = [](const QString& name) { return name == QStringLiteral("Sans") ? name : QString(); };
        PhotoSize* size = addPhotoSize(order.priceList(), 1, 100);
        size->name = QStringLiteral("10x15");
        QVERIFY(order.addPhoto(sharp, size, true, false, 1, nullptr));
        // The fixture's own picture is the one expected to be too coarse for 10x15; sharp.jpg must
        // yield no finding.
        QVERIFY(order.addPhoto(folder.picture, size, true, false, 1, nullptr));
        QVERIFY(order.addPhoto(gone, size, true, false, 1, nullptr));
        AlbumType* type = addAlbumType(order.priceList(), 1, { 1 }, 1);
        type->name = QStringLiteral("Album A4");
        Album* album = order.addAlbum(type, type->designs[0].get(), 1);
        QVERIFY(album);
        AlbumPage* page = order.addAlbumPage(album, type->pageLayouts.front()->id);
        QVERIFY(page);
        QVERIFY(order.setAlbumText(page, 0, QStringLiteral("Nyár"), QStringLiteral("Missing Font"), false, 0, 0, 0, 12));
        // The file has to go after addPhoto has accepted it, so that the order still holds a path
        // with nothing behind it.
        QVERIFY(QFile::remove(gone));

        QStringList lines;
        for (const OrderPreflight::Finding& finding : OrderPreflight::check(order))
            lines << QString::number(OrderPreflight::icon(finding)) + QLatin1Char(' ') + OrderPreflight::text(finding, Language());
        // Findings follow the order's contents, photos before albums, and are not sorted by icon.
        // Page index 0 is shown as page 1.
        QCOMPARE(lines, (QStringList {
                            QStringLiteral("2 Resolution too low for a sharp print! 10x15: ") + folder.picture,
                            QStringLiteral("1 Picture not found! 10x15: ") + gone,
                            QStringLiteral("2 Font not installed! Album A4, page 1: Missing Font"),
                        }));
    }

    // Calendar pages are named with the calendar type and the page; the
    // window is chosen after rotation (1000 px on the 150 mm portrait window
    // are 169 dpi, on the 200 mm landscape window 127 dpi; the lower
    // threshold is 150).
    void findsCalendarPages()
    {
        PictureFolder folder;
        const QString upright = writePicture(folder.dir.filePath(QStringLiteral("upright.jpg")), QSize(1000, 700));
        const QString small = writePicture(folder.dir.filePath(QStringLiteral("small.jpg")), QSize(600, 400));
        const QString gone = writePicture(folder.dir.filePath(QStringLiteral("gone.jpg")), QSize(1800, 1200));
        Order order;
        CalendarType* type = addCalendarType(order.priceList(), 3, 4, 100);
        type->name = QStringLiteral("Naptár A3");
        Calendar* calendar = order.addCalendar(type, type->designs[0].get(), 1);
        // The last argument is the rotation; 1 turns the picture upright, which keeps it above the
        // threshold. small.jpg has 600 px on the 200 mm window, about 76 dpi, and is reported.
        // Index 2 gets no picture and must give no finding.
        QVERIFY(order.setCalendarPicture(calendar, 0, upright, true, nullptr, 1));
        QVERIFY(order.setCalendarPicture(calendar, 1, small, true, nullptr, 0));
        QVERIFY(order.setCalendarPicture(calendar, 3, gone, true, nullptr, 0));
        QVERIFY(QFile::remove(gone));

        QStringList lines;
        for (const OrderPreflight::Finding& finding : OrderPreflight::check(order))
            lines << OrderPreflight::text(finding, Language());
        QCOMPARE(lines, (QStringList {
                            QStringLiteral("Resolution too low for a sharp print! Naptár A3, page 2: ") + small,
                            QStringLiteral("Picture not found! Naptár A3, page 4: ") + gone,
                        }));
        // Turned back to landscape, the first picture falls short.
        calendar->pages(0)->setRotation(0);
        // The check reads the current rotation each time, so the first page now gives 127 dpi and
        // joins the two earlier findings. It comes first because findings run in page order.
        const QList<OrderPreflight::Finding> findings = OrderPreflight::check(order);
        QCOMPARE(findings.size(), 3);
        QCOMPARE(findings.first().page, 1);
        QCOMPARE(findings.first().subject, upright);
    }
};

QTEST_GUILESS_MAIN(tst_OrderPreflight)
#include "tst_OrderPreflight.moc"
