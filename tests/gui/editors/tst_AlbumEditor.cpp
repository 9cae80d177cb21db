/*
 * Drives AlbumEditor through its own methods and through simulated clicks, keys and drops, then
 * compares the Order behind it with what the page, the grid and the lists show. A test starts with
 * a fresh order and editor over a small price list, usually adds an album, selects a place or the
 * whole page by clicking, and applies settings to that selection. Pictures reach the page widgets
 * later, from the loader, so tests that need them on screen wait. Two tests save the order and
 * read it back as JSON from a separate program. The temporary directory and its files are shared
 * by the whole run.
 */
#include "GuiTestMain.h"
#include "EditorFixture.h"
#include "ModalAnswer.h"
#include "ModelFixture.h"

#include "catalogue/AlbumDesign.h"
#include "catalogue/AlbumType.h"
#include "catalogue/Effect.h"
#include "catalogue/PageLayout.h"
#include "composite/CompositePage.h"
#include "composite/PagePlace.h"
#include "composite/TextPanel.h"
#include "composite/TextPlace.h"
#include "editors/QualityIcons.h"
#include "config/Language.h"
#include "editors/AlbumEditor.h"
#include "grid/Grid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "grid/GridColumn.h"
#include "imaging/ImagePanel.h"
#include "order/Order.h"
#include "order/PictureLoader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

// One layout of a 300 x 200 mm page: a tall picture on the left, a picture
// and a text band on the right; a second layout of one picture and one
// text; 2 to 5 pages.
void fillPriceList(PriceList& list)
{
    // The common fixture runs first; the lines after it replace its currency and font names and
    // add the album type.
    EditorFixture::fillPriceList(list);
    list.currency = QStringLiteral("Ft");
    // One name that the tests expect to be installed and one that is not. Tests pick them by
    // position: chooseFont(0) is the first, chooseFont(1) the second.
    list.fontNames = {QStringLiteral("DejaVu Sans"), QStringLiteral("No Such Font")};
    AlbumType* type = ModelFixture::addAlbumType(list, 7, {2, 1}, 1);
    // With two pages to start from, a new album has room for three more before the limit is
    // reached.
    type->maximumPages = 5;
    type->designs[0]->name = QStringLiteral("Classic");
    // Millimetres on the page, in the order of the layout's places: two pictures, then the text.
    // The right-hand areas share left 160 and width 130, so they end at 290, ten short of the page
    // edge like the left picture's start.
    const QRect areas[] = {QRect(10, 10, 130, 180), QRect(160, 10, 130, 120), QRect(160, 140, 130, 50)};
    for (int i = 0; i < 3; ++i) {
        LayoutPlace& place = *type->pageLayouts[0]->places[i];
        place.left = areas[i].left();
        place.top = areas[i].top();
        place.width = areas[i].width();
        place.height = areas[i].height();
    }
}

// Plays a file drag as the two events a widget gets from one. Qt hands a drop to the widget that
// accepted the drag enter before it, so the enter event has to be sent first. sendEvent returns
// after the event is handled, which lets the mime data live on the stack.
void drop(QWidget* target, QPoint at, const QString& file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &event);
}

void drop(CompositePage& page, QPoint at, const QString& file)
{
    // The point is in page coordinates, as centreOf gives it for a panel lying directly on the
    // page.
    drop(&page, at, file);
}

// Onto the thumbnail of page `index` in the page list.
void dropOnThumbnail(QListWidget* pages, int index, const QString& file)
{
    // Item views lay out lazily, so the layout is forced before an item's rectangle is asked for.
    // That rectangle is in viewport coordinates, which is why the viewport is the target and not
    // the list itself.
    pages->doItemsLayout();
    drop(pages->viewport(), pages->visualItemRect(pages->item(index)).center(), file);
}

