/*
 * Drives CompositePage the way a user would: a small page with two picture places and a text place
 * is shown, then clicks, hover events and drops are sent to it, and signals, geometry and single
 * pixels are checked. Tests build a fresh ShownPage, so no selection or image carries over to the
 * next one. The sample points follow from the fixture's scale of 2 pixels per page unit, so a
 * changed area or width there means working them out again. Data-driven tests take their rows from
 * the slot of the same name plus _data.
 */
#include "GuiTestMain.h"
#include "ModelFixture.h"

#include "composite/CompositePage.h"
#include "composite/PagePlace.h"
#include "composite/TextPanel.h"
#include "composite/TextPlace.h"
#include "imaging/ImagePanel.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// A single colour lets a test recognise the image from one pixel, whatever size it is scaled to.
QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 200 x 100 mm page shown 400 pixels wide: two pictures side by side and a
// text band over the bottom of the second.
struct ShownPage {
    // At 400 pixels for 200 units the left place covers x and y 20 to 179, the right one x 220 to
    // 379 and y 20 to 139, and the text x 220 to 379 and y 150 to 189. The point (200, 5)
    // therefore meets only the background.
    ShownPage()
    {
        page.setPageAspect(PageAspect(200, 100));
        page.fitToWidth(400);
        left = page.addPicturePlace();
        left->setArea(QRect(10, 10, 80, 80));
        right = page.addPicturePlace();
        right->setArea(QRect(110, 10, 80, 60));
        text = page.addTextPlace();
        text->setArea(QRect(110, 75, 80, 20));
        text->setFontSize(5);
        // Runs once the areas and the font size are set, so the panels have their pixel positions
        // before a test clicks on them.
        page.relayout();
        page.show();
    }
    CompositePage page;
    PagePlace* left;
    PagePlace* right;
    TextPlace* text;
};

// Sends the click to the child under the point, as the window system would, with the point mapped
// into that child's coordinates. childAt() skips hidden widgets, so the page must be shown first;
// with no child there, the page itself gets the click.
void click(CompositePage& page, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(page.childAt(at) ? page.childAt(at) : &page, Qt::LeftButton, modifiers,
                      page.childAt(at) ? page.childAt(at)->mapFrom(&page, at) : at);
}

// Both events go to the page in page coordinates, so the page has to find the place under the
// point itself. sendEvent() returns after handling, which lets the mime data live on the stack.
void drop(CompositePage& page, QPoint at, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    // Qt hands a drop to the widget that accepted the drag enter before it, so without this event
    // the drop would reach no one.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&page, &enter);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&page, &event);
}

}

