/*
 * Checks how a poster derives its second side, area, price, resolution and rating from a picture,
 * a medium and an optional effect. Two pictures with 2:3 and 3:2 sides are written once and shared
 * by the tests. Each test builds its own price list, picture list and poster list, adds one poster
 * and reads values from it or from the group that holds it. The last test follows the current
 * poster and the change callback from adding to removal.
 */
#include "ModelFixture.h"
#include "order/Posters.h"
#include "order/Pictures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;

class tst_Posters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_portrait = writePicture(m_dir.filePath(QStringLiteral("2x3.jpg")), QSize(200, 300));
        m_landscape = writePicture(m_dir.filePath(QStringLiteral("3x2.jpg")), QSize(300, 200));
    }

    void price_data()
    {
        QTest::addColumn<int>("rounding");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<double>("price");
        // The unrounded price is 8750 * 0.135 = 1181.25. The rounding value is a power of ten: 1
        // gives 1180, 0 gives 1181 and -2 keeps 1181.25.
        QTest::newRow("to tens") << 1 << 1 << 1180.0;
        QTest::newRow("whole units, half to even") << 0 << 1 << 1181.0;
        QTest::newRow("hundredths") << -2 << 1 << 1181.25;
        // Two copies cost 2362.5 before rounding, which goes to 2400 at hundreds.
        QTest::newRow("two copies to hundreds") << 2 << 2 << 2400.0;
        // 0x101 has the low byte 1, so it must round like 1 and not like 257.
        QTest::newRow("low byte of the raw value") << 0x101 << 1 << 1180.0;
    }
    void price()
    {
        QFETCH(int, rounding);
        QFETCH(int, quantity);
        QFETCH(double, price);
        PriceList list;
        list.priceRounding = rounding;
        PosterMedium* medium = addPosterMedia(list, 1, 8750);
        // Locals are destroyed in reverse order, so the posters go before the pictures and the
        // price list whose pointers they were given.
        Pictures pictures;
        Posters posters;
        Poster* poster = posters.add(pictures.add(m_portrait), medium, nullptr, 30, quantity);
        QCOMPARE(poster->width(), 30.0);
        QCOMPARE(poster->height(), 45.0);
        // Sides are in centimetres and the area in square metres: 30 * 45 / 10000 = 0.135.
        QCOMPARE(poster->area(), 0.135);
        QCOMPARE(poster->price(), price);
    }

    void priceWithEffectAndMinimumCharge()
    {
        PriceList list;
        PosterMedium* medium = addPosterMedia(list, 1, 10000, 2000);
        Effect* effect = list.addEffect(2, QStringLiteral("grayscale"), 0.5, 100);
        Pictures pictures;
        Posters posters;
        Poster* poster = posters.add(pictures.add(m_landscape), medium, effect, 30, 1);
        // 30 by 20 cm is 0.06 square metres, so the medium costs 600. The effect adds half of
        // that, 300, and a fixed 100. The poster's own price of 1000 ignores the minimum charge,
        // which lifts the group to 2000.
        QCOMPARE(poster->price(), 600 + 300 + 100.0);
        QCOMPARE(posters.group().values(0)->price, 2000.0);
        poster->setQuantity(3);
        // The fixed 100 is charged once, not per copy, and 2800 is above the minimum, so the
        // minimum no longer shows.
        QCOMPARE(posters.group().values(0)->price, 1800 + 900 + 100.0);
        QCOMPARE(posters.group().values(0)->quantity, 3);
    }

    void mediumLimits_data()
    {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("byHeight");
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("within limits") << false << false << 60.0 << 60.0 << 40.0;
        // With limits of 90 and 150, a width of 200 is cut to 150, which gives a height of 100.
        // That exceeds 90, so the height becomes 90 and the width 135.
        QTest::newRow("landscape beyond long side, then short side") << false << false << 200.0 << 135.0 << 90.0;
        QTest::newRow("landscape at the long side") << false << false << 150.0 << 135.0 << 90.0;
        // A width of 120 would need a height of 180. Cutting that to 150 still leaves a width of
        // 100, so the short side decides: 90 by 135.
        QTest::newRow("portrait beyond long side") << true << false << 120.0 << 90.0 << 135.0;
        QTest::newRow("height derives width") << true << true << 60.0 << 40.0 << 60.0;
        QTest::newRow("height beyond long side") << true << true << 400.0 << 90.0 << 135.0;
    }
    void mediumLimits()
    {
        QFETCH(bool, portrait);
        QFETCH(bool, byHeight);
        QFETCH(double, side);
        QFETCH(double, width);
        QFETCH(double, height);
        PriceList list;
        PosterMedium* medium = addPosterMedia(list, 1, 8750, 0, 90, 150);
        Pictures pictures;
        Posters posters;
        // The poster starts 10 wide, well inside the limits, so the setters below are what meets
        // them.
        Poster* poster = posters.add(pictures.add(portrait ? m_portrait : m_landscape), medium, nullptr, 10, 1);
        if (byHeight)
            poster->setHeight(side);
        else
            poster->setWidth(side);
        QCOMPARE(poster->width(), width);
        QCOMPARE(poster->height(), height);
    }

    void sidesRoundToTwoDecimals()
    {
        const QString odd = writePicture(m_dir.filePath(QStringLiteral("odd.jpg")), QSize(300, 700));
        PriceList list;
        PosterMedium* medium = addPosterMedia(list, 1, 8750);
        Pictures pictures;
        Posters posters;
        Poster* poster = posters.add(pictures.add(odd), medium, nullptr, 10, 1);
        // 10 * 700 / 300 is 23.333, kept as 23.33. The area, 0.02333, is kept to four decimals.
        QCOMPARE(poster->height(), 23.33);
        QCOMPARE(poster->area(), 0.0233);
    }

    void quantityAtLeastOne()
    {
        PriceList list;
        PosterMedium* medium = addPosterMedia(list, 1, 8750);
        Pictures pictures;
        Posters posters;
        Poster* poster = posters.add(pictures.add(m_landscape), medium, nullptr, 30, 0);
        QCOMPARE(poster->quantity(), 1);
        // Raising the quantity to 5 first proves that the 1 below comes from the setter and is not
        // left over from add().
        poster->setQuantity(5);
        poster->setQuantity(0);
        QCOMPARE(poster->quantity(), 1);
        poster->setQuantity(-3);
        QCOMPARE(poster->quantity(), 1);
        QCOMPARE(posters.totalQuantity(), 1);
    }

    void resolution_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("quality");
        // 300 px wide.
        QTest::newRow("good") << 5.0 << 152 << 2;
        QTest::newRow("acceptable") << 6.0 << 127 << 1;
        // 300 px over 9.525 cm is 300 / 9.525 * 2.54 = 80 dpi, and exactly 80 already falls into
        // the lowest rating.
        QTest::newRow("at the acceptable threshold") << 9.525 << 80 << 0;
    }
    void resolution()
    {
        QFETCH(double, width);
        QFETCH(int, dpi);
        QFETCH(int, quality);
        PriceList list;
        PosterMedium* medium = addPosterMedia(list, 1, 8750);
        Pictures pictures;
        Posters posters;
        Poster* poster = posters.add(pictures.add(m_landscape), medium, nullptr, width, 1);
        QCOMPARE(poster->dpi(), dpi);
        QCOMPARE(poster->quality(), quality);
    }

    void currentAndEvents()
    {
        PriceList list;
        PosterMedium* medium = addPosterMedia(list, 1, 8750);
        Pictures pictures;
        Posters posters;
        int orderEvents = 0;
        // Set before the first add(), so that adding is counted too.
        posters.orderChanged = [&] { ++orderEvents; };
        Poster* poster = posters.add(pictures.add(m_landscape), medium, nullptr, 30, 1);
        QCOMPARE(posters.current(), poster);
        QCOMPARE(orderEvents, 1);
        // Every change of the order announces itself, even one that moves no price.
        poster->setCorrection(true);
        QCOMPARE(orderEvents, 2);
        // Setting the medium the poster already has still counts as a change.
        poster->setMedium(medium);
        QCOMPARE(orderEvents, 3);
        posters.remove(poster);
        QCOMPARE(posters.current(), nullptr);
        // Removing the only poster that used the picture also takes the picture out of the list.
        QCOMPARE(pictures.count(), 0);
        QCOMPARE(posters.group().count(), 0);
    }

private:
    QTemporaryDir m_dir;
    QString m_portrait;
    QString m_landscape;
};

QTEST_GUILESS_MAIN(tst_Posters)
#include "tst_Posters.moc"