// The first array under `key` anywhere in the dump.
QJsonArray findArray(const QJsonObject& object, const QString& key)
{
    // Depth first: an array directly under the key wins, then the nested objects are searched in
    // turn. Arrays are not searched inside, and an empty array found deeper counts as not found.
    // Without a match the result is an empty array, which the callers catch by comparing its size
    // with 1.
    if (object.value(key).isArray())
        return object.value(key).toArray();
    for (const QJsonValue& value : object) {
        if (value.isObject()) {
            const QJsonArray found = findArray(value.toObject(), key);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

QPoint centreOf(const QWidget* widget)
{
    // geometry() is relative to the parent widget, so the result fits drop() and clickAt() when
    // the widget is a direct child of the page.
    return widget->geometry().center();
}

void clickAt(CompositePage& page, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    // QTest sends a click to the widget it is given, without looking for a child under the point.
    // So the child is looked up here and the point mapped into its coordinates. childAt gives null
    // where no child lies, so the point has to be on one.
    QWidget* child = page.childAt(at);
    QTest::mouseClick(child, Qt::LeftButton, modifiers, child->mapFrom(&page, at));
}

}

// QtTest calls the private slots as tests, with init and cleanup around each data row as well. A
// slot ending in _data supplies the rows for the test of the same name. The order and the editor
// are new for each row, while the files written to m_dir remain.
class tst_AlbumEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once; if a check fails here, QtTest runs none of the tests. m_language is left as
    // constructed, which gives the English texts the tests compare with, while m_hungarian serves
    // the tests that rebuild the editor.
    void initTestCase()
    {
        QVERIFY(m_hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        QVERIFY(m_dir.isValid());
        m_picture = EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("beach.jpg")), QSize(1600, 1200));
    }

    void init()
    {
        // The price list and the font lookup are in place before the editor is built on the order.
        // A test that changes the fonts or a background afterwards calls initCatalogue or builds
        // the editor anew.
        m_order = std::make_unique<Order>();
        fillPriceList(m_order->priceList());
        // Returns the name itself when a family of exactly that name is installed, else an empty
        // string. The comparison is case-sensitive, so "dejavu sans" is not taken for "DejaVu
        // Sans".
        m_order->fontList = [](const QString& name) {
            return QFontDatabase::families().contains(name) ? name : QString();
        };
        m_editor = std::make_unique<AlbumEditor>(*m_order, m_language);
        m_editor->resize(1020, 700);
        m_editor->show();
    }

    void cleanup()
    {
        // The editor was built on a reference to the order, so it has to go first.
        m_editor.reset();
        m_order.reset();
    }

    void newAlbumHasTheLeastPagesAndIsUnfinished()
    {
        // The album type allows no fewer than two pages, and the album gets exactly these.
        Album* album = m_editor->addAlbum(0, 0);
        QVERIFY(album);
        QCOMPARE(album->pageCount(), 2);
        QCOMPARE(m_editor->grid()->rowCount(), 1);
        QCOMPARE(m_editor->grid()->cellText(QStringLiteral("design"), 0), QStringLiteral("Classic"));
        QCOMPARE(m_editor->pageList()->count(), 2);
        QVERIFY(!m_editor->pageList()->item(1)->icon().isNull());
        CompositePage* page = m_editor->compositePage();
        QCOMPARE(page->picturePlaceCount(), 2);
        QCOMPARE(page->textPlaceCount(), 1);
        QCOMPARE(page->pageAspect(), PageAspect(300, 200));
        QVERIFY(page->width() > 500);
        QColor colour;
        QFont font;
        // The grid's formatting hook is called directly, for column 0 of row 0, and writes its
        // colour into the argument. Red marks an album whose picture places are not yet filled.
        m_editor->grid()->onCellFormatting(0, 0, false, font, colour);
        QCOMPARE(colour, QColor(Qt::red));
        // The album has a row in the grid but is unfinished, so it does not count towards the
        // total. addPicturesFillsTheEmptyPlaces shows the same text at one piece once the places
        // are filled.
        QCOMPARE(m_editor->totalCountText(), QStringLiteral("0 pcs"));
        // An index with no catalogue entry behind it gives null instead of an album.
        QVERIFY(!m_editor->addAlbum(3, 0));
    }

    // A reloaded price list comes with an emptied order: nothing of the old
    // albums stays in the editor.
    void reloadedPriceListClearsTheEditor()
    {
        m_editor->addAlbum(0, 0);
        // The order is emptied before the editor is told, so at initCatalogue the editor still
        // shows an album the order has dropped. It has to let go of the grid row, the page
        // thumbnails and the places on the page.
        m_order->clearOrder();
        m_editor->initCatalogue();
        QCOMPARE(m_editor->grid()->rowCount(), 0);
        QCOMPARE(m_editor->pageList()->count(), 0);
        QVERIFY(!m_editor->shownAlbum());
        QCOMPARE(m_editor->compositePage()->picturePlaceCount(), 0);
        QCOMPARE(m_editor->mode(), AlbumEditor::Mode::New);
    }

    void designBackground_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        QTest::newRow("picture") << EditorFixture::png(QSize(30, 20), Qt::darkCyan) << true;
        // Begins like a PNG file but holds no image, so the bytes look right and decoding fails.
        // The hex escape ends before the P, as P is no hex digit.
        QTest::newRow("damaged") << QByteArray("\x89PNG broken") << false;
        QTest::newRow("none") << QByteArray() << false;
    }
    // A damaged background leaves the page colour; the album still works.
    void designBackground()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        // Set before initCatalogue and addAlbum, so that the editor meets the bytes when it builds
        // the album's first page.
        m_order->priceList().albumTypes[0]->designs[0]->backgroundData = bytes;
        m_editor->initCatalogue();
        Album* album = m_editor->addAlbum(0, 0);
        QVERIFY(album);
        QCOMPARE(m_editor->compositePage()->background()->hasImage(), shown);
        // The places have to be there whether or not the background could be read.
        QCOMPARE(m_editor->compositePage()->picturePlaceCount(), 2);
    }

    // Choosing another design in the grid gives every page its background.
    void designChosenInTheGrid()
    {
        AlbumType* type = m_order->priceList().albumTypes[0].get();
        // The design is filled in by hand, its link to the owning type included. After the move
        // into the type's list the pointer is empty, so the design is reached as designs[1]
        // further down.
        auto second = std::make_unique<AlbumDesign>();
        second->owner = type;
        second->id = 2;
        second->name = QStringLiteral("Modern");
        second->backgroundData = EditorFixture::png(QSize(30, 20), Qt::darkCyan);
        type->designs.push_back(std::move(second));
        Album* album = m_editor->addAlbum(0, 0);
        QVERIFY(!m_editor->compositePage()->background()->hasImage());
        Grid* grid = m_editor->grid();
        // The choices in the cell hold both designs although initCatalogue was not called again:
        // the second one was added before the album was.
        QCOMPARE(grid->findColumn(QStringLiteral("design"))->items,
                 QStringList({QStringLiteral("Classic"), QStringLiteral("Modern")}));
        // Hands the grid a finished edit without opening the cell's drop-down;
        // designChoiceRedrawsTheShownPageThumbnail goes through the real one.
        QVERIFY(grid->acceptEdit(grid->columnIndex(QStringLiteral("design")), 0, QStringLiteral("Modern")));
        QCOMPARE(album->albumDesign(), type->designs[1].get());
        QVERIFY(m_editor->compositePage()->background()->hasImage());
        QCOMPARE(grid->cellText(QStringLiteral("design"), 0), QStringLiteral("Modern"));
    }

    // The number of pages per click stays within 1 to 15: 40 is cut to 15 and 0 raised to 1. Text
    // that is no number ends at 1 as well.
    void pagesPerClick_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("in range") << "7" << 7;
        QTest::newRow("too many") << "40" << 15;
        QTest::newRow("none") << "0" << 1;
        QTest::newRow("not a number") << "x" << 1;
    }
    void pagesPerClick()
    {
        QFETCH(QString, typed);
        QFETCH(int, kept);
        m_editor->typePageCount(typed);
        QCOMPARE(m_editor->pagesPerClick(), kept);
    }

    // 2 pages, 15 per click, at most 5: three are added, then the message.
    void addingStopsAtTheLargestPageCount()
    {
        Album* album = m_editor->addAlbum(0, 0);
        m_editor->typePageCount(QStringLiteral("15"));
        QSignalSpy messages(m_editor.get(), &AlbumEditor::messageShown);
        // The message box blocks addPages until it is closed, so the answer has to be waiting
        // before the call.
        ModalAnswer answer(QStringLiteral("OK"));
        m_editor->addPages();
        QVERIFY(answer.answered());
        QCOMPARE(album->pageCount(), 5);
        QCOMPARE(m_editor->pageList()->count(), 5);
        // Fifteen pages were asked for and three fitted, yet the message comes once and not once
        // for each page left out.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("Max pagecount!"));
    }

    void deletingKeepsTheLeastPages()
    {
        Album* album = m_editor->addAlbum(0, 0);
        // A fresh editor adds one page per click, so two calls take the album from 2 pages to 4.
        m_editor->addPages();
        m_editor->addPages();
        QCOMPARE(album->pageCount(), 4);
        // With the four pages selected, deleting has to stop at the type's least count of 2 rather
        // than refuse or empty the album. The first page left becomes the shown one.
        m_editor->pageList()->selectAll();
        m_editor->deletePages();
        QCOMPARE(album->pageCount(), 2);
        QCOMPARE(m_editor->pageList()->count(), 2);
        QCOMPARE(m_editor->shownPage(), album->pages(0));
    }

    // A dropped picture is placed at once and shows when its display image
    // arrives from the loader's threads.
    void droppedPictureIsPlacedAndShown()
    {
        Album* album = m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        // Place numbers on the page widget and picture numbers in the album page run alike, so a
        // drop on place 1 fills pictures(1).
        drop(*page, centreOf(page->picturePlace(1)->panel()), m_picture);
        const AlbumPicture* entry = album->pages(0)->pictures(1);
        QVERIFY(entry->picture());
        QCOMPARE(entry->picture()->fileName(), m_picture);
        // The spy is connected before the pending count is read. The other way round, the loader
        // could finish between the two and the wait would miss its signal.
        QSignalSpy idle(&m_editor->loader(), &PictureLoader::idle);
        QVERIFY(m_editor->loader().pending() == 0 || idle.wait(10000));
        // Polled, since the image reaches the panel through the event loop and may do so after the
        // loader reports idle.
        QTRY_VERIFY(page->picturePlace(1)->panel()->hasImage());
        QVERIFY(!page->picturePlace(0)->panel()->hasImage());
        QCOMPARE(m_order->pictures().count(), 1);
    }

    // A picture dropped on a page thumbnail goes into that page's first
    // empty place; the shown page stays.
    void droppedOnAThumbnailFillsTheFirstEmptyPlace()
    {
        Album* album = m_editor->addAlbum(0, 0);
        // Filled straight in the model, past the editor, so that place 1 is the first empty one on
        // the second page. The arguments after the file are rotation, fit and correction.
        album->pages(1)->placeFile(0, m_picture, 0, false, true, nullptr);
        const QString other = ModelFixture::writePicture(m_dir.filePath(QStringLiteral("lake.jpg")), QSize(60, 40));
        QListWidget* pages = m_editor->pageList();
        // The mark is 12 pixels square in the lower right corner of the 60 pixel icon, so its
        // middle is at 60 - 12 + 6 = 54 both ways. Before the drop this spot shows the plain list
        // background.
        QVERIFY(pages->item(1)->icon().pixmap(60, 60).toImage().pixelColor(54, 54)
                == pages->palette().color(QPalette::Base));
        dropOnThumbnail(pages, 1, other);
        QVERIFY(album->pages(1)->pictures(1)->picture());
        QCOMPARE(album->pages(1)->pictures(1)->picture()->fileName(), other);
        QCOMPARE(album->pages(1)->pictures(0)->picture()->fileName(), m_picture);
        QVERIFY(!album->pages(0)->pictures(0)->picture());
        QCOMPARE(m_editor->shownPage(), album->pages(0));
        // The page's thumbnail carries its poorest quality mark: a 60 x 40
        // picture is poor.
        QCOMPARE(pages->item(1)->icon().pixmap(60, 60).toImage().pixelColor(54, 54),
                 QualityIcons::square(0).pixmap(12, 12).toImage().pixelColor(6, 6));
        // A full page takes nothing.
        dropOnThumbnail(pages, 1, other);
        // The two pictures are beach.jpg and lake.jpg.
        QCOMPARE(m_order->pictures().count(), 2);
        // An item dragged from another list is no picture and no page: the
        // page list does not take it in.
        QListWidget foreign;
        foreign.addItem(QStringLiteral("Tihany"));
        // The model creates the mime data and leaves it to the caller to delete. It is in Qt's own
        // format for dragged list items, which a plain QListWidget would be ready to accept as a
        // new row.
        std::unique_ptr<QMimeData> item(foreign.model()->mimeData({foreign.model()->index(0, 0)}));
        const QPoint at = pages->visualItemRect(pages->item(0)).center();
        QDragEnterEvent enter(at, Qt::CopyAction, item.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(pages->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, item.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(pages->viewport(), &dropped);
        // A dropped item taken in as a row would leave the list with an entry that has no page
        // behind it.
        QCOMPARE(pages->count(), album->pageCount());
    }

    void refusedDropChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("onThumbnail");
        // Three kinds of file on two targets make six rows. Their files share m_dir, so a later
        // row finds those of the earlier ones, which the steps below allow for.
        for (const char* kind : {"text file", "folder", "vanished picture"}) {
            QTest::addRow("%s on a place", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s on a thumbnail", kind) << QString::fromLatin1(kind) << true;
        }
    }
    // Nothing that is not an existing picture file is placed: the user is
    // told which file was refused and the order stays as it was.
    void refusedDropChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, onThumbnail);
        Album* album = m_editor->addAlbum(0, 0);
        QString file;
        if (kind == QLatin1String("text file")) {
            // The QFile closes at the end of this block, so the text is on disk before the drop.
            QFile notes(m_dir.filePath(QStringLiteral("notes.txt")));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("no picture");
            file = notes.fileName();
        } else if (kind == QLatin1String("folder")) {
            // A folder with a picture's ending in the middle of its name. mkpath also succeeds
            // when the folder exists, as it does in the second folder row.
            file = m_dir.filePath(QStringLiteral("holiday.jpg.d"));
            QVERIFY(QDir().mkpath(file));
        } else {
            // Written and removed again, so the name is that of a picture while nothing is there
            // to read.
            file = ModelFixture::writePicture(m_dir.filePath(QStringLiteral("gone.jpg")), QSize(60, 40));
            QVERIFY(QFile::remove(file));
        }
        CompositePage* page = m_editor->compositePage();
        QSignalSpy messages(m_editor.get(), &AlbumEditor::messageShown);
        int changes = 0;
        // Hooked up after addAlbum, so adding the album is not counted and a refused drop has to
        // leave the counter at 0.
        m_order->onChange = [&changes] { ++changes; };
        ModalAnswer answer(QStringLiteral("OK"));
        if (onThumbnail)
            dropOnThumbnail(m_editor->pageList(), 1, file);
        else
            drop(*page, centreOf(page->picturePlace(0)->panel()), file);
        // The drop is handled inside sendEvent, message box included, so by now the box has been
        // shown and closed.
        QVERIFY(answer.answered());
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().at(0).toString().contains(file));
        // Looks through the whole album, not just the target, in case the file went into another
        // place.
        for (int p = 0; p < album->pageCount(); ++p) {
            for (int i = 0; i < album->pages(p)->pictureCount(); ++i)
                QVERIFY(!album->pages(p)->pictures(i)->picture());
        }
        QCOMPARE(m_order->pictures().count(), 0);
        QCOMPARE(changes, 0);
        // The callback refers to the local counter, so it is taken off while the counter still
        // exists.
        m_order->onChange = nullptr;
    }

    // The price list's font names match installed families exactly: a name
    // in other letter case is not installed, keeps its name and draws in the
    // fallback family. The list shows each installed font in its own face.
    void fontNamesMatchExactly()
    {
        m_order->priceList().fontNames = {QStringLiteral("DejaVu Sans"), QStringLiteral("dejavu sans"),
                                          QStringLiteral("No Such Font")};
        // The font box was filled when the editor was built, so the changed names have to be read
        // in again.
        m_editor->initCatalogue();
        auto* box = m_editor->findChild<QComboBox*>(QStringLiteral("nxFont"));
        QCOMPARE(box->count(), 3);
        // An entry carries a font of its own when its name is installed; the other two have no
        // font role set at all.
        QCOMPARE(box->itemData(0, Qt::FontRole).value<QFont>().family(), QStringLiteral("DejaVu Sans"));
        QVERIFY(!box->itemData(1, Qt::FontRole).isValid());
        QVERIFY(!box->itemData(2, Qt::FontRole).isValid());
        Album* album = m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        // Selects the text place, so that the font and the text set next go to it.
        clickAt(*page, centreOf(page->textPlace(0)->panel()));
        m_editor->chooseFont(1);
        m_editor->typeText(QStringLiteral("Tó"));
        const AlbumText* entry = album->pages(0)->texts(0);
        QCOMPARE(entry->fontName(), QStringLiteral("dejavu sans"));
        QVERIFY(entry->fontFamily().isEmpty());
        // The style boxes stay usable with a font that is not installed, since its text is still
        // drawn.
        for (const char* name : {"cbTxtBold", "cbTxtItalic", "cbTxtUnderLine"})
            QVERIFY(m_editor->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled());
        // The choice reaches the selected text at once: no typing is needed for the entry and the
        // panel to change.
        m_editor->chooseFont(0);
        QCOMPARE(entry->fontName(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(entry->fontFamily(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(page->textPlace(0)->panel()->fontFamily(), QStringLiteral("DejaVu Sans"));
    }

    // The step buttons: pages per click within 1..15, the font size down to 1.
    void stepButtons()
    {
        m_editor->addAlbum(0, 0);
        // A QVERIFY in a lambda leaves the lambda and not the test: a missing button is recorded
        // as a failure and the test goes on.
        auto click = [this](const char* name, int times) {
            auto* button = m_editor->findChild<QAbstractButton*>(QString::fromLatin1(name));
            QVERIFY(button);
            for (int i = 0; i < times; ++i)
                button->click();
        };
        auto* count = m_editor->findChild<QLineEdit*>(QStringLiteral("ePageCount"));
        // Twenty clicks from 1 would reach 21, but the count stops at 15. Three steps down then
        // give 12, which shows that the extra clicks were not stored up.
        click("bPageInc", 20);
        QCOMPARE(m_editor->pagesPerClick(), 15);
        QCOMPARE(count->text(), QStringLiteral("15"));
        click("bPageDec", 3);
        QCOMPARE(m_editor->pagesPerClick(), 12);
        click("bPageDec", 20);
        QCOMPARE(m_editor->pagesPerClick(), 1);
        auto* size = m_editor->findChild<QLineEdit*>(QStringLiteral("eFontSize"));
        // The size starts at 16, so two steps make 18. Thirty steps down from there would pass
        // zero and have to stop at 1.
        click("bInc", 2);
        QCOMPARE(size->text(), QStringLiteral("18"));
        // Settings are kept per mode. Nothing is selected here, so the size goes to those for new
        // items.
        QCOMPARE(m_editor->settings(AlbumEditor::Mode::New).fontSize, 18);
        click("bDec", 30);
        QCOMPARE(size->text(), QStringLiteral("1"));
    }

    // Each layout of the type is listed with its thumbnail; the shown page
    // carries its number.
    void layoutThumbnailsAndPageNumber()
    {
        m_editor->addAlbum(0, 0);
        QListWidget* layouts = m_editor->layoutList();
        QCOMPARE(layouts->count(), 2);
        // The area of the icon outside the page has the list's background colour.
        const QColor mask = layouts->palette().color(QPalette::Base);
        for (int i = 0; i < layouts->count(); ++i) {
            const QImage icon = layouts->item(i)->icon().pixmap(60, 60).toImage();
            QCOMPARE(icon.size(), QSize(60, 60));
            // A 300 x 200 page fitted to 60 pixels wide is 40 high, which leaves strips of 10
            // above and below. Row 2 is in the upper strip.
            QCOMPARE(icon.pixelColor(30, 2), mask);
            // Searches for one pixel in the grey that stands for a picture; the flag in both loop
            // conditions ends the search at the first hit. It shows that a layout's places are
            // drawn, wherever they lie.
            bool picture = false;
            for (int y = 0; y < icon.height() && !picture; ++y) {
                for (int x = 0; x < icon.width() && !picture; ++x)
                    picture = icon.pixelColor(x, y) == QColor(175, 175, 175);
            }
            QVERIFY2(picture, qPrintable(layouts->item(i)->text()));
        }
        // The first layout's tall picture rectangle fills its left half.
        const QImage first = layouts->item(0)->icon().pixmap(60, 60).toImage();
        // At 60 pixels for 300 mm, the left picture covers x 2 to 28 and, below the strip of 10, y
        // 12 to 48. The point (15, 30) is near its middle.
        QCOMPARE(first.pixelColor(15, 30), QColor(175, 175, 175));
        auto* number = m_editor->compositePage()->findChild<QLabel*>(QStringLiteral("lPageNumber"));
        QVERIFY(number->isVisible());
        // Pages are counted from 0 in the code and from 1 on screen.
        QCOMPARE(number->text(), QStringLiteral("1"));
        m_editor->showPage(1);
        QCOMPARE(number->text(), QStringLiteral("2"));
        // The label has to lie wholly on the page, or part of the number would be cut off.
        QVERIFY(m_editor->compositePage()->rect().contains(number->geometry()));
        auto* label = m_editor->findChild<QLabel*>(QStringLiteral("lText"));
        QCOMPARE(label->text(), QStringLiteral("Text:"));
    }

    void typedTextGoesIntoTheSelectedPlace_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("hungarian") << QStringLiteral("Árvíztűrő tükörfúrógép ő ű") << 26;
        // The limit counts characters and not bytes: ő takes two bytes in UTF-8, yet 255 of the
        // 300 are kept.
        QTest::newRow("300 characters") << QString(300, u'ő') << 255;
        QTest::newRow("empty") << QString() << 0;
    }
    void typedTextGoesIntoTheSelectedPlace()
    {
        QFETCH(QString, typed);
        QFETCH(int, kept);
        Album* album = m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        auto* field = m_editor->findChild<QLineEdit*>(QStringLiteral("eText"));
        // The text field is locked until a text place is selected, so typing has somewhere to go.
        QVERIFY(!field->isEnabled());
        clickAt(*page, centreOf(page->textPlace(0)->panel()));
        QVERIFY(field->isEnabled());
        m_editor->typeText(typed);
        const AlbumText* entry = album->pages(0)->texts(0);
        QCOMPARE(entry->text().size(), kept);
        // What is cut is the end; the first 255 characters stay as typed.
        QCOMPARE(entry->text(), typed.left(255));
        // No font was chosen, so the text takes the first one in the price list.
        QCOMPARE(entry->fontName(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(page->textPlace(0)->panel()->caption(), entry->text());
        QCOMPARE(page->textPlace(0)->panel()->fontFamily(), QStringLiteral("DejaVu Sans"));
    }

    void deletingAnAlbumAsksFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("left");
        QTest::newRow("no") << "No" << 1;
        QTest::newRow("yes") << "Yes" << 0;
    }
    void deletingAnAlbumAsksFirst()
    {
        QFETCH(QString, button);
        QFETCH(int, left);
        m_editor->addAlbum(0, 0);
        ModalAnswer answer(button);
        m_editor->deleteSelected();
        QVERIFY(answer.answered());
        QCOMPARE(m_order->albums().count(), left);
        QCOMPARE(m_editor->grid()->rowCount(), left);
        // The page list follows the album that is left: two thumbnails after No, none after Yes.
        QCOMPARE(m_editor->pageList()->count(), left ? 2 : 0);
    }

    void copyTakesPicturesAndTexts()
    {
        Album* album = m_editor->addAlbum(0, 0);
        // The second page is filled while the first is shown, so a copy made from the shown page
        // alone would fail. Values differ from those of a new picture: three quarter turns, FIT
        // on, correction off.
        album->pages(1)->placeFile(0, m_picture, 3, true, false, nullptr);
        m_order->setAlbumText(album->pages(1), 0, QStringLiteral("Nyár"), QStringLiteral("No Such Font"), true, 2,
                              0x0000ff, 5, 20);
        // Copies the album of the current row. The copy is added behind it and becomes the shown
        // album.
        m_editor->copyRow();
        QCOMPARE(m_order->albums().count(), 2);
        const Album* copy = m_order->albums().items(1);
        QCOMPARE(m_editor->shownAlbum(), copy);
        QCOMPARE(copy->pageCount(), 2);
        const AlbumPicture* picture = copy->pages(1)->pictures(0);
        QCOMPARE(picture->picture()->fileName(), m_picture);
        QCOMPARE(picture->rotation(), 3);
        QVERIFY(picture->fit());
        const AlbumText* text = copy->pages(1)->texts(0);
        QCOMPARE(text->text(), QStringLiteral("Nyár"));
        QCOMPARE(text->fontName(), QStringLiteral("No Such Font"));
        // The copy keeps the name of the missing font and, like the original text, has no family
        // for it.
        QVERIFY(text->fontFamily().isEmpty());
        QVERIFY(text->rotated());
        // Style is a set of bits; 5 is 4 + 1, so more than one bit has to survive the copying.
        QCOMPARE(text->style(), 5);
        QCOMPARE(text->fontSize(), 20);
    }

    // Bold in whole-page mode reaches every text of the album; alignment
    // only the shown page.
    void wholePageStyleReachesEveryPage()
    {
        Album* album = m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        // A click beside the places selects the whole page. The places start 10 mm down, which is
        // more than 16 pixels on a page over 500 wide for 300 mm, so 2 pixels from the top is
        // above them.
        clickAt(*page, QPoint(page->width() / 2, 2));
        QCOMPARE(m_editor->mode(), AlbumEditor::Mode::WholePage);
        m_editor->applyStyleBit(1, true);
        m_editor->applyAlignment(2);
        QCOMPARE(album->pages(0)->texts(0)->style(), 1);
        QCOMPARE(album->pages(1)->texts(0)->style(), 1);
        QCOMPARE(album->pages(0)->texts(0)->alignment(), 2);
        QCOMPARE(album->pages(1)->texts(0)->alignment(), 0);
        QCOMPARE(page->textPlace(0)->panel()->style(), 1);
        chooseColour(QStringLiteral("Navy"));
        // The colour number has blue in its high byte: navy is red 0, green 0, blue 0x80, hence
        // 0x800000. QColor takes the same parts in the order red, green, blue.
        QCOMPARE(album->pages(0)->texts(0)->colour(), 0x800000);
        // Colour behaves like alignment and leaves the other page alone.
        QCOMPARE(album->pages(1)->texts(0)->colour(), 0);
        QCOMPARE(page->textPlace(0)->panel()->textColor(), QColor(0, 0, 0x80));
        // Taking the bit away has to reach the second page too, though that page is not shown.
        m_editor->applyStyleBit(1, false);
        QCOMPARE(album->pages(1)->texts(0)->style(), 0);
    }

    // Selection mode: only the selected picture turns and fits; new mode
    // changes no place, only what is placed next.
    void selectedPictureTurnsAndFits()
    {
        Album* album = m_editor->addAlbum(0, 0);
        AlbumPage* shown = album->pages(0);
        // Both places get a picture with the same settings, so any difference afterwards comes
        // from the calls below.
        shown->placeFile(0, m_picture, 0, false, true, nullptr);
        shown->placeFile(1, m_picture, 0, false, true, nullptr);
        CompositePage* page = m_editor->compositePage();
        // Nothing is selected yet, so this goes to the settings for new items and the placed
        // pictures keep theirs.
        m_editor->applyFit(true);
        QVERIFY(!shown->pictures(0)->fit());
        QVERIFY(m_editor->settings(AlbumEditor::Mode::New).fit);
        clickAt(*page, centreOf(page->picturePlace(1)->panel()));
        QCOMPARE(m_editor->mode(), AlbumEditor::Mode::Selected);
        m_editor->rotatePictures(true);
        m_editor->applyFit(true);
        QCOMPARE(shown->pictures(1)->rotation(), 1);
        QVERIFY(shown->pictures(1)->fit());
        QCOMPARE(shown->pictures(0)->rotation(), 0);
        QVERIFY(!shown->pictures(0)->fit());
        // Rotation counts quarter turns and wraps around: from 1, two turns back give 0 and then
        // 3, not -1.
        m_editor->rotatePictures(false);
        m_editor->rotatePictures(false);
        QCOMPARE(shown->pictures(1)->rotation(), 3);
        m_editor->applyEffect(1);
        m_editor->applyCorrection(false);
        // applyEffect takes a position in the price list's effects. The album keeps a pointer to
        // the effect, while the panel is given its id.
        QCOMPARE(shown->pictures(1)->effect(), m_order->priceList().effects[1].get());
        QVERIFY(!shown->pictures(1)->correction());
        QVERIFY(shown->pictures(0)->correction());
        QCOMPARE(page->picturePlace(1)->panel()->effect(), m_order->priceList().effects[1]->id);
    }

    // A font that is not installed keeps its name; the page draws it in the
    // fallback family and the order still saves it.
    void missingFontKeepsItsName()
    {
        Album* album = m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        clickAt(*page, centreOf(page->textPlace(0)->panel()));
        m_editor->chooseFont(1);
        // A size below 1 is raised to 1.
        m_editor->typeFontSize(QStringLiteral("0"));
        m_editor->typeText(QStringLiteral("Tihany"));
        const AlbumText* entry = album->pages(0)->texts(0);
        QCOMPARE(entry->fontName(), QStringLiteral("No Such Font"));
        QVERIFY(entry->fontFamily().isEmpty());
        QCOMPARE(entry->fontSize(), 1);
        m_editor->typeFontSize(QStringLiteral("huge"));
        QCOMPARE(entry->fontSize(), 1);
        // Saving has to succeed although the text names a font that has no family here.
        QVERIFY(m_order->saveOrder(m_dir.filePath(QStringLiteral("font.zqs")), false));
    }

    void movingAndRelayingPages()
    {
        Album* album = m_editor->addAlbum(0, 0);
        m_editor->addPages();
        // The added page is the third, at index 2. The pointer is kept to recognise the page after
        // the move.
        AlbumPage* last = album->pages(2);
        m_editor->movePage(2, 0);
        QCOMPARE(album->pages(0), last);
        QCOMPARE(m_editor->shownPage(), last);
        QCOMPARE(m_editor->pageList()->currentRow(), 0);
        last->placeFile(0, m_picture, 0, false, true, nullptr);
        // The second layout has one picture place where the first has two. The picture was put
        // into place 0, which exists in both, so it has to survive the change.
        m_editor->changeLayout(1);
        QCOMPARE(last->pageLayout(), album->albumType()->pageLayouts[1].get());
        QCOMPARE(m_editor->compositePage()->picturePlaceCount(), 1);
        QCOMPARE(m_editor->compositePage()->textPlaceCount(), 1);
        QVERIFY(last->pictures(0)->picture());
        // There is no page 9 in an album of three, and the move has to change nothing.
        m_editor->movePage(0, 9);
        QCOMPARE(album->pages(0), last);
    }

    // Five files, three empty places in the album: three are placed.
    void addPicturesFillsTheEmptyPlaces()
    {
        Album* album = m_editor->addAlbum(0, 0);
        // Two pages with two picture places each have four; with this one taken, three are empty.
        album->pages(0)->placeFile(1, m_picture, 0, false, true, nullptr);
        QStringList files;
        for (int i = 0; i < 5; ++i)
            files << ModelFixture::writePicture(m_dir.filePath(QStringLiteral("p%1.jpg").arg(i)), QSize(60, 40));
        QCOMPARE(m_editor->addPictures(files), 3);
        QCOMPARE(album->pages(0)->pictures(0)->picture()->fileName(), files[0]);
        QCOMPARE(album->pages(0)->pictures(1)->picture()->fileName(), m_picture);
        // The files go in page by page: files[0] into place 0 of the first page, files[1] and
        // files[2] into the two places of the second. The last two files find no place.
        QCOMPARE(album->pages(1)->pictures(1)->picture()->fileName(), files[2]);
        // No text has been typed, so an album counts as finished when its pictures are in, even
        // with empty text places.
        QVERIFY(album->finished());
        QColor colour;
        QFont font;
        m_editor->grid()->onCellFormatting(0, 0, false, font, colour);
        QVERIFY(colour != QColor(Qt::red));
        QCOMPARE(m_editor->totalCountText(), QStringLiteral("1 pcs"));
        QCOMPARE(m_editor->totalPriceText(), QStringLiteral("6500 Ft"));
        // A selected place takes the next file, replacing its picture.
        CompositePage* page = m_editor->compositePage();
        clickAt(*page, centreOf(page->picturePlace(1)->panel()));
        // With a place selected, the album being full does not matter: the one file goes into the
        // selected place.
        QCOMPARE(m_editor->addPictures({files[4]}), 1);
        QCOMPARE(album->pages(0)->pictures(1)->picture()->fileName(), files[4]);
        // Works on the selection, so the picture in the other place of the page stays.
        m_editor->clearPlaces();
        QVERIFY(!album->pages(0)->pictures(1)->picture());
        QVERIFY(album->pages(0)->pictures(0)->picture());
    }

    // What the editor built is what the saved order holds.
    void savedOrderHoldsWhatWasSet()
    {
        m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        // The picture is dropped before the place is clicked, so that the turn and the fit below
        // act on a placed picture.
        drop(*page, centreOf(page->picturePlace(0)->panel()), m_picture);
        clickAt(*page, centreOf(page->picturePlace(0)->panel()));
        m_editor->rotatePictures(true);
        m_editor->applyFit(true);
        // Moves the selection from the picture to the text; the style, alignment, text and turn
        // that follow belong to that text place.
        clickAt(*page, centreOf(page->textPlace(0)->panel()));
        m_editor->applyStyleBit(2, true);
        m_editor->applyAlignment(1);
        m_editor->typeText(QStringLiteral("Balaton ő ű"));
        m_editor->turnTexts();
        const QString saved = m_dir.filePath(QStringLiteral("album.zqs"));
        QVERIFY(m_order->saveOrder(saved, false));
        QProcess lab;
        // The saved file is read by a separate program that prints the order as JSON, so the check
        // does not depend on the objects still in memory. waitForFinished gives false if the
        // program cannot start or takes over 30 seconds.
        lab.start(QStringLiteral(LUMORA_LAB), {QStringLiteral("order"), QStringLiteral("dump"), saved});
        QVERIFY(lab.waitForFinished(30000));
        QCOMPARE(lab.exitCode(), 0);
        const QJsonArray albums = findArray(QJsonDocument::fromJson(lab.readAllStandardOutput()).object(),
                                            QStringLiteral("albums"));
        QCOMPARE(albums.size(), 1);
        const QJsonArray pages = albums[0][QStringLiteral("pages")].toArray();
        QCOMPARE(pages.size(), 2);
        const QJsonObject picture = pages[0][QStringLiteral("pictures")][0].toObject();
        QVERIFY(picture[QStringLiteral("path")].toString().endsWith(QStringLiteral("beach.jpg")));
        QCOMPARE(picture[QStringLiteral("rotation")].toInt(), 1);
        QVERIFY(picture[QStringLiteral("fit")].toBool());
        // The place nothing was dropped on is saved too, with an empty path, so positions in the
        // array match the places on the page.
        QVERIFY(pages[0][QStringLiteral("pictures")][1][QStringLiteral("path")].toString().isEmpty());
        const QJsonObject text = pages[0][QStringLiteral("texts")][0].toObject();
        QCOMPARE(text[QStringLiteral("text")].toString(), QStringLiteral("Balaton ő ű"));
        QCOMPARE(text[QStringLiteral("font_name")].toString(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(text[QStringLiteral("style")].toInt(), 2);
        QCOMPARE(text[QStringLiteral("alignment")].toInt(), 1);
        // The size was not touched, so it is the starting value that stepButtons counts up from.
        QCOMPARE(text[QStringLiteral("size")].toInt(), 16);
        QVERIFY(text[QStringLiteral("rotated")].toBool());
        QCOMPARE(pages[1][QStringLiteral("texts")][0][QStringLiteral("text")].toString(), QString());
    }

    // The check boxes of the tool box pass on the state they show after
    // the click: bold ticked in whole-page mode makes every text bold.
    void wholePageBoldBoxReachesEveryPage()
    {
        // Called before the album is added, since the new editor knows nothing of what the old one
        // showed or had selected.
        useHungarianEditor();
        Album* album = m_editor->addAlbum(0, 0);
        clickBox("cbAll");
        QCOMPARE(m_editor->mode(), AlbumEditor::Mode::WholePage);
        clickBox("cbTxtBold");
        QCOMPARE(album->pages(0)->texts(0)->style(), 1);
        QCOMPARE(album->pages(1)->texts(0)->style(), 1);
        // A second click has to take the bit away everywhere again; a box passing on its state
        // from before the click would have the two clicks reversed.
        clickBox("cbTxtBold");
        QCOMPARE(album->pages(0)->texts(0)->style(), 0);
        QCOMPARE(album->pages(1)->texts(0)->style(), 0);
    }

    // Correction and FIT unticked / ticked before a picture is dropped: the
    // saved order holds what the boxes show.
    void newPlaceBoxesReachTheSavedOrder()
    {
        useHungarianEditor();
        m_editor->addAlbum(0, 0);
        // A new editor has correction ticked and FIT not, so one click each turns both around
        // before the drop.
        clickBox("cbCorrection");
        clickBox("cbFit");
        CompositePage* page = m_editor->compositePage();
        drop(*page, centreOf(page->picturePlace(0)->panel()), m_picture);
        const QString saved = m_dir.filePath(QStringLiteral("boxes.zqs"));
        QVERIFY(m_order->saveOrder(saved, false));
        QProcess lab;
        lab.start(QStringLiteral(LUMORA_LAB), {QStringLiteral("order"), QStringLiteral("dump"), saved});
        QVERIFY(lab.waitForFinished(30000));
        QCOMPARE(lab.exitCode(), 0);
        const QJsonArray albums = findArray(QJsonDocument::fromJson(lab.readAllStandardOutput()).object(),
                                            QStringLiteral("albums"));
        QCOMPARE(albums.size(), 1);
        const QJsonObject picture = albums[0][QStringLiteral("pages")][0][QStringLiteral("pictures")][0].toObject();
        QVERIFY(picture[QStringLiteral("path")].toString().endsWith(QStringLiteral("beach.jpg")));
        QCOMPARE(picture[QStringLiteral("correction")].toBool(), false);
        QCOMPARE(picture[QStringLiteral("fit")].toBool(), true);
    }

    void gridCaptionsFollowTheLanguage()
    {
        Language hungarian;
        QVERIFY(hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        // A second editor on the same order, in another language. The caption of the first has to
        // stay English, so captions belong to an editor and are not shared. The language is
        // declared before the editor and so outlives it.
        AlbumEditor editor(*m_order, hungarian);
        QCOMPARE(editor.grid()->findColumn(QStringLiteral("design"))->caption, QStringLiteral("Minta"));
        QCOMPARE(m_editor->grid()->findColumn(QStringLiteral("design"))->caption, QStringLiteral("Design"));
    }

    // A picture on a page carries the marks the prints grid shows in its
    // columns: correction, FIT (in the first free slot) and the quality.
    void pictureShowsItsCorrectionAndFitMarks()
    {
        useHungarianEditor();
        m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        // The first place gets FIT without correction, the second the
        // new-item defaults: correction, no FIT.
        clickBox("cbCorrection");
        clickBox("cbFit");
        drop(*page, centreOf(page->picturePlace(0)->panel()), m_picture);
        clickBox("cbCorrection");
        clickBox("cbFit");
        drop(*page, centreOf(page->picturePlace(1)->panel()), m_picture);
        // Reads a pixel from the strip of marks in the lower right corner of the picture: three
        // slots of 15 make it 45 wide and 15 high. For a bitmap of 200 x 150 the strip starts at
        // (155, 135), counted from where the bitmap lies in its panel.
        const auto badgePixel = [page](int place, QPoint inBadge) {
            ImagePanel* panel = page->picturePlace(place)->panel();
            const QPoint corner = panel->bitmapOffset() + QPoint(panel->bitmap().width() - 45,
                                                                panel->bitmap().height() - 15);
            return panel->grab().toImage().pixelColor(corner + inBadge);
        };
        // Both images come from the loader at their own time, and the marks are placed by the size
        // of the bitmap, so nothing is read before both are there.
        for (int place : {0, 1})
            QTRY_VERIFY_WITH_TIMEOUT(page->picturePlace(place)->panel()->hasImage(), 10000);
        // The expected colours are taken from the glyphs themselves, at the same points that are
        // then read in a slot.
        const QColor correction = QualityIcons::correctionGlyph().pixelColor(3, 3);
        const QColor fit = QualityIcons::fitGlyph().pixelColor(2, 7);
        // The slot starting at 15 holds the correction mark when there is one. On the other place
        // correction is off, so FIT moves into that same slot.
        QCOMPARE(badgePixel(1, QPoint(15 + 3, 3)), correction);
        QVERIFY(badgePixel(1, QPoint(2, 7)) != fit);
        QCOMPARE(badgePixel(0, QPoint(15 + 2, 7)), fit);
        QVERIFY(badgePixel(0, QPoint(15 + 3, 3)) != correction);
    }

    // Lines sit in the middle of a text place; a vertical text in the
    // middle of its band.
    void textSitsInTheMiddleOfItsPlace_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::newRow("wide place") << QRect(160, 140, 130, 50);
        QTest::newRow("tall place") << QRect(250, 10, 40, 180);
    }

    void textSitsInTheMiddleOfItsPlace()
    {
        QFETCH(QRect, area);
        // Decides which direction is measured: a place higher than wide has its text running along
        // its height.
        const bool tall = area.height() > area.width();
        PageLayout& layout = *m_order->priceList().albumTypes[0]->pageLayouts[0];
        // The second picture spans 160 to 290 and would lie under the tall text place. At width 80
        // it ends at 240, clear of the place that starts at 250.
        if (tall)
            layout.places[1]->width = 80;
        LayoutPlace& text = *layout.places[2];
        text.left = area.left();
        text.top = area.top();
        text.width = area.width();
        text.height = area.height();
        // The new editor is built after the layout was changed, so it works from the new areas.
        useHungarianEditor();
        m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        QWidget* place = page->textPlace(0)->panel();
        clickAt(*page, centreOf(place));
        auto* field = m_editor->findChild<QLineEdit*>(QStringLiteral("eText"));
        QTest::keyClicks(field, QStringLiteral("Tihany"));
        // The whole page is grabbed, so pixel positions and the place's geometry are in the same
        // coordinates.
        const QImage shot = page->grab().toImage();
        // The ink inside the place, its border left out.
        const QRect inside = place->geometry().adjusted(3, 3, -3, -3);
        // Starts as a null rectangle; uniting it with one dark pixel after another gives the
        // smallest rectangle around the letters. It stays empty if no text was drawn.
        QRect ink;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        const QPoint offset = ink.center() - place->geometry().center();
        // Across the lines of text: sideways for a vertical text, up and down for a horizontal
        // one. Along the line the position is not checked.
        const int across = tall ? offset.x() : offset.y();
        const int room = tall ? place->width() : place->height();
        // A tenth of the room is allowed, as the ink of a word with a descender is not centred
        // exactly: in a place 80 pixels high, up to 8.
        QVERIFY2(std::abs(across) <= room / 10, qPrintable(QStringLiteral("ink %1 px off the middle").arg(across)));
    }

    // A click on a picture place empties the text field that showed the
    // text of the text place clicked before.
    void clickOnAPicturePlaceEmptiesTheTextField()
    {
        useHungarianEditor();
        Album* album = m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        clickAt(*page, centreOf(page->textPlace(0)->panel()));
        auto* field = m_editor->findChild<QLineEdit*>(QStringLiteral("eText"));
        // Typed with real key events, so the field's own signals carry the text into the album.
        QTest::keyClicks(field, QStringLiteral("Balaton"));
        QCOMPARE(field->text(), QStringLiteral("Balaton"));
        clickAt(*page, centreOf(page->picturePlace(0)->panel()));
        QCOMPARE(field->text(), QString());
        QCOMPARE(m_editor->mode(), AlbumEditor::Mode::Selected);
        // Emptying the field must not be taken for typing, or it would wipe the text of the place
        // that was selected before.
        QCOMPARE(album->pages(0)->texts(0)->text(), QStringLiteral("Balaton"));
    }

    // Another design chosen in the grid's drop-down: the shown page's
    // thumbnail takes its background too.
    void designChoiceRedrawsTheShownPageThumbnail()
    {
        AlbumType* type = m_order->priceList().albumTypes[0].get();
        auto second = std::make_unique<AlbumDesign>();
        second->owner = type;
        second->id = 2;
        second->name = QStringLiteral("Modern");
        second->backgroundData = EditorFixture::png(QSize(30, 20), QColor(0, 128, 128));
        // Added before the editor is rebuilt and the album created, so the drop-down offers both
        // designs.
        type->designs.push_back(std::move(second));
        useHungarianEditor();
        Album* album = m_editor->addAlbum(0, 0);
        Grid* grid = m_editor->grid();
        QWidget* viewport = grid->view()->viewport();
        // visualRect is in viewport coordinates, and the mouse events are sent to the viewport to
        // match.
        const QPoint cell = grid->view()->visualRect(grid->model()->indexOfRow(0, grid->columnIndex(QStringLiteral("design")))).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
        // The double click opens the cell for editing, which brings up the drop-down looked for
        // below.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell);
        auto* box = grid->findChild<QComboBox*>();
        QVERIFY(box);
        // Down moves from Classic to Modern and Return confirms. The design may be set a little
        // later through the event loop, so it is polled for.
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_COMPARE(album->albumDesign(), type->designs[1].get());
        QListWidget* pages = m_editor->pageList();
        for (int index : {0, 1}) {
            const QImage icon = pages->item(index)->icon().pixmap(60, 60).toImage();
            // The pixel has to show bare background. The page starts at row 10 of the icon and its
            // places 10 mm, or 2 pixels, lower; column 30 is 150 mm across, in the gap between the
            // left picture ending at 140 and the right one starting at 160.
            QCOMPARE(icon.pixelColor(30, 12), QColor(0, 128, 128));
        }
    }

    // The text colour comes from a drop-down of named colours with their
    // swatches, in the screen's language; no colour dialog opens.
    void textColourComesFromTheNamedColours()
    {
        useHungarianEditor();
        Album* album = m_editor->addAlbum(0, 0);
        CompositePage* page = m_editor->compositePage();
        // Selects the whole page, so the colour goes to the text without a text place being
        // clicked.
        clickAt(*page, QPoint(page->width() / 2, 2));
        auto* picker = m_editor->findChild<QComboBox*>(QStringLiteral("nxColorPicker"));
        QVERIFY(picker && picker->isVisible());
        // The picker starts at black, matching the colour 0 of an untouched text.
        QCOMPARE(picker->currentText(), QStringLiteral("Fekete"));
        QTest::mouseClick(picker, Qt::LeftButton);
        QTRY_VERIFY(picker->view()->isVisible());
        // The list takes no click within a double click's time of opening.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The open list is a popup and not a modal window, so a colour dialog would be noticed
        // here.
        QVERIFY(!QApplication::activeModalWidget());
        QStringList names;
        for (int i = 0; i < picker->count(); ++i) {
            names << picker->itemText(i);
            QVERIFY(!picker->itemIcon(i).isNull());
        }
        QCOMPARE(names.size(), 16);
        QVERIFY2(names.contains(QStringLiteral("Sötétkék")) && names.contains(QStringLiteral("Fehér")),
                 qPrintable(names.join(u',')));
        const QModelIndex navy = picker->model()->index(names.indexOf(QStringLiteral("Sötétkék")), 0);
        // An entry outside the visible part of the list has no place in the viewport to click on,
        // so it is scrolled into view before its rectangle is read.
        picker->view()->scrollTo(navy);
        QTest::mouseClick(picker->view()->viewport(), Qt::LeftButton, {},
                          picker->view()->visualRect(navy).center());
        QTRY_VERIFY(!picker->view()->isVisible());
        QCOMPARE(picker->currentText(), QStringLiteral("Sötétkék"));
        // The translated name leads to the same number as Navy does in
        // wholePageStyleReachesEveryPage.
        QCOMPARE(album->pages(0)->texts(0)->colour(), 0x800000);
        QCOMPARE(page->textPlace(0)->panel()->textColor(), QColor(0, 0, 0x80));
    }

private:
    // Opens the text colour drop-down and clicks the colour named `name`.
    void chooseColour(const QString& name)
    {
        // The QVERIFY checks in these helpers return from the helper and not from the calling
        // test, which then runs on with the failure recorded.
        auto* picker = m_editor->findChild<QComboBox*>(QStringLiteral("nxColorPicker"));
        QVERIFY(picker);
        QTest::mouseClick(picker, Qt::LeftButton);
        QTRY_VERIFY(picker->view()->isVisible());
        // The list takes no click within a double click's time of opening.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // findText gives -1 for an unknown name, which makes an invalid index and is caught by the
        // next check instead of clicking elsewhere.
        const QModelIndex index = picker->model()->index(picker->findText(name), 0);
        QVERIFY(index.isValid());
        picker->view()->scrollTo(index);
        QTest::mouseClick(picker->view()->viewport(), Qt::LeftButton, {}, picker->view()->visualRect(index).center());
        QTRY_VERIFY(!picker->view()->isVisible());
    }

    // The editor again, in Hungarian, as the customer sees it.
    void useHungarianEditor()
    {
        // Destroyed first on purpose: assigning alone would build the new editor while the old one
        // was still working on the same order.
        m_editor.reset();
        m_editor = std::make_unique<AlbumEditor>(*m_order, m_hungarian);
        m_editor->resize(1020, 700);
        m_editor->show();
        // Tests go on to click, type and grab, for which the window has to be on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    }

    // A click on the box of the named check box, where a person aims.
    void clickBox(const char* name)
    {
        auto* box = m_editor->findChild<QWidget*>(QString::fromLatin1(name));
        // A hidden or disabled box would swallow the click without a trace, so that is reported
        // here with the box's name.
        QVERIFY2(box && box->isVisible() && box->isEnabled(), name);
        // Six pixels from the left and halfway down is on the tick box itself and not on its
        // caption.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    QTemporaryDir m_dir;
    QString m_picture;
    Language m_hungarian;
    // Not loaded from a file, unlike m_hungarian, so it gives the English texts.
    Language m_language;
    std::unique_ptr<Order> m_order;
    // Declared last and so destroyed first, before the order and the languages it was built with.
    std::unique_ptr<AlbumEditor> m_editor;
};

LUMORA_GUI_TEST_MAIN(tst_AlbumEditor)
#include "tst_AlbumEditor.moc"
