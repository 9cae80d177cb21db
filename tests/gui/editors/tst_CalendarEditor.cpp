/*
 * Drives a CalendarEditor the way a user would, through drops, button clicks, menu actions and
 * cell edits, and checks what reaches the Order, the grids, the preview and the totals. The free
 * functions build the price list and send the drops. Each test, and each data row of a test, gets
 * a new Order and editor from init(), while the JPEG files in the temporary directory are written
 * once and shared. Pictures load asynchronously, so tests that look at the preview first wait for
 * the loader, and steps that open a dialog need a ModalAnswer set up beforehand.
 */
#include "GuiTestMain.h"
#include "EditorFixture.h"
#include "ModalAnswer.h"
#include "ModelFixture.h"
#include "TestSupport.h"

#include "catalogue/CalendarDesign.h"
#include "catalogue/CalendarType.h"
#include "catalogue/Effect.h"
#include "composite/CompositePage.h"
#include "composite/PagePlace.h"
#include "config/Language.h"
#include "editors/CalendarEditor.h"
#include "grid/Grid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "imaging/ImagePanel.h"
#include "order/Order.h"
#include "order/Picture.h"
#include "order/PictureLoader.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

// Two calendar types: 4 pages at 100 a copy (design "Classic" with a cover
// and page backgrounds, design "Plain" with a damaged cover picture) and 2
// pages at 300.
void fillPriceList(PriceList& list)
{
    EditorFixture::fillPriceList(list);
    // The order of the two types matters: the tests reach this one as index 0 and the 2-page one
    // as index 1, both in addCalendar() and in calendarTypes.
    CalendarType* type = ModelFixture::addCalendarType(list, 5, 4, 100);
    type->designs[0]->name = QStringLiteral("Classic");
    type->designs[0]->imageData[CalendarDesign::PagePortrait] = EditorFixture::png(QSize(30, 42), Qt::darkGreen);
    type->designs[0]->imageData[CalendarDesign::PageLandscape] = EditorFixture::png(QSize(42, 30), Qt::darkBlue);
    type->designs[0]->imageData[CalendarDesign::CoverPortrait] = EditorFixture::png(QSize(30, 42), Qt::darkRed);
    // This design is built by hand, so its owner has to be set here before it moves into the
    // type's list. It becomes design index 1.
    auto plain = std::make_unique<CalendarDesign>();
    plain->owner = type;
    plain->id = 2;
    plain->name = QStringLiteral("Plain");
    plain->fitMode = 0;
    // The data starts with the mark of a PNG file but holds no image after it, so there is a cover
    // picture that cannot be decoded. The explicit length covers all 12 bytes.
    plain->imageData[CalendarDesign::CoverPortrait] = QByteArray("\x89PNG damaged", 12);
    type->designs.push_back(std::move(plain));
    ModelFixture::addCalendarType(list, 6, 2, 300)->designs[0]->name = QStringLiteral("Small");
}

// Sends the drag and the drop of `mime` onto row `row` of `grid`, as a drag
// from the file manager or from the grid itself would arrive.
void dropOnRow(Grid& grid, int row, QMimeData* mime)
{
    GridView* view = grid.view();
    // visualRect() gives viewport coordinates, which is why the events below go to the viewport
    // and not to the view itself. The view must be shown and laid out for the point to hit the
    // row.
    const QPoint at = view->visualRect(grid.model()->indexOfRow(row, 2)).center();
    // The enter event has to come first: Qt passes the move and the drop on to the widget that
    // took the enter.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &drop);
}

// Drops local files as URLs. sendEvent() delivers at once, so the mime data can live on the stack
// and the editor has handled the drop, including any message box, when this returns.
void dropFiles(Grid& grid, int row, const QStringList& files)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    mime.setUrls(urls);
    dropOnRow(grid, row, &mime);
}

