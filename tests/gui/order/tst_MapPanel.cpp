/*
 * Loads maps into a MapPanel and checks region lookup, scaling, clicks, hints and the handling of
 * bad files. A map is deflated text: a [COMMON] section with the original size, then a section per
 * region with its settings and its corner points. Tests on real counties use the demo map, the
 * others write a small map of their own. Regions are described in map coordinates and looked up in
 * panel coordinates, so the panel's size must be set before toPanel() or regionAt() means
 * anything.
 */
#include "GuiTestMain.h"
#include "TestSupport.h"
#include "catalogue/PriceList.h"
#include "catalogue/CatalogueLoader.h"
#include "io/Zlib.h"
#include "order/MapPanel.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The path leads into the build tree, so the demo data must be there before the tests run.
const QString shipped = QStringLiteral(LUMORA_BINARY_DIR "/demo/hungary.map");

// The file name is fixed, so a second call with the same folder replaces the first map. toLatin1()
// cannot keep letters beyond Latin-1, so the text must do without them.
QString writeMap(const QTemporaryDir& dir, const QString& text)
{
    const QString file = dir.filePath(u"test.map"_s);
    TestSupport::writeFile(file, Zlib::deflate(text.toLatin1()));
    return file;
}

}

class tst_MapPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedMapHitsEachCountyAtItsSeat()
    {
        MapPanel panel;
        panel.resize(1000, 700);
        QVERIFY(panel.load(shipped, true));
        QCOMPARE(panel.regionCount(), 20);
        for (int i = 0; i < panel.regionCount(); ++i) {
            MapRegion* region = panel.region(i);
            // namePosition is in map coordinates, while regionAt() expects a point of the panel.
            const QPoint seat = panel.toPanel(region->data().namePosition);
            MapRegion* hit = panel.regionAt(seat);
            // Stops before the null pointer is used below, and names the county that was missed.
            QVERIFY2(hit, qPrintable(region->name()));
            // Pest's seat is Budapest, which lies above it.
            QCOMPARE(hit->name(), region->name() == u"Pest"_s ? u"Budapest"_s : region->name());
        }
        // 50 map units to the right and 10 down from the seat of region 1, the point has left
        // Budapest and lies in Pest, which surrounds it.
        const QPoint eastOfBudapest = panel.toPanel(panel.regionById(1)->data().namePosition + QPoint(50, 10));
        QCOMPARE(panel.regionAt(eastOfBudapest)->name(), u"Pest"_s);
        for (const QPoint outside : { QPoint(1, 1), QPoint(995, 5), QPoint(5, 600), QPoint(990, 600) })
            QVERIFY(!panel.regionAt(panel.toPanel(outside)));
    }

    void demoTransportRegionsExist()
    {
        PriceList list;
        CatalogueLoader::load(list, QStringLiteral(LUMORA_BINARY_DIR "/demo/lumora.zq3"), QString(), {});
        // With an empty list the loop below would check nothing and pass.
        QVERIFY(!list.transports.empty());
        MapPanel panel;
        QVERIFY(panel.load(shipped, true));
        for (const auto& transport : list.transports) {
            // A negative mapRegion stands for a transport without a region of its own, so there is
            // nothing to look up.
            if (transport->mapRegion >= 0)
                QVERIFY2(panel.regionById(transport->mapRegion), qPrintable(transport->name));
        }
    }

    // A good map is loaded before each of the two damaged ones, so that an empty panel proves the
    // old regions were dropped and not merely that none were added.
    void damagedOrTruncatedMapLeavesThePanelEmpty()
    {
        QTemporaryDir dir;
        MapPanel panel;
        panel.resize(300, 200);
        QVERIFY(panel.load(shipped, true));
        const QString cut = dir.filePath(u"cut.map"_s);
        TestSupport::writeFile(cut, TestSupport::readFile(shipped).left(200));
        QVERIFY(!panel.load(cut, true));
        QCOMPARE(panel.regionCount(), 0);
        QVERIFY(panel.load(shipped, true));
        // The file inflates properly but its second point has a letter for a coordinate, so here
        // it is the parsing that refuses.
        QVERIFY(!panel.load(writeMap(dir, u"[COMMON]\nOriginalSize=10,10\n[a]\n1,1\n2,z\n"_s), true));
        QCOMPARE(panel.regionCount(), 0);
        QVERIFY(!panel.load(dir.filePath(u"missing.map"_s), true));
        // Painting must also work while no map is held.
        panel.grab();
    }

    // The file is read on a thread of its own: the call returns before the
    // map is taken, and the map arrives with mapLoaded(); a damaged file
    // empties the panel and says why with mapRefused().
    void loadingInTheBackground()
    {
        QTemporaryDir dir;
        MapPanel panel;
        panel.resize(500, 300);
        QSignalSpy loaded(&panel, &MapPanel::mapLoaded);
        QSignalSpy refused(&panel, &MapPanel::mapRefused);
        panel.startLoading(shipped, true);
        QVERIFY(panel.isLoading());
        // The result is taken over in the event loop, which has not run yet, so the panel has no
        // regions even if the thread is already done.
        QCOMPARE(panel.regionCount(), 0);
        QVERIFY(loaded.wait());
        QCOMPARE(panel.regionCount(), 20);
        QString points = u"[COMMON]\nOriginalSize=10,10\n[a]\n"_s;
        // Counting up to and including MaxPoints writes one point more than the limit.
        for (int i = 0; i <= MapFile::MaxPoints; ++i)
            points += u"1,1\n"_s;
        panel.startLoading(writeMap(dir, points), true);
        QVERIFY(refused.wait());
        QVERIFY2(refused.front().front().toString().contains(u"points"_s), qPrintable(refused.front().front().toString()));
        QCOMPARE(panel.regionCount(), 0);
        // The refused file must not have sent mapLoaded() as well; the one signal is from the demo
        // map.
        QCOMPARE(loaded.size(), 1);
    }

    // Unlike a damaged file, one that cannot be opened leaves the loaded map as it was.
    void missingFileKeepsTheMap()
    {
        MapPanel panel;
        QVERIFY(panel.load(shipped, true));
        QVERIFY(!panel.load(u"/nonexistent/hungary.map"_s, true));
        QCOMPARE(panel.regionCount(), 20);
    }

    void scaling()
    {
        QTemporaryDir dir;
        MapPanel panel;
        panel.resize(200, 200);
        QVERIFY(panel.load(writeMap(dir, u"[COMMON]\nOriginalSize=400,200\n[a]\n0,0\n400,0\n400,200\n0,200\n"_s), true));
        // Each axis has its own factor here, 200 / 400 = 0.5 across and 200 / 200 = 1 down.
        QCOMPARE(panel.toPanel(QPoint(400, 200)), QPoint(200, 200));
        panel.setProportional(true);
        // Proportional scaling uses the smaller factor, 0.5, for both axes, so the map fills only
        // the upper 100 pixels.
        QCOMPARE(panel.toPanel(QPoint(400, 200)), QPoint(200, 100));
        // 5 x 0.5 = 2.5 goes to the even neighbour, 7 x 0.5 = 3.5 too.
        QCOMPARE(panel.toPanel(QPoint(5, 7)), QPoint(2, 4));
        // The first point is (200, 100) on the map and inside the region; the second lies below
        // the scaled map.
        QVERIFY(panel.regionAt(QPoint(100, 50)));
        QVERIFY(!panel.regionAt(QPoint(100, 150)));
    }

    void zOrderDecidesOverlaps_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("expected");
        QTest::newRow("higher z-order wins") << 2 << 1 << u"a"_s;
        QTest::newRow("higher z-order second") << 1 << 2 << u"b"_s;
        QTest::newRow("equal: first defined") << 1 << 1 << u"a"_s;
    }

    void zOrderDecidesOverlaps()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        MapPanel panel;
        panel.resize(100, 100);
        // Panel and map are both 100 x 100, so coordinates carry over unchanged. Square a spans 0
        // to 60 and b 40 to 100; the tested point (50, 50) is in the middle of their overlap.
        const QString text = u"[COMMON]\nOriginalSize=100,100\n[a]\nname=a\nZOrder=%1\nmouseevents=1\n0,0\n60,0\n60,60\n0,60\n"
                             "[b]\nname=b\nZOrder=%2\n40,40\n100,40\n100,100\n40,100\n"_s.arg(first).arg(second);
        QVERIFY(panel.load(writeMap(dir, text), true));
        QCOMPARE(panel.regionAt(QPoint(50, 50))->name(), expected);
    }

    void onlyRegionsWithMouseEventsAreClicked()
    {
        QTemporaryDir dir;
        MapPanel panel;
        panel.resize(100, 100);
        // The regions meet at x = 50. Region 8 has no mouseevents entry, so the click at x = 75
        // hits it but must stay unreported.
        QVERIFY(panel.load(writeMap(dir, u"[COMMON]\nOriginalSize=100,100\n[a]\nregionid=7\nmouseevents=1\n0,0\n50,0\n50,100\n0,100\n"
                                         "[b]\nregionid=8\n50,0\n100,0\n100,100\n50,100\n"_s), true));
        QList<int> clicked;
        connect(&panel, &MapPanel::mapClicked, this, [&clicked](MapRegion* region) { clicked << region->regionId(); });
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(25, 50));
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(75, 50));
        QCOMPARE(clicked, QList<int> { 7 });
    }

    void hintIsPlainAndAtMost80PixelsWide_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("short") << u"Pécs"_s << false;
        QTest::newRow("long, wrapped") << u"Baranya megye, futárral két nap alatt"_s << true;
        QTest::newRow("markup stays text") << u"<b>Ó</b>"_s << false;
    }

    void hintIsPlainAndAtMost80PixelsWide()
    {
        QFETCH(QString, hint);
        QFETCH(bool, wrapped);
        QTemporaryDir dir;
        MapPanel panel;
        panel.resize(100, 100);
        const QString text = u"[COMMON]\nOriginalSize=100,100\n[a]\nshowhint=1\nhint=%1\n0,0\n100,0\n100,100\n0,100\n"_s.arg(hint);
        TestSupport::writeFile(dir.filePath(u"test.map"_s), Zlib::deflate(text.toLatin1()));
        QVERIFY(panel.load(dir.filePath(u"test.map"_s), true));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The pointer may rest where the last case left it: move it in.
        QTest::mouseMove(&panel, QPoint(150, 150));
        QTest::mouseMove(&panel, QPoint(50, 50));
        QLabel* window = panel.hintWindow();
        QVERIFY(window);
        // The hint comes up after a delay, hence the polling.
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->textFormat(), Qt::PlainText);
        QCOMPARE(window->text(), hint);
        QVERIFY(window->width() <= MapPanel::HintWidth);
        // One and a half line heights plus two pixels separate one line from two: with a font
        // height of 16 the limit is 26, above a single line and below the 32 that two lines need.
        QCOMPARE(window->height() > window->fontMetrics().height() * 3 / 2 + 2, wrapped);
        panel.hideHint();
        QVERIFY(!window->isVisible());
    }

    // The hint sits beside the pointer, never under it, also where the
    // screen ends; moving within the region keeps hint and highlight.
    void hintStaysBesideThePointer_data()
    {
        QTest::addColumn<bool>("atScreenCorner");
        QTest::newRow("middle of the screen") << false;
        QTest::newRow("bottom right corner of the screen") << true;
    }

    void hintStaysBesideThePointer()
    {
        QFETCH(bool, atScreenCorner);
        QTemporaryDir dir;
        MapPanel panel;
        panel.resize(200, 200);
        const QRect screen = panel.screen()->availableGeometry();
        // Subtracting the panel's own size puts it right into the corner, where a hint to the
        // lower right of the pointer would leave the screen.
        panel.move(atScreenCorner ? screen.bottomRight() - QPoint(200, 200) : screen.center() - QPoint(100, 100));
        QVERIFY(panel.load(writeMap(dir, u"[COMMON]\nOriginalSize=100,100\n[a]\nshowhint=1\nmouseevents=1\n"
                                         "hint=Somogy\n0,0\n100,0\n100,100\n0,100\n"_s), true));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Starts outside the 200 pixel panel, so that the next move enters it.
        QTest::mouseMove(&panel, QPoint(250, 250));
        const QPoint spot(atScreenCorner ? 190 : 100, atScreenCorner ? 190 : 100);
        QTest::mouseMove(&panel, spot);
        QLabel* window = panel.hintWindow();
        QVERIFY(window);
        // A fixed wait instead of polling: the hint must still be there after a second, not just
        // have appeared once.
        QTest::qWait(1000);
        QVERIFY(window->isVisible());
        QVERIFY(panel.region(0)->isHighlighted());
        const auto pointerArea = [&panel](QPoint local) {
            const QPoint global = panel.mapToGlobal(local);
            // The corners are inclusive, so the square is 2 x PointerReach + 1 pixels wide with
            // the pointer in its centre.
            return QRect(global - QPoint(MapPanel::PointerReach, MapPanel::PointerReach),
                         global + QPoint(MapPanel::PointerReach, MapPanel::PointerReach));
        };
        QVERIFY(!window->geometry().intersects(pointerArea(spot)));
        QVERIFY(screen.contains(window->geometry()));
        // Both directions stay inside the panel: 190 - 30 = 160 and 100 + 30 = 130.
        const QPoint further = spot + (atScreenCorner ? QPoint(-30, -30) : QPoint(30, 30));
        QTest::mouseMove(&panel, further);
        QTest::qWait(300);
        QVERIFY(window->isVisible());
        QVERIFY(panel.region(0)->isHighlighted());
        QVERIFY(!window->geometry().intersects(pointerArea(further)));
        // Either setting lets the mouse through. Otherwise the hint could take the pointer from
        // the panel, which would see it leave.
        QVERIFY(window->testAttribute(Qt::WA_TransparentForMouseEvents)
                || window->windowFlags().testFlag(Qt::WindowTransparentForInput));
    }
};

LUMORA_GUI_TEST_MAIN(tst_MapPanel)
#include "tst_MapPanel.moc"
