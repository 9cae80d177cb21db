/*
 * Builds PageControl objects with a few pages and checks how the control arranges and paints the
 * tabs in its header, which page it shows and which signals follow. Constructing a Page with a
 * control as its parent adds the page and makes it the active one, so the tests start with the
 * last created page in front. From there they switch by setActivePage(), by clicking a tab or by
 * deleting a page, and compare tab state, header colours and geometry afterwards. Tests that need
 * a real window wait for its exposure before they act.
 */
#include "GuiTestMain.h"

#include "imaging/WinColor.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"
#include "uikit/PageHeader.h"
#include "uikit/PageTab.h"

#include <QFontMetrics>
#include <QSignalSpy>

namespace {

// Computes the expected width independently of the control. TextShowMnemonic keeps the ampersand
// of a shortcut out of the measured text, and the tab's own font is used, so the result follows
// the platform's font.
int tabWidth(const PageTab* tab)
{
    return QFontMetrics(tab->font()).size(Qt::TextShowMnemonic, tab->text()).width() + 20;
}

}

class tst_PageControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabLayout_data();
    void tabLayout();
    void onlyTabIsRoundOnAllCorners();
    void pageGeometry();
    void addingActivates();
    void activePageSwitch();
    void foreignPageIgnored();
    void tabClickShowsPage();
    void headerDisabledKeepsPage();
    void selectedTabLook();
    void deletingActivePage();
};

void tst_PageControl::tabLayout_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("width");
    QTest::newRow("one") << QStringList{QStringLiteral("Information")} << 300;
    QTest::newRow("two") << QStringList{QStringLiteral("Prints"), QStringLiteral("Posters")} << 300;
    // The width is odd here, unlike in the other rows, so that centring is also tried where the
    // division by two may leave a remainder.
    QTest::newRow("three")
        << QStringList{QStringLiteral("A"), QStringLiteral("Albums"), QStringLiteral("Calendars")} << 401;
}

// Widths caption + 20, centred, each next tab one pixel before the previous
// tab's right edge, vertically centred in the 30-pixel header; the first has
// the left corners, the last the right corners rounded.
void tst_PageControl::tabLayout()
{
    QFETCH(QStringList, captions);
    QFETCH(int, width);
    PageControl control;
    control.resize(width, 200);
    for (const QString& caption : captions)
        new Page(&control, caption);
    // The control keeps its pages in the order of creation, so index i also gives the position of
    // the tab from left to right.
    const QList<Page*>& pages = control.pages();
    QCOMPARE(pages.size(), captions.size());
    int total = 0;
    for (Page* page : pages)
        total += tabWidth(page->tab());
    // The total ignores the one-pixel overlaps, so the row is not centred to the last pixel. With
    // tabs of 60 and 70 in 300, x is (300 - 130) / 2 = 85, the second tab starts at 85 + 59 = 144
    // and the row ends 1 pixel short of 215.
    int x = (width - total) / 2;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const PageTab* tab = pages[i]->tab();
        QCOMPARE(tab->parentWidget(), control.header());
        // The top is (30 - 25) / 2 = 2 by integer division.
        QCOMPARE(tab->geometry(), QRect(x, 2, tabWidth(tab), 25));
        // The two conditions are not exclusive: a single tab is both first and last and collects
        // all four corners.
        Corners expected;
        if (i == 0)
            expected |= Corners(Corner::TopLeft) | Corner::BottomLeft;
        if (i == pages.size() - 1)
            expected |= Corners(Corner::TopRight) | Corner::BottomRight;
        QCOMPARE(tab->face().style, expected);
        x += tab->width() - 1;
    }
}

// The rounding must also reach the widget's mask: the four outermost pixels are cut away while the
// centre stays. The control is never shown, so face and mask have to be in place without a show
// event.
void tst_PageControl::onlyTabIsRoundOnAllCorners()
{
    PageControl control;
    control.resize(300, 200);
    auto* page = new Page(&control, QStringLiteral("Update"));
    const PageTab* tab = page->tab();
    QCOMPARE(tab->face().style, AllCorners);
    const QRegion mask = tab->mask();
    const int right = tab->width() - 1;
    const int bottom = tab->height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(right, bottom), QPoint(0, bottom)})
        QVERIFY(!mask.contains(corner));
    QVERIFY(mask.contains(QPoint(right / 2, bottom / 2)));
}

// The page leaves 30 pixels for the header and one pixel at the left, right and bottom: 300 - 2 =
// 298 wide and 200 - 30 - 1 = 169 high.
void tst_PageControl::pageGeometry()
{
    PageControl control;
    control.resize(300, 200);
    auto* page = new Page(&control, QStringLiteral("P"));
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QCOMPARE(page->geometry(), QRect(1, 30, 298, 169));
    QCOMPARE(control.header()->geometry(), QRect(0, 0, 300, 30));
    control.resize(400, 250);
    // Nothing waits after the second resize, so the children must be laid out by the time resize()
    // returns: 400 - 2 = 398 and 250 - 31 = 219.
    QCOMPARE(page->geometry(), QRect(1, 30, 398, 219));
}

void tst_PageControl::addingActivates()
{
    PageControl control;
    // Attached before the first page exists, so the change from no page to the first one is
    // counted too.
    QSignalSpy changed(&control, &PageControl::activePageChanged);
    auto* first = new Page(&control, QStringLiteral("First"));
    QCOMPARE(control.activePage(), first);
    auto* second = new Page(&control, QStringLiteral("Second"));
    QCOMPARE(control.activePage(), second);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(second->parentWidget(), &control);
}

