/*
 * Checks how photos ordered as prints are grouped into priced lines, how their price, aspect
 * warning, resolution and rendered sizes are worked out, and when listeners are told of a change.
 * The test functions build their own price list, picture list and photo list; what they share is
 * two JPEG files written once beforehand, a 4:3 landscape and a 2:3 portrait. Adding a photo takes
 * a reference on its picture and ties it to a size, and the grouping then gathers photos of one
 * size into one line. A function ending in _data supplies the rows that its namesake fetches by
 * column name.
 */
#include "ModelFixture.h"
#include "order/PhotoPrints.h"
#include "order/Pictures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;

class tst_PhotoPrints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
        // without its folder.
        QVERIFY(m_dir.isValid());
        m_landscape = writePicture(m_dir.filePath(QStringLiteral("4x3.jpg")), QSize(1600, 1200));
        m_portrait = writePicture(m_dir.filePath(QStringLiteral("2x3.jpg")), QSize(1000, 1500));
    }

    void groupLines_data()
    {
        // A row value must have exactly the type of its column, so a double column takes 40.0 and
        // not 40.
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<int>("minimumQuantity");
        QTest::addColumn<QList<int>>("quantities");
        QTest::addColumn<int>("lineQuantity");
        QTest::addColumn<double>("linePrice");
        // The minimum raises the price of the line but not its quantity: 1 print at 40 with a
        // minimum of 5 costs 5 x 40 = 200 and still counts as 1. It applies to the line and not to
        // a photo: in the last row 2 + 4 = 6 is above 5, so the price is 6 x 40 = 240, where
        // raising both photos to 5 would give 400.
        QTest::newRow("single print below minimum") << 40.0 << 5 << QList<int>{1} << 1 << 200.0;
        QTest::newRow("ten prints, minimum 20") << 35.0 << 20 << QList<int>{10} << 10 << 700.0;
        QTest::newRow("two photos one line") << 35.0 << 0 << QList<int>{3, 4} << 7 << 245.0;
        QTest::newRow("above minimum") << 40.0 << 5 << QList<int>{2, 4} << 6 << 240.0;
    }
    void groupLines()
    {
        QFETCH(double, unitPrice);
        QFETCH(int, minimumQuantity);
        QFETCH(QList<int>, quantities);
        QFETCH(int, lineQuantity);
        QFETCH(double, linePrice);
        PriceList list;
        PhotoSize* size = addPhotoSize(list, 1, unitPrice, minimumQuantity);
        Pictures pictures;
        PhotoPrints photos;
        // The same file is added once per quantity, so the photos share one picture and one size
        // and have to end up in a single line.
        for (int quantity : quantities)
            photos.add(pictures.add(m_landscape), size, true, true, quantity, nullptr);
        QCOMPARE(photos.group().count(), 1);
        QCOMPARE(photos.group().values(0)->quantity, lineQuantity);
        QCOMPARE(photos.group().values(0)->price, linePrice);
        QCOMPARE(photos.group().values(0)->name, size->name);
        QCOMPARE(photos.group().totalPrice(), linePrice);
        QCOMPARE(photos.totalQuantity(), lineQuantity);
    }

    void linesFollowFirstUse()
    {
        PriceList list;
        PhotoSize* small = addPhotoSize(list, 1, 30);
        PhotoSize* large = addPhotoSize(list, 2, 90);
        Pictures pictures;
        PhotoPrints photos;
        // The large size has the higher id but is used first, so it leads: 90 x (1 + 3) = 360,
        // then 30 x 2 = 60. Ordering by id would swap the two lines.
        photos.add(pictures.add(m_landscape), large, true, false, 1, nullptr);
        PhotoPrint* second = photos.add(pictures.add(m_landscape), small, true, false, 2, nullptr);
        photos.add(pictures.add(m_portrait), large, true, false, 3, nullptr);
        QCOMPARE(photos.group().count(), 2);
        QCOMPARE(photos.group().values(0)->price, 360.0);
        QCOMPARE(photos.group().values(1)->price, 60.0);
        // Three photos use two files, because the landscape is held by two of them.
        QCOMPARE(pictures.count(), 2);
        // Removing the photo takes its line away, as no other photo uses the small size, and gives
        // back its hold on the landscape: the count drops from 2 to 1 and the picture stays.
        photos.remove(second);
        QCOMPARE(photos.group().count(), 1);
        QCOMPARE(pictures.item(0)->refCount(), 1);
        photos.clear();
        QCOMPARE(photos.group().count(), 0);
        QCOMPARE(pictures.count(), 0);
    }

    void priceWithEffect()
    {
        PriceList list;
        PhotoSize* size = addPhotoSize(list, 1, 50);
        Effect* sepia = list.addEffect(1, QStringLiteral("sepia"), 0.1, 5);
        Pictures pictures;
        PhotoPrints photos;
        PhotoPrint* photo = photos.add(pictures.add(m_landscape), size, true, false, 4, sepia);
        // The print price is 4 x 50 = 200. The effect adds a tenth of that, 20, and its fixed 5
        // once for the photo; 5 per print would make 240.
        QCOMPARE(photo->price(), 200 + 20 + 5.0);
        QCOMPARE(photos.totalPrice(), 225.0);
    }

    void changeEventsRecalculateFirst()
    {
        PriceList list;
        PhotoSize* size = addPhotoSize(list, 1, 10);
        Pictures pictures;
        PhotoPrints photos;
        QStringList events;
        // The callback reads the total at the moment it is called, so the recorded text shows
        // whether the lines were recalculated before the listener was told. The order's callback
        // has to come second.
        photos.onChange = [&] { events << QStringLiteral("list %1").arg(photos.group().totalPrice()); };
        photos.orderChanged = [&] { events << QStringLiteral("order"); };
        PhotoPrint* photo = photos.add(pictures.add(m_landscape), size, true, false, 1, nullptr);
        QCOMPARE(events, QStringList({QStringLiteral("list 10"), QStringLiteral("order")}));
        events.clear();
        // These setters repeat the values the photo already has, which must not count as changes:
        // a listener would otherwise recalculate and redraw for nothing.
        photo->setQuantity(1);
        photo->setCorrection(false);
        photo->setFit(true);
        photo->setSize(size);
        photo->setEffect(nullptr);
        QVERIFY(events.isEmpty());
        photo->setQuantity(3);
        QCOMPARE(events, QStringList({QStringLiteral("list 30"), QStringLiteral("order")}));
        // Emptying the list is a change too: its editor and the order hear of it.
        events.clear();
        photos.clear();
        QCOMPARE(events, QStringList({QStringLiteral("list 0"), QStringLiteral("order")}));
    }

    void aspectWarning_data()
    {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<bool>("filledWarning");
        QTest::newRow("4:3 on 10x15") << false << 100.0 << 150.0 << true;
        QTest::newRow("2:3 on 10x15") << true << 100.0 << 150.0 << false;
        QTest::newRow("2:3 on 15x10") << true << 150.0 << 100.0 << false;
        // The ratios are short side over long side. The picture has 1200 / 1600 = 0.75; 130 / 178
        // is about 0.73 and gives no warning, while 130 / 180 is about 0.72 and does. The 2:3 rows
        // show that turning the paper makes no difference.
        QTest::newRow("4:3 on 13x17.8, exactly 0.02 apart") << false << 130.0 << 178.0 << false;
        QTest::newRow("4:3 on 13x18, 0.03 apart") << false << 130.0 << 180.0 << true;
    }
    void aspectWarning()
    {
        QFETCH(bool, portrait);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(bool, filledWarning);
        PriceList list;
        PhotoSize* size = addPhotoSize(list, 1, 10, 0, widthMm, heightMm);
        Pictures pictures;
        PhotoPrints photos;
        PhotoPrint* photo = photos.add(pictures.add(portrait ? m_portrait : m_landscape), size, true, false, 1, nullptr);
        // A photo that is fitted into the paper gives no warning whatever the ratios; it can
        // appear once the photo is to fill the paper.
        QVERIFY(!photo->aspectWarning());
        bool warningSeenByViews = false;
        // The views read the warning from inside the callback, so it has to be up to date before
        // onChange is called and not merely when setFit returns.
        photos.onChange = [&] { warningSeenByViews = photo->aspectWarning(); };
        photo->setFit(false);
        QCOMPARE(photo->aspectWarning(), filledWarning);
        QCOMPARE(warningSeenByViews, filledWarning);
        photo->setFit(true);
        QVERIFY(!photo->aspectWarning());
    }

    void resolution_data()
    {
        QTest::addColumn<int>("acceptable");
        QTest::addColumn<int>("good");
        QTest::addColumn<int>("quality");
        // 1600 px over 150 mm: 270.93 -> 271 dpi.
        QTest::newRow("good") << 150 << 270 << 2;
        // Both limits are strict: 271 dpi must exceed the limit to reach the better grade, so a
        // limit of 271 gives the grade below.
        QTest::newRow("equal to good is acceptable") << 150 << 271 << 1;
        QTest::newRow("equal to acceptable is poor") << 271 << 300 << 0;
    }
    void resolution()
    {
        QFETCH(int, acceptable);
        QFETCH(int, good);
        QFETCH(int, quality);
        PriceList list;
        PhotoSize* size = addPhotoSize(list, 1, 10, 0, 100, 150, acceptable, good);
        Pictures pictures;
        PhotoPrints photos;
        PhotoPrint* photo = photos.add(pictures.add(m_landscape), size, true, false, 1, nullptr);
        // The long side decides here: the short one would give 1200 px over 100 mm, about 305 dpi.
        QCOMPARE(photo->dpi(), 271);
        QCOMPARE(photo->quality(), quality);
        QCOMPARE(photoQuality(pictures.item(0), size), quality);
        // Without a picture the resolution is 0 instead of a crash.
        QCOMPARE(photoDpi(nullptr, size), 0);
    }

    void renderings()
    {
        PriceList list;
        PhotoSize* size = addPhotoSize(list, 1, 10);
        Pictures pictures;
        PhotoPrints photos;
        PhotoPrint* photo = photos.add(pictures.add(m_landscape), size, false, false, 1, nullptr);
        // The paper's 3:2 frame inside the 58 x 42 and 650 x 487 areas.
        QCOMPARE(photo->thumbnail().size(), QSize(58, 39));
        QCOMPARE(photo->renderPreview().size(), QSize(650, 433));
    }

private:
    QTemporaryDir m_dir;
    QString m_landscape;
    QString m_portrait;
};

// The guiless main starts a QCoreApplication, so the test needs no display. The .moc include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_PhotoPrints)
#include "tst_PhotoPrints.moc"