// Gives an empty string for a page without a picture, so the tests can compare pages without a
// null check. The name is the full path, unlike the "filename" cell, which shows only "b.jpg".
QString fileOf(const Calendar* calendar, int page)
{
    const Picture* picture = calendar->pages(page)->picture();
    return picture ? picture->fileName() : QString();
}

// Looks a widget up by object name and type, at any depth. The result is null when nothing
// matches, so renaming a button in the editor means renaming it here too.
template <class T> T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

}

class tst_CalendarEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests. If a check fails here, Qt Test runs none of them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Landscape pictures: 1600 px on a 200 mm landscape window is 203 dpi
        // (acceptable), on the 150 mm portrait window 271 dpi (good).
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
            m_pictures << EditorFixture::writeJpeg(m_dir.filePath(QString::fromLatin1(name)), QSize(1600, 1200));
    }

    void init()
    {
        m_order = std::make_unique<Order>();
        // The catalogue is complete before the editor is built, so the tests can add calendars
        // without calling initCatalogue() first.
        fillPriceList(m_order->priceList());
        m_editor = std::make_unique<CalendarEditor>(*m_order, m_language);
        m_editor->resize(1020, 640);
        m_editor->show();
        // Visibility checks, mouse clicks and the drop position all depend on a window that is
        // really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    }

    // The editor goes first because it was built on a reference to the order.
    void cleanup()
    {
        m_editor.reset();
        m_order.reset();
    }

    void newCalendarIsIncompleteRedAndOutOfTheTotals()
    {
        // The arguments are the indexes of the type and of its design: the 4-page type with
        // "Classic".
        Calendar* calendar = m_editor->addCalendar(0, 0);
        QVERIFY(calendar);
        Grid* calendars = m_editor->grid();
        QCOMPARE(calendars->rowCount(), 1);
        QCOMPARE(calendars->cellText(QStringLiteral("design"), 0), QStringLiteral("Classic"));
        // The row shows its own price, 100 for one copy, even while the calendar is unfinished.
        // Only the totals below leave it out.
        QCOMPARE(calendars->cellText(QStringLiteral("sum"), 0), QStringLiteral("100 Ft"));
        QCOMPARE(m_editor->pageGrid()->rowCount(), 4);
        QCOMPARE(m_editor->pageGrid()->cellText(QStringLiteral("month"), 3), QStringLiteral("page 4"));
        QVERIFY(m_editor->previewBox()->isVisible());
        // The red text marks the unfinished calendar; it must be gone once all pages have
        // pictures.
        QCOMPARE(textColour(0), QColor(Qt::red));
        QCOMPARE(m_editor->totalCountText(), QStringLiteral("0 pcs"));
        QCOMPARE(m_editor->totalPriceText(), QStringLiteral("0 Ft"));
        QVERIFY(child<QAbstractButton>(m_editor.get(), "bAdd")->isEnabled());

        // Four files for four empty pages complete the calendar, after which bAdd has no page left
        // to fill and is disabled.
        dropFiles(*m_editor->pageGrid(), 0, m_pictures);
        QVERIFY(calendar->finished());
        QVERIFY(textColour(0) != QColor(Qt::red));
        QCOMPARE(m_editor->totalCountText(), QStringLiteral("1 pcs"));
        QCOMPARE(m_editor->totalPriceText(), QStringLiteral("100 Ft"));
        QVERIFY(!child<QAbstractButton>(m_editor.get(), "bAdd")->isEnabled());

        // A second, empty calendar adds nothing.
        m_editor->addCalendar(1, 0);
        // If the empty calendar were counted, this would read 2 pcs and, with its price of 300,
        // 400 Ft.
        QCOMPARE(m_editor->totalCountText(), QStringLiteral("1 pcs"));
        QCOMPARE(m_editor->totalPriceText(), QStringLiteral("100 Ft"));
    }

    void oneDroppedFileReplacesThatPagesPicture()
    {
        Calendar* calendar = m_editor->addCalendar(0, 0);
        dropFiles(*m_editor->pageGrid(), 1, {m_pictures[0]});
        // The second file lands on the same, now occupied row. A single file goes to the row it is
        // dropped on and does not look for an empty page.
        dropFiles(*m_editor->pageGrid(), 1, {m_pictures[1]});
        QCOMPARE(fileOf(calendar, 1), m_pictures[1]);
        QVERIFY(fileOf(calendar, 0).isEmpty());
        QCOMPARE(m_editor->pageGrid()->cellText(QStringLiteral("filename"), 1), QStringLiteral("b.jpg"));
        // The order holds one picture, so the replaced one has left its list as well as the page.
        QCOMPARE(m_order->pictures().count(), 1);
    }

    void severalDroppedFilesFillTheEmptyPagesInOrder()
    {
        Calendar* calendar = m_editor->addCalendar(0, 0);
        dropFiles(*m_editor->pageGrid(), 1, {m_pictures[3]});
        // Pages 0, 2 and 3 are empty and take a, b and c in that order, although the drop is on
        // row 3. Page 1 keeps its d.jpg, and the fourth file finds no page.
        dropFiles(*m_editor->pageGrid(), 3, {m_pictures[0], m_pictures[1], m_pictures[2], m_pictures[3]});
        QCOMPARE(fileOf(calendar, 0), m_pictures[0]);
        QCOMPARE(fileOf(calendar, 1), m_pictures[3]);
        QCOMPARE(fileOf(calendar, 2), m_pictures[1]);
        QCOMPARE(fileOf(calendar, 3), m_pictures[2]);
    }

    // Each row names one unusable path. With withPicture set, a usable picture is dropped together
    // with it, and the drop must still be refused as a whole.
    void refusedDropChangesNothing_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<bool>("withPicture");
        QTest::newRow("no picture") << QStringLiteral("notes.txt") << false;
        QTest::newRow("picture name, text inside") << QStringLiteral("fake.jpg") << false;
        QTest::newRow("folder") << QStringLiteral("folder.jpg") << false;
        QTest::newRow("vanished") << QStringLiteral("gone.jpg") << false;
        QTest::newRow("vanished among pictures") << QStringLiteral("gone.jpg") << true;
    }

    void refusedDropChangesNothing()
    {
        QFETCH(QString, bad);
        QFETCH(bool, withPicture);
        const QString path = m_dir.filePath(bad);
        const bool gone = bad == QStringLiteral("gone.jpg");
        if (bad == QStringLiteral("folder.jpg")) {
            QVERIFY(QDir(m_dir.path()).mkpath(bad));
        } else if (gone) {
            // Copying a real JPEG leaves its absence as the only thing wrong with it later.
            // QFile::copy() does not overwrite, so the second row using this name relies on the
            // first having removed the file.
            QVERIFY(QFile::copy(m_pictures[0], path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no picture");
            file.close();
        }
        Calendar* calendar = m_editor->addCalendar(0, 0);
        // Page 0 starts with a picture, so a refused drop that replaced or emptied it would be
        // noticed.
        dropFiles(*m_editor->pageGrid(), 0, {m_pictures[2]});
        if (gone)
            QVERIFY(QFile::remove(path));
        const QStringList dropped = withPicture ? QStringList {m_pictures[0], path} : QStringList {path};
        // The spy and the change flag start only after the calendar and its first picture are in
        // place, so they record nothing but the refused drop.
        QSignalSpy messages(m_editor.get(), &CalendarEditor::messageShown);
        bool changed = false;
        m_order->onChange = [&changed] { changed = true; };
        // The drop does not return until the message box is closed, so the answer has to be ready
        // before it.
        ModalAnswer answer(QStringLiteral("OK"));
        dropFiles(*m_editor->pageGrid(), 0, dropped);
        QVERIFY(answer.answered());
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().at(0).toString().contains(path));
        QVERIFY(!changed);
        QCOMPARE(fileOf(calendar, 0), m_pictures[2]);
        for (int i = 1; i < calendar->pageCount(); ++i)
            QVERIFY(!calendar->pages(i)->picture());
        // Also rules out that the usable picture of a mixed drop was added to the order without
        // being placed on a page.
        QCOMPARE(m_order->pictures().count(), 1);
    }

    // Rotation wraps between -90 and 0; a quarter turn changes the window and
    // so the quality; the preview shows the turn.
    void rotationWrapsAndChangesQuality()
    {
        Calendar* calendar = m_editor->addCalendar(0, 0);
        dropFiles(*m_editor->pageGrid(), 1, {m_pictures[0]});
        QSignalSpy idle(&m_editor->loader(), &PictureLoader::idle);
        m_editor->pageGrid()->setSelectedRow(1);
        // The loader may already be done, and wait() only sees signals that are still to come.
        // Testing pending() first avoids waiting the full 10 seconds in vain.
        QVERIFY(m_editor->loader().pending() == 0 || idle.wait(10000));
        const CalendarPage* page = calendar->pages(1);
        // Unrotated, 1600 px lie along the 200 mm side: 1600 / 200 * 25.4 is about 203 dpi,
        // quality 1.
        QCOMPARE(page->quality(), 1);
        QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bRotateLeft"), Qt::LeftButton);
        // Rotation is counted in quarter turns from 0 to 3. One step left from 0 wraps to 3, which
        // the grid shows as -90.
        QCOMPARE(page->rotation(), 3);
        QCOMPARE(m_editor->pageGrid()->cellText(QStringLiteral("rotation"), 1), QStringLiteral("-90"));
        QCOMPARE(m_editor->pageGrid()->cellImage(QStringLiteral("qual"), 1), 2);
        // The turned picture sits in a window 100 wide and 150 high, so 1600 px now cover 150 mm,
        // about 271 dpi, and the quality rises to 2.
        QCOMPARE(m_editor->compositePage()->picturePlace(0)->area(), QRect(0, 0, 100, 150));
        QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bRotateRight"), Qt::LeftButton);
        QCOMPARE(page->rotation(), 0);
        QCOMPARE(m_editor->pageGrid()->cellText(QStringLiteral("rotation"), 1), QStringLiteral("0"));
        QCOMPARE(m_editor->pageGrid()->cellImage(QStringLiteral("qual"), 1), 1);
        QCOMPARE(m_editor->compositePage()->picturePlace(0)->area(), QRect(0, 0, 200, 100));
        QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bRotateRight"), Qt::LeftButton);
        QCOMPARE(m_editor->compositePage()->picturePlace(0)->panel()->rotation(), 1);
    }

    // Pages 0 and 1 have pictures, page 2 none; row 0 is selected. An effect
    // and a correction chosen in the tool box go where the choice says.
    void choiceDecidesWhatTheToolBoxChanges_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("firstChanged");
        QTest::addColumn<bool>("secondChanged");
        QTest::addColumn<bool>("nextDropChanged");
        QTest::newRow("new") << QStringLiteral("cbNew") << false << false << true;
        QTest::newRow("selected") << QStringLiteral("cbSelected") << true << false << false;
        QTest::newRow("all") << QStringLiteral("cbAll") << true << true << false;
    }

    void choiceDecidesWhatTheToolBoxChanges()
    {
        QFETCH(QString, choice);
        QFETCH(bool, firstChanged);
        QFETCH(bool, secondChanged);
        QFETCH(bool, nextDropChanged);
        Calendar* calendar = m_editor->addCalendar(0, 0);
        dropFiles(*m_editor->pageGrid(), 0, {m_pictures[0], m_pictures[1]});
        m_editor->pageGrid()->setSelectedRow(0);
        auto* box = m_editor->findChild<QWidget*>(choice);
        QTest::mouseClick(box, Qt::LeftButton);
        // The third menu entry is the effect with id 1, shown as "sepia" in the grid.
        m_editor->effectMenu()->actions().at(2)->trigger();
        auto* correction = m_editor->findChild<QWidget*>(QStringLiteral("cbCorrection"));
        QTest::mouseClick(correction, Qt::LeftButton);
        // Waits until the click on the correction box has reached the settings of the current
        // choice, as the checks below depend on it.
        QTRY_COMPARE(m_editor->settings(m_editor->choice()).correction, false);
        // True only when both the effect and the switched-off correction have arrived at the page.
        const auto sepia = [](const CalendarPage* page) {
            return page->effectId() == 1 && !page->correction();
        };
        QCOMPARE(sepia(calendar->pages(0)), firstChanged);
        QCOMPARE(sepia(calendar->pages(1)), secondChanged);
        QVERIFY(!calendar->pages(2)->picture());
        QCOMPARE(m_editor->pageGrid()->cellText(QStringLiteral("extra"), 0),
                 QString::fromLatin1(firstChanged ? "sepia" : "none"));
        // This drop comes after the choice and the settings, so it shows whether they also apply
        // to new pictures.
        dropFiles(*m_editor->pageGrid(), 2, {m_pictures[2]});
        QCOMPARE(sepia(calendar->pages(2)), nextDropChanged);
    }

    // Onto a page with a picture the pages between shift; onto an empty page
    // the two pages are exchanged. Buttons and row drags do the same.
    void movingShiftsOrExchanges()
    {
        Calendar* calendar = m_editor->addCalendar(0, 0);
        dropFiles(*m_editor->pageGrid(), 0, {m_pictures[0], m_pictures[1], m_pictures[2]});
        Grid* pages = m_editor->pageGrid();
        // The grid makes the mime data for its own row drag, and the test owns it. It has to
        // outlive the drop.
        std::unique_ptr<QMimeData> rows(pages->rowsMimeData({0}));
        dropOnRow(*pages, 2, rows.get());
        // Page 2 has a picture, so a, b, c becomes b, c, a: the pictures between move up one page
        // and a.jpg takes the target.
        QCOMPARE(fileOf(calendar, 0), m_pictures[1]);
        QCOMPARE(fileOf(calendar, 1), m_pictures[2]);
        QCOMPARE(fileOf(calendar, 2), m_pictures[0]);
        // The selection follows the moved picture, so the button clicks below act on a.jpg again.
        QCOMPARE(pages->selectedRow(), 2);
        QCOMPARE(pages->cellText(QStringLiteral("filename"), 2), QStringLiteral("a.jpg"));
        QCOMPARE(m_editor->selectedPage(), calendar->pages(2));

        // Page 3 is empty, so the two pages are exchanged and page 2 is left empty. On the last
        // row there is nowhere further down to go.
        QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bPicDown"), Qt::LeftButton);
        QCOMPARE(fileOf(calendar, 3), m_pictures[0]);
        QVERIFY(fileOf(calendar, 2).isEmpty());
        QCOMPARE(pages->selectedRow(), 3);
        QVERIFY(!child<QAbstractButton>(m_editor.get(), "bPicDown")->isEnabled());

        QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bPicUp"), Qt::LeftButton);
        QCOMPARE(fileOf(calendar, 2), m_pictures[0]);
        QVERIFY(fileOf(calendar, 3).isEmpty());
        // Only the pictures travel; the month label belongs to the page.
        QCOMPARE(pages->cellText(QStringLiteral("month"), 3), QStringLiteral("page 4"));
    }

    // Selecting the shown page again keeps the laid-out preview; a new
    // picture, effect or rotation lays it out anew. The background follows
    // the design: the cover picture on a cover page.
    void previewIsCachedAndShowsTheDesign()
    {
        Calendar* calendar = m_editor->addCalendar(0, 0);
        dropFiles(*m_editor->pageGrid(), 1, {m_pictures[0]});
        QSignalSpy idle(&m_editor->loader(), &PictureLoader::idle);
        QVERIFY(m_editor->loader().pending() == 0 || idle.wait(10000));
        m_editor->pageGrid()->setSelectedRow(1);
        CompositePage* page = m_editor->compositePage();
        // The picture reaches the panel asynchronously, so this retries. The build count is read
        // only after it has arrived.
        QTRY_VERIFY(page->picturePlace(0)->panel()->hasImage());
        QCOMPARE(page->pageAspect(), PageAspect(297, 420));
        const int builds = m_editor->previewBuilds();
        m_editor->selectPage(1);
        QCOMPARE(m_editor->previewBuilds(), builds);
        // Dark blue is the design's landscape page background, which goes with the unrotated
        // picture.
        QCOMPARE(page->background()->image().pixelColor(1, 1), QColor(Qt::darkBlue));
        m_editor->pageGrid()->acceptEdit(m_editor->pageGrid()->columnIndex(QStringLiteral("extra")), 1,
                                         QStringLiteral("grayscale"));
        QCOMPARE(calendar->pages(1)->effectId(), 2);
        // One edit must cause one new layout, neither none nor several.
        QCOMPARE(m_editor->previewBuilds(), builds + 1);
        QCOMPARE(page->picturePlace(0)->panel()->effect(), 2);

        m_editor->pageGrid()->setSelectedRow(0);
        // Row 0 is the cover page, so the background changes to the dark red cover picture.
        QCOMPARE(page->background()->image().pixelColor(1, 1), QColor(Qt::darkRed));
        QVERIFY(!page->picturePlace(0)->panel()->hasImage());

        // The other design's cover picture is damaged: the page shows without.
        m_editor->grid()->acceptEdit(m_editor->grid()->columnIndex(QStringLiteral("design")), 0,
                                             QStringLiteral("Plain"));
        QCOMPARE(calendar->calendarDesign()->name, QStringLiteral("Plain"));
        QVERIFY(!page->background()->hasImage());
        // The unreadable background is left out, but the page keeps its picture window and stays
        // visible.
        QCOMPARE(page->picturePlaceCount(), 1);
        QVERIFY(page->isVisible());
    }

    // A picture gone after it was placed: the preview shows the empty frame
    // and nothing asks for the picture again and again.
    void vanishedPlacedPictureLeavesTheFrameEmpty()
    {
        const QString path = m_dir.filePath(QStringLiteral("brief.jpg"));
        QVERIFY(QFile::copy(m_pictures[0], path));
        m_editor->addCalendar(0, 0);
        // The file must exist for the drop, which refuses missing files, and is removed before row
        // 1 is selected.
        dropFiles(*m_editor->pageGrid(), 1, {path});
        QVERIFY(QFile::remove(path));
        QSignalSpy idle(&m_editor->loader(), &PictureLoader::idle);
        m_editor->pageGrid()->setSelectedRow(1);
        QVERIFY(m_editor->loader().pending() == 0 || idle.wait(10000));
        // A new request for the picture, made on its failed answer, would be
        // made by now.
        QVERIFY(TestSupport::drainPostedEvents());
        QCOMPARE(m_editor->loader().pending(), 0);
        QVERIFY(!m_editor->compositePage()->picturePlace(0)->panel()->hasImage());
    }

    void editsOfEmptyPagesAndBadCountsAreRefused()
    {
        Calendar* calendar = m_editor->addCalendar(0, 0);
        Grid* pages = m_editor->pageGrid();
        // A page without a picture has nothing to rotate. The same edit is accepted two lines on,
        // once a picture is there.
        QVERIFY(!pages->acceptEdit(pages->columnIndex(QStringLiteral("rotation")), 0, QStringLiteral("180")));
        dropFiles(*pages, 0, {m_pictures[0]});
        QVERIFY(pages->acceptEdit(pages->columnIndex(QStringLiteral("rotation")), 0, QStringLiteral("180")));
        QCOMPARE(calendar->pages(0)->rotation(), 2);
        // Only quarter turns are valid: 180 is stored as 2, while 45 has no such value.
        QVERIFY(!pages->acceptEdit(pages->columnIndex(QStringLiteral("rotation")), 0, QStringLiteral("45")));
        Grid* calendars = m_editor->grid();
        const int count = calendars->columnIndex(QStringLiteral("count"));
        // The count must be a whole number, so a fraction and a word are both refused. Three
        // copies at 100 make the sum 300 Ft, though the calendar is not finished.
        QVERIFY(!calendars->acceptEdit(count, 0, QStringLiteral("2.5")));
        QVERIFY(!calendars->acceptEdit(count, 0, QStringLiteral("zwei")));
        QVERIFY(calendars->acceptEdit(count, 0, QStringLiteral("3")));
        QCOMPARE(calendar->copies(), 3);
        QCOMPARE(calendars->cellText(QStringLiteral("sum"), 0), QStringLiteral("300 Ft"));
    }

    void removingPicturesEmptiesTheSelectedPages()
    {
        Calendar* calendar = m_editor->addCalendar(0, 0);
        dropFiles(*m_editor->pageGrid(), 0, m_pictures);
        Grid* pages = m_editor->pageGrid();
        pages->setSelectedRow(1);
        // Adds row 3 to the selection of row 1, so one click on bDel empties two pages that are
        // not neighbours.
        pages->setRowSelected(3, true);
        QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bDel"), Qt::LeftButton);
        QVERIFY(calendar->pages(0)->picture());
        QVERIFY(!calendar->pages(1)->picture());
        QVERIFY(calendar->pages(2)->picture());
        QVERIFY(!calendar->pages(3)->picture());
        QVERIFY(pages->cellText(QStringLiteral("filename"), 3).isEmpty());
        // With two pages empty, the once complete calendar no longer counts in the total.
        QCOMPARE(m_editor->totalCountText(), QStringLiteral("0 pcs"));
    }

    void newCopyAndDeleteCalendars()
    {
        {
            // Each dialog gets its own ModalAnswer in its own scope, created before the click
            // because the click returns only when the dialog is closed.
            ModalAnswer answer(QDialog::Accepted);
            QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bNewCalendar"), Qt::LeftButton);
            QVERIFY(answer.answered());
        }
        QCOMPARE(m_order->calendars().count(), 1);
        Calendar* first = m_order->calendars().items(0);
        dropFiles(*m_editor->pageGrid(), 0, {m_pictures[0], m_pictures[1]});
        m_editor->pageGrid()->setSelectedRow(1);
        // Rotates page 1 before copying, to show that the copy takes over the rotation along with
        // the picture.
        QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bRotateRight"), Qt::LeftButton);
        QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bCopyCalendar"), Qt::LeftButton);
        QCOMPARE(m_order->calendars().count(), 2);
        Calendar* copy = m_order->calendars().items(1);
        // The copy becomes the current calendar, so it is the one that the delete button below
        // removes.
        QCOMPARE(m_editor->currentCalendar(), copy);
        QCOMPARE(m_editor->grid()->selectedRow(), 1);
        QCOMPARE(fileOf(copy, 1), m_pictures[1]);
        QCOMPARE(copy->pages(1)->rotation(), 1);
        QVERIFY(!copy->pages(2)->picture());
        {
            ModalAnswer answer(QStringLiteral("No"));
            QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bDelCalendar"), Qt::LeftButton);
            QVERIFY(answer.answered());
        }
        // Answering "No" must leave both calendars in the order.
        QCOMPARE(m_order->calendars().count(), 2);
        {
            ModalAnswer answer(QStringLiteral("Yes"));
            QTest::mouseClick(child<QAbstractButton>(m_editor.get(), "bDelCalendar"), Qt::LeftButton);
            QVERIFY(answer.answered());
        }
        QCOMPARE(m_order->calendars().count(), 1);
        // After the deletion the editor falls back to the remaining calendar.
        QCOMPARE(m_editor->currentCalendar(), first);
        QCOMPARE(m_editor->grid()->rowCount(), 1);
    }

    void rebuildShowsTheOrdersCalendarsAndClearForgetsThem()
    {
        CalendarType* type = m_order->priceList().calendarTypes[1].get();
        // The calendars are put straight into the order, as two copies here, so the editor shows
        // them only after rebuildFromOrder().
        Calendar* small = m_order->addCalendar(type, type->designs[0].get(), 2);
        m_order->setCalendarPicture(small, 0, m_pictures[0], true, nullptr, 0);
        // This page differs from page 0 in every setting: correction off, an effect, and rotation
        // 3, which has to appear as -90.
        m_order->setCalendarPicture(small, 1, m_pictures[1], false, m_order->priceList().effects[1].get(), 3);
        CalendarType* large = m_order->priceList().calendarTypes[0].get();
        m_order->addCalendar(large, large->designs[1].get(), 1);
        m_editor->rebuildFromOrder();
        QCOMPARE(m_editor->grid()->rowCount(), 2);
        // The first calendar of the order becomes the current one, so the page grid has its two
        // rows.
        QCOMPARE(m_editor->currentCalendar(), small);
        Grid* pages = m_editor->pageGrid();
        QCOMPARE(pages->rowCount(), 2);
        QCOMPARE(pages->cellText(QStringLiteral("filename"), 1), QStringLiteral("b.jpg"));
        QCOMPARE(pages->cellText(QStringLiteral("rotation"), 1), QStringLiteral("-90"));
        QCOMPARE(pages->cellText(QStringLiteral("extra"), 1), QStringLiteral("grayscale"));
        QVERIFY(!pages->cellBool(QStringLiteral("korr"), 1));
        QCOMPARE(m_editor->grid()->cellText(QStringLiteral("design"), 1), QStringLiteral("Plain"));
        // Two copies at 300 make 600 Ft. The second calendar has no pictures and adds nothing.
        QCOMPARE(m_editor->totalCountText(), QStringLiteral("2 pcs"));
        QCOMPARE(m_editor->totalPriceText(), QStringLiteral("600 Ft"));

        // Beyond the empty grids, the preview is hidden, the tool box choice is New and copying is
        // disabled, since there is no current calendar.
        m_editor->clearEditor();
        QCOMPARE(m_editor->grid()->rowCount(), 0);
        QCOMPARE(pages->rowCount(), 0);
        QVERIFY(!m_editor->previewBox()->isVisible());
        QVERIFY(!m_editor->currentCalendar());
        QCOMPARE(m_editor->choice(), CalendarEditor::Choice::New);
        QVERIFY(!child<QAbstractButton>(m_editor.get(), "bCopyCalendar")->isEnabled());
    }

    void withoutCalendarTypesNoNewCalendar()
    {
        // clear() destroys the types, so this test adds no calendar that would still point to one.
        // initCatalogue() then makes the editor take up the changed price list.
        m_order->priceList().calendarTypes.clear();
        m_editor->initCatalogue();
        QVERIFY(!child<QAbstractButton>(m_editor.get(), "bNewCalendar")->isEnabled());
    }

private:
    // Calls the grid's formatting hook directly for one cell and returns the colour it set. The
    // colour starts out invalid, so a row the editor leaves alone does not compare equal to red.
    QColor textColour(int row)
    {
        QFont font;
        QColor colour;
        m_editor->grid()->onCellFormatting(1, row, false, font, colour);
        return colour;
    }

    QTemporaryDir m_dir;
    // Full paths of a.jpg to d.jpg at indexes 0 to 3.
    QStringList m_pictures;
    Language m_language;
    // Declared before the editor, so that the editor is destroyed first even when cleanup() has
    // not run.
    std::unique_ptr<Order> m_order;
    std::unique_ptr<CalendarEditor> m_editor;
};

// Q_OBJECT is used in a .cpp file, so the moc file has to be included below; it holds the
// meta-object through which Qt Test finds the test slots.
LUMORA_GUI_TEST_MAIN(tst_CalendarEditor)
#include "tst_CalendarEditor.moc"