void tst_PageControl::activePageSwitch()
{
    PageControl control;
    control.resize(300, 200);
    auto* first = new Page(&control, QStringLiteral("First"));
    first->setColor(Qt::yellow);
    auto* second = new Page(&control, QStringLiteral("Second"));
    second->setColor(Qt::cyan);
    // Set while the second page is active, to show that switching away resets the caption to
    // black.
    second->tab()->setFontColor(Qt::red);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));

    control.setActivePage(first);
    QVERIFY(first->isVisible());
    QVERIFY(!second->isVisible());
    // The active page's tab is the disabled one, which is how a further click on it is kept from
    // doing anything.
    QVERIFY(!first->tab()->isEnabled());
    QVERIFY(second->tab()->isEnabled());
    QCOMPARE(second->tab()->fontColor(), QColor(Qt::black));
    QCOMPARE(control.header()->bandColor(), QColor(Qt::yellow));
    QCOMPARE(first->tab()->stripColor(), QColor(Qt::yellow));
    // The strip of an inactive tab takes the active page's colour too, not the cyan of its own
    // page.
    QCOMPARE(second->tab()->stripColor(), QColor(Qt::yellow));

    // The header: its colour above the middle, the active page's colour below.
    control.setColor(Qt::white);
    const QImage header = control.header()->grab().toImage();
    // The header is 30 pixels high, so rows 5 and 20 lie on either side of its middle at 15.
    // Column 1 is left of the centred tabs.
    QCOMPARE(QColor(header.pixel(1, 5)), QColor(Qt::white));
    QCOMPARE(QColor(header.pixel(1, 20)), QColor(Qt::yellow));

    // A colour change of the active page reaches the header band at once.
    first->setColor(Qt::magenta);
    QCOMPARE(control.header()->bandColor(), QColor(Qt::magenta));
}

// Neither a page that belongs to another control nor null may replace the active page, and the
// other control keeps its own page active.
void tst_PageControl::foreignPageIgnored()
{
    PageControl control;
    PageControl other;
    auto* own = new Page(&control, QStringLiteral("Own"));
    auto* foreign = new Page(&other, QStringLiteral("Foreign"));
    control.setActivePage(foreign);
    control.setActivePage(nullptr);
    QCOMPARE(control.activePage(), own);
    QCOMPARE(other.activePage(), foreign);
}

void tst_PageControl::tabClickShowsPage()
{
    PageControl control;
    control.resize(300, 200);
    auto* first = new Page(&control, QStringLiteral("First"));
    auto* second = new Page(&control, QStringLiteral("Second"));
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // Creating the pages and showing the window may already emit shown, so the spies are attached
    // only now.
    QSignalSpy firstShown(first, &Page::shown);
    QSignalSpy secondShown(second, &Page::shown);
    QTest::mouseClick(first->tab(), Qt::LeftButton, {}, first->tab()->rect().center());
    QCOMPARE(control.activePage(), first);
    QCOMPARE(firstShown.count(), 1);
    // The active page's tab is disabled: clicking it again does nothing.
    QTest::mouseClick(first->tab(), Qt::LeftButton, {}, first->tab()->rect().center());
    QCOMPARE(firstShown.count(), 1);
    QCOMPARE(secondShown.count(), 0);
}

void tst_PageControl::headerDisabledKeepsPage()
{
    PageControl control;
    auto* first = new Page(&control, QStringLiteral("First"));
    auto* second = new Page(&control, QStringLiteral("Second"));
    // The first tab belongs to the inactive page and would react to a click; disabling the header
    // has to stop that.
    control.setHeaderEnabled(false);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy shown(first, &Page::shown);
    QTest::mouseClick(first->tab(), Qt::LeftButton, {}, first->tab()->rect().center());
    QCOMPARE(control.activePage(), second);
    QCOMPARE(shown.count(), 0);
}

void tst_PageControl::selectedTabLook()
{
    PageControl control;
    control.resize(300, 200);
    auto* first = new Page(&control, QStringLiteral("First"));
    auto* second = new Page(&control, QStringLiteral("Second"));
    // The second page was added last, so its tab is the selected one and is disabled as well.
    const QImage selected = second->tab()->grab().toImage();
    const QImage other = first->tab()->grab().toImage();
    // The middle band of the centred fill left of the caption: the selected face's end colour,
    // not grayed although the tab is disabled; the other tab the standard one.
    const QPoint middle(5, 12);
    const QColor selectedEnd = WinColor::toColor(16437167);
    const QColor pixel = selected.pixel(middle);
    // The red and blue differences are added up: 3 and 3 pass, 4 and 3 fail. Green is not
    // compared.
    QVERIFY2(std::abs(pixel.red() - selectedEnd.red()) + std::abs(pixel.blue() - selectedEnd.blue()) <= 6,
             qPrintable(pixel.name()));
    const QColor standardEnd = WinColor::toColor(12511999);
    const QColor otherPixel = other.pixel(QPoint(5, 12));
    QVERIFY2(std::abs(otherPixel.red() - standardEnd.red()) + std::abs(otherPixel.blue() - standardEnd.blue()) <= 6,
             qPrintable(otherPixel.name()));
}

void tst_PageControl::deletingActivePage()
{
    PageControl control;
    auto* first = new Page(&control, QStringLiteral("First"));
    auto* second = new Page(&control, QStringLiteral("Second"));
    // The page is deleted directly, not through the control, so its destruction has to take it off
    // the list, activate the remaining page and round that page's tab on all corners. No event
    // loop runs before the checks, so the deleted page's tab must be gone from the header at once
    // too.
    delete second;
    QCOMPARE(control.pages(), QList<Page*>{first});
    QCOMPARE(control.activePage(), first);
    QCOMPARE(first->tab()->face().style, AllCorners);
    QCOMPARE(control.header()->findChildren<PageTab*>().size(), 1);
}

LUMORA_GUI_TEST_MAIN(tst_PageControl)
#include "tst_PageControl.moc"