class tst_CompositePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placesFollowThePageUnits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("leftPixels");
        QTest::addColumn<int>("textPixels");
        QTest::newRow("400 wide") << 400 << QRect(20, 20, 160, 160) << 10;
        // The scale is 1.5: 10 units become 15 pixels and 80 become 120. The font of 5 units gives
        // 7.5, which rounds to 8.
        QTest::newRow("300 wide") << 300 << QRect(15, 15, 120, 120) << 8;
        // A width of 3 gives a height of qRound(1.5) = 2. Across, 80 units are 80 * 3 / 200 = 1.2,
        // so 1 pixel; down, the rounded page height gives 80 * 2 / 100 = 1.6, so 2 pixels. The
        // font comes to 0.075 and rounds to 0.
        QTest::newRow("tiny") << 3 << QRect(0, 0, 1, 2) << 0;
    }
    void placesFollowThePageUnits()
    {
        QFETCH(int, width);
        QFETCH(QRect, leftPixels);
        QFETCH(int, textPixels);
        ShownPage shown;
        shown.page.fitToWidth(width);
        QCOMPARE(shown.page.height(), qRound(width / 2.0));
        QCOMPARE(shown.left->panel()->geometry(), leftPixels);
        QCOMPARE(qRound(shown.text->panel()->textSize()), textPixels);
        QCOMPARE(shown.page.background()->geometry(), shown.page.rect());
        // The aspect of 200 to 100 holds in both directions, so a height of 100 gives a width of
        // 200 whatever width was set before.
        shown.page.fitToHeight(100);
        QCOMPARE(shown.page.width(), 200);
    }

    // A click selects one place; Shift or Ctrl keep the others; the
    // background selects the page and nothing else.
    void clicksSelect()
    {
        // The steps build on each other: the Ctrl click needs the left place still selected, and
        // the plain click on the text has to clear both pictures.
        ShownPage shown;
        QSignalSpy pictures(&shown.page, &CompositePage::pictureSelected);
        QSignalSpy texts(&shown.page, &CompositePage::textSelected);
        QSignalSpy pages(&shown.page, &CompositePage::pageSelectedByClick);
        click(shown.page, QPoint(100, 100));
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.last().at(0).toInt(), 0);
        QVERIFY(shown.left->selected());
        click(shown.page, QPoint(300, 60), Qt::ControlModifier);
        QVERIFY(shown.left->selected() && shown.right->selected());
        click(shown.page, QPoint(300, 170));
        QCOMPARE(texts.size(), 1);
        QVERIFY(shown.text->selected());
        QVERIFY(!shown.left->selected() && !shown.right->selected());
        QCOMPARE(shown.text->panel()->faceBorder(), shown.page.borderSelected());
        click(shown.page, QPoint(200, 5));
        QCOMPARE(pages.size(), 1);
        QVERIFY(shown.page.pageSelected());
        QVERIFY(!shown.text->selected());
        // A modifier keeps other places selected but not the page: page and place selection
        // exclude each other even with Shift.
        click(shown.page, QPoint(100, 100), Qt::ShiftModifier);
        QVERIFY(!shown.page.pageSelected());
    }

    void borderShowsEmptyFilledSelectedAndHovered()
    {
        ShownPage shown;
        // Samples the left edge at half height, where a border one pixel wide shows; without a
        // border the same pixel belongs to the picture.
        const auto border = [&shown]() {
            QImage look = shown.left->panel()->grab().toImage();
            return look.pixelColor(0, look.height() / 2);
        };
        shown.page.setBorderEmpty(QPen(Qt::green, 1));
        shown.page.setBorderDefault(QPen(Qt::NoPen));
        shown.page.setBorderHover(QPen(Qt::yellow, 1));
        shown.page.setBackgroundImage(filled(QSize(20, 10), Qt::white));
        shown.page.setPageColor(Qt::white);
        QCOMPARE(border(), QColor(Qt::green));
        // The square picture has the aspect of the 160 x 160 place, so it reaches the edge, and
        // with no default border its blue is what gets sampled.
        shown.left->panel()->setImage(filled(QSize(40, 40), Qt::blue));
        QCOMPARE(border(), QColor(Qt::blue));
        // Enter and Leave are sent directly, so the result does not depend on where the real mouse
        // pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(shown.left->panel(), &enter);
        QCOMPARE(shown.page.hoveredPicture(), 0);
        QCOMPARE(border(), QColor(Qt::yellow));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(shown.left->panel(), &leave);
        QCOMPARE(shown.page.hoveredPicture(), -1);
        click(shown.page, QPoint(100, 100));
        // Red is not set in this test; it is the page's own border for a selected place.
        QCOMPARE(border(), QColor(Qt::red));
    }

    // Inside the bracket a new image is stored but not rendered, so the bitmap stays null;
    // endUpdate() renders it before it returns.
    void updateBracketRendersOnce()
    {
        ShownPage shown;
        shown.page.beginUpdate();
        shown.left->panel()->setImage(filled(QSize(300, 200), Qt::blue));
        QVERIFY(shown.left->panel()->bitmap().isNull());
        shown.page.endUpdate();
        QVERIFY(!shown.left->panel()->bitmap().isNull());
        QVERIFY(!shown.page.updating());
    }

    // A refusal depends on the kind of file, not on the spot: a good picture dropped beside the
    // picture places gives neither signal.
    void drops_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("picture on a place") << "a.jpg" << QPoint(100, 100) << true << false;
        QTest::newRow("picture on the background") << "a.jpg" << QPoint(200, 5) << false << false;
        QTest::newRow("picture on a text") << "a.jpg" << QPoint(300, 170) << false << false;
        QTest::newRow("text file") << "notes.txt" << QPoint(100, 100) << false << true;
        QTest::newRow("folder") << "folder" << QPoint(100, 100) << false << true;
        QTest::newRow("vanished picture") << "gone.jpg" << QPoint(100, 100) << false << true;
    }
    void drops()
    {
        QFETCH(QString, file);
        QFETCH(QPoint, at);
        QFETCH(bool, placed);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        ModelFixture::writePicture(dir.filePath(QStringLiteral("a.jpg")), QSize(300, 200));
        // The file is written and then removed, which leaves a path with a picture's name and
        // nothing behind it.
        QString gone = ModelFixture::writePicture(dir.filePath(QStringLiteral("gone.jpg")), QSize(30, 20));
        QFile::remove(gone);
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        ShownPage shown;
        QSignalSpy dropped(&shown.page, &CompositePage::picturesDropped);
        QSignalSpy refusals(&shown.page, &CompositePage::dropRefused);
        drop(shown.page, at, {QUrl::fromLocalFile(dir.filePath(file))});
        QCOMPARE(dropped.size(), placed ? 1 : 0);
        QCOMPARE(refusals.size(), refused ? 1 : 0);
        // The page only reports the drop: the signal carries the index of the place and the local
        // paths.
        if (placed) {
            QCOMPARE(dropped.first().at(0).toInt(), 0);
            QCOMPARE(dropped.first().at(1).toStringList(), QStringList {dir.filePath(file)});
        }
    }

    // A mixed drop places nothing and names the file that was refused.
    void mixedDropIsRefusedWhole()
    {
        QTemporaryDir dir;
        const QString good = ModelFixture::writePicture(dir.filePath(QStringLiteral("a.jpg")), QSize(30, 20));
        ShownPage shown;
        QSignalSpy dropped(&shown.page, &CompositePage::picturesDropped);
        QSignalSpy refusals(&shown.page, &CompositePage::dropRefused);
        // The second URL is no local file. Only it may appear in the refusal, although the good
        // picture is turned away with it.
        drop(shown.page, QPoint(100, 100),
             {QUrl::fromLocalFile(good), QUrl(QStringLiteral("http://127.0.0.1/x.jpg"))});
        QCOMPARE(dropped.size(), 0);
        QCOMPARE(refusals.size(), 1);
        QCOMPARE(refusals.first().at(0).toStringList(), QStringList {QStringLiteral("http://127.0.0.1/x.jpg")});
    }

    // The page at its aspect in the middle of the mask; filled places from
    // their rendered bitmaps, empty ones as inverted outlines.
    void thumbnailDrawsThePage()
    {
        ShownPage shown;
        // The 2:1 page becomes 60 x 30 in the square, from y 15 to 44, with mask above and below.
        // At 0.3 pixels per unit the places end at x 27 and start again at x 33, so (30, 16) shows
        // the background between them.
        shown.page.setThumbnailSize(60);
        shown.page.setThumbnailMaskColor(Qt::magenta);
        shown.page.setBackgroundImage(filled(QSize(20, 10), Qt::white));
        shown.left->panel()->setImage(filled(QSize(300, 300), Qt::blue));
        const QImage thumbnail = shown.page.thumbnail();
        QCOMPARE(thumbnail.size(), QSize(60, 60));
        QCOMPARE(thumbnail.pixelColor(30, 5), QColor(Qt::magenta));
        QCOMPARE(thumbnail.pixelColor(30, 55), QColor(Qt::magenta));
        QCOMPARE(thumbnail.pixelColor(30, 16), QColor(Qt::white));
        // Left place: 3..27 x 18..42 in the square.
        QCOMPARE(thumbnail.pixelColor(15, 30), QColor(Qt::blue));
        // Right place: empty, outlined by inverting the white page.
        QCOMPARE(thumbnail.pixelColor(33, 25), QColor(Qt::black));
        QCOMPARE(thumbnail.pixelColor(45, 25), QColor(Qt::white));
    }

    // A damaged design picture leaves the page colour.
    void missingBackgroundShowsThePageColour()
    {
        ShownPage shown;
        shown.page.setPageColor(QColor(0x336699));
        // A valid image goes in first, so the null one has to clear it and not merely leave an
        // empty page as it was.
        shown.page.setBackgroundImage(filled(QSize(20, 10), Qt::white));
        shown.page.setBackgroundImage(QImage());
        QVERIFY(!shown.page.background()->hasImage());
        QCOMPARE(shown.page.grab().toImage().pixelColor(200, 5), QColor(0x336699));
        QCOMPARE(shown.page.thumbnail().pixelColor(30, 16), QColor(0x336699));
    }

    // Indexes close up after a deletion: the right place moves from 1 to 0, and the background,
    // whose index follows the last picture place, becomes 1.
    void deletingPlaces()
    {
        ShownPage shown;
        // QPointer turns null when the panel is destroyed, so the check never touches the deleted
        // object.
        QPointer<ImagePanel> panel = shown.left->panel();
        shown.page.deletePicturePlace(0);
        QVERIFY(panel.isNull());
        QCOMPARE(shown.page.picturePlaceCount(), 1);
        QCOMPARE(shown.page.indexOfPanel(shown.right->panel()), 0);
        QCOMPARE(shown.page.indexOfPanel(shown.page.background()), 1);
        // There is no place 5, and the call must pass without harm.
        shown.page.deletePicturePlace(5);
        shown.page.deleteTextPlace(0);
        QCOMPARE(shown.page.textPlaceCount(), 0);
        QVERIFY(!shown.page.textPlace(0));
    }
};

// The Q_OBJECT class is defined in a source file, so the moc output has to be included after it.
LUMORA_GUI_TEST_MAIN(tst_CompositePage)
#include "tst_CompositePage.moc"
