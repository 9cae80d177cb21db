/*
 * Exercises the photo prints editor against a real order: adding files by dialog and by drop,
 * changing print settings from the toolbar and in the grid, deleting and copying rows, and marking
 * damaged or missing pictures. Every test gets a new order and editor from init(), while the
 * picture files and the Hungarian texts are made once and shared. A typical test adds pictures,
 * selects a row, works a control by its object name, then compares the grid's cells with the
 * order's photos. Thumbnails come from a background loader, so tests that look at them call
 * waitForThumbnails() first.
 */
#include "GuiTestMain.h"

#include "EditorFixture.h"
#include "FormatFixtures.h"
#include "GridTouch.h"
#include "ModalAnswer.h"

#include "catalogue/Effect.h"
#include "catalogue/PhotoSize.h"
#include "config/Language.h"
#include "editors/PhotoPrintsEditor.h"
#include "editors/QualityIcons.h"
#include "grid/Grid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "order/Order.h"
#include "order/PictureLoader.h"
#include "dialogs/ProgressDialog.h"
#include "uikit/GradientCheckBox.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The settings of a photo, to tell which rows a change reached.
struct Snapshot {
    // Size and effect are kept as pointers, so two settings are equal only when they refer to the
    // same catalogue entry, not merely to one of the same name.
    PhotoSize* size;
    Effect* effect;
    qint32 quantity;
    bool fit;
    bool correction;
    // The defaulted comparison covers each field, so a field added to the struct takes part
    // without further work.
    bool operator==(const Snapshot&) const = default;
};

// Takes the values at this moment, since a photo is changed in place and a kept pointer would show
// only the new state. The braces follow the order of the fields: fit and correction are both bool,
// so swapping them would still compile.
Snapshot snapshot(const PhotoPrint* photo)
{
    return {photo->size(), photo->effect(), photo->quantity(), photo->fit(), photo->correction()};
}

// Drag data that counts how often its file list is read.
class CountingMimeData : public QMimeData {
public:
    // Mutable because the counting happens inside retrieveData(), which is const.
    mutable int fileListReads = 0;

protected:
    // QMimeData::urls() fetches its data through this virtual function, so each reading of the
    // file list passes here. Other types are handed on uncounted.
    QVariant retrieveData(const QString& type, QMetaType preferred) const override
    {
        if (type == u"text/uri-list")
            ++fileListReads;
        return QMimeData::retrieveData(type, preferred);
    }
};

// The counterpart of Snapshot for the toolbar's settings; here too size and effect are compared by
// pointer.
bool samePrintSettings(const PrintSettings& a, const PrintSettings& b)
{
    return a.size == b.size && a.effect == b.effect && a.count == b.count && a.fit == b.fit
        && a.correction == b.correction;
}

}

class tst_PhotoPrintsEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void choiceModel_data();
    void choiceModel();
    void selectedWithoutOneRowChangesNothing_data();
    void selectedWithoutOneRowChangesNothing();
    void supportedAndUnsupportedFiles();
    void cancelKeepsThePhotosAdded();
    void droppedFilesAreAdded();
    void thumbnailsArriveFromThePool();
    void damagedJpegShowsAStandIn();
    void vanishedPictureIsMarkedAndPackagingReportsIt();
    void countBox_data();
    void countBox();
    void gridEdits_data();
    void gridEdits();
    void restingOverTheEmptyGridShowsNothing();
    void selectedRowWritesItsTextInTheHighlightColour();
    void deleteMovesTheFocus();
    void copyRowSharesThePicture();
    void contextMenuEnabling();
    void emptyGridState();
    void catalogueRebuildAndClear();
    void sizeMenuMarksQualityOfTheSelectedRow();
    void fitMarginsShowAsWhitePaper();
    void truncatedJpegIsMarkedDamaged();
    void phonePicturesAreAdded();

private:
    void addThree();
    void click(const char* name);
    void waitForThumbnails();

    void useHungarianEditor();

    // The folder lives as long as the test object, so a file written by one test is still there
    // for the next. Tests therefore use file names of their own, and "none.jpg" must not be
    // created by any of them, as one test relies on it not existing.
    QTemporaryDir m_dir;
    Language m_hungarian;
    QString m_landscape;
    QString m_portrait;
    QString m_square;
    // No language file is loaded into this one; tests that use it expect the English texts.
    Language m_language;
    // The editor is built on the order and a language, so they are declared before it: members are
    // destroyed in reverse order, and the editor goes first.
    std::unique_ptr<Order> m_order;
    std::unique_ptr<PhotoPrintsEditor> m_editor;
};

void tst_PhotoPrintsEditor::initTestCase()
{
    // A check that fails in initTestCase() makes Qt Test skip all the test functions, so later
    // tests can count on the texts and the three pictures being there.
    QVERIFY(m_hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
    QVERIFY(m_dir.isValid());
    m_landscape = EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("landscape.jpg")), QSize(1200, 800));
    m_portrait = EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("portrait.jpg")), QSize(600, 900));
    // The upper-case extension makes every test that adds this file also cover the recognition of
    // extensions regardless of case.
    m_square = EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("square.JPEG")), QSize(500, 500));
    QVERIFY(!m_landscape.isEmpty() && !m_portrait.isEmpty() && !m_square.isEmpty());
}

void tst_PhotoPrintsEditor::init()
{
    m_order = std::make_unique<Order>();
    // The price list must be filled before the editor is built, because the tests expect its menus
    // and default settings to be there from the start.
    EditorFixture::fillPriceList(m_order->priceList());
    m_editor = std::make_unique<PhotoPrintsEditor>(*m_order, m_language);
    m_editor->resize(900, 500);
    m_editor->show();
}

void tst_PhotoPrintsEditor::cleanup()
{
    // The editor works on *m_order, so it has to be gone before the order is.
    m_editor.reset();
    m_order.reset();
}

void tst_PhotoPrintsEditor::useHungarianEditor()
{
    // Destroys the old editor before the new one is built, so that two editors never stand on the
    // same order. The order itself is kept, with whatever it holds.
    m_editor.reset();
    m_editor = std::make_unique<PhotoPrintsEditor>(*m_order, m_hungarian);
    m_editor->resize(900, 500);
    m_editor->show();
    // Waits until the window is really on screen, since the tests that use this editor send events
    // to its viewport or grab its picture.
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

// Gives the row numbers the tests count on: 0 is the landscape picture of 1200 x 800, 1 the
// portrait of 600 x 900 and 2 the square of 500 x 500. A check that fails here leaves only this
// helper; the calling test goes on.
void tst_PhotoPrintsEditor::addThree()
{
    m_editor->addFiles({m_landscape, m_portrait, m_square});
    QCOMPARE(m_editor->grid()->rowCount(), 3);
}

void tst_PhotoPrintsEditor::click(const char* name)
{
    // Controls are found by object name, so renaming one in the editor makes the check below fail
    // with the name it looked for.
    auto* control = m_editor->findChild<QWidget*>(QString::fromLatin1(name));
    QVERIFY2(control, name);
    // Clicks near the left edge at half height, then handles the events still waiting, so that the
    // effects are visible to the caller's next line.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    QCoreApplication::processEvents();
}

void tst_PhotoPrintsEditor::waitForThumbnails()
{
    // The loader is asked first because a signal sent before the spy exists is not recorded: with
    // nothing pending, the wait would run its full ten seconds and fail.
    if (m_editor->loader().pending() > 0) {
        QSignalSpy idle(&m_editor->loader(), &PictureLoader::idle);
        QVERIFY(idle.wait(10000));
    }
}

// Which rows a toolbar change reaches, for each choice and each control:
// "new" none (the value waits for new pictures), "selected" the selected
// row, "all" every row; a row clicked while "new" was checked takes the
// change and "new" keeps it too.
void tst_PhotoPrintsEditor::choiceModel_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QList<int>>("changedRows");
    QTest::addColumn<bool>("newPropsChange");
    // Four choices with five controls each give twenty cases, named like "new size" or
    // "cellWhileNew fit". For "cellWhileNew" the test clicks no check box, so the choice stays as
    // selecting the row left it.
    const struct {
        const char* choice;
        QList<int> rows;
        bool newProps;
    } choices[] = {
        {"new", {}, true}, {"selected", {1}, false}, {"all", {0, 1, 2}, false}, {"cellWhileNew", {1}, true}};
    for (const auto& choice : choices)
        for (const char* control : {"size", "effect", "count", "fit", "correction"})
            QTest::addRow("%s %s", choice.choice, control)
                << QString::fromLatin1(choice.choice) << QString::fromLatin1(control) << choice.rows
                << choice.newProps;
}

void tst_PhotoPrintsEditor::choiceModel()
{
    QFETCH(QString, choice);
    QFETCH(QString, control);
    QFETCH(QList<int>, changedRows);
    QFETCH(bool, newPropsChange);
    addThree();
    std::vector<Snapshot> before;
    for (int row = 0; row < 3; ++row)
        before.push_back(snapshot(m_editor->rowPhoto(row)));
    // Selecting a row while "new" is checked moves the choice to Selected by itself. This has to
    // come before the check boxes are clicked, or it would override the choice under test.
    m_editor->grid()->setSelectedRow(1);
    QCOMPARE(m_editor->choice(), PhotoPrintsEditor::Choice::Selected);
    if (choice == u"new")
        click("cbNew");
    else if (choice == u"selected")
        click("cbSelected");
    else if (choice == u"all")
        click("cbAll");
    // Taken by value and only after the choice is made, so the comparison at the end sees what the
    // control changed and nothing that the click on the choice did.
    const PrintSettings newBefore = m_editor->newProps();

    if (control == u"size")
        m_editor->sizeMenu()->actions().at(1)->trigger();
    else if (control == u"effect")
        m_editor->effectMenu()->actions().at(2)->trigger();
    else if (control == u"count") {
        // The old text is selected first so that the key replaces it; otherwise the 3 would join
        // the "1" already there. Real key strokes are used because they make the line edit report
        // the change as typed by the user.
        auto* box = m_editor->findChild<QLineEdit*>(QStringLiteral("eCount"));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("3"));
    } else if (control == u"fit")
        click("cbFit");
    else
        click("cbCorrection");

    // The list is built in ascending row order, the same as in the data table, so both can be
    // compared directly. A row that changed without being expected fails the test just like one
    // that was missed.
    QList<int> changed;
    for (int row = 0; row < 3; ++row)
        if (!(snapshot(m_editor->rowPhoto(row)) == before[static_cast<size_t>(row)]))
            changed << row;
    QCOMPARE(changed, changedRows);
    QCOMPARE(!samePrintSettings(m_editor->newProps(), newBefore), newPropsChange);
    // Rows show what their photos hold.
    for (int row : changedRows)
        QCOMPARE(m_editor->grid()->cellText(QStringLiteral("price"), row),
                 QString::number(m_editor->rowPhoto(row)->price()) + QStringLiteral(" Ft"));
}

void tst_PhotoPrintsEditor::selectedWithoutOneRowChangesNothing_data()
{
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::newRow("none") << QList<int> {};
    QTest::newRow("two") << QList<int> {0, 2};
}

void tst_PhotoPrintsEditor::selectedWithoutOneRowChangesNothing()
{
    QFETCH(QList<int>, selectedRows);
    addThree();
    // Adding files leaves the last one selected, so the selection is cleared before the rows of
    // the case are set.
    m_editor->grid()->clearSelection();
    for (int row : selectedRows)
        m_editor->grid()->setRowSelected(row, true);
    click("cbSelected");
    // Without exactly one selected row there is no photo to read from: size and effect are blank,
    // while the other controls show the values of a new print, namely correction on, fit off and a
    // count of 1.
    QCOMPARE(m_editor->sizeText(), QString());
    QCOMPARE(m_editor->effectText(), QString());
    QVERIFY(m_editor->correctionChecked());
    QVERIFY(!m_editor->fitChecked());
    QCOMPARE(m_editor->countText(), QStringLiteral("1"));
    std::vector<Snapshot> before;
    for (int row = 0; row < 3; ++row)
        before.push_back(snapshot(m_editor->rowPhoto(row)));
    // Only the case without a selection goes on to trigger a size; with two rows selected, the
    // test ends at what the controls show.
    if (selectedRows.isEmpty()) {
        m_editor->sizeMenu()->actions().at(1)->trigger();
        for (int row = 0; row < 3; ++row)
            QVERIFY(snapshot(m_editor->rowPhoto(row)) == before[static_cast<size_t>(row)]);
    }
}

void tst_PhotoPrintsEditor::supportedAndUnsupportedFiles()
{
    const QString text = m_dir.filePath(QStringLiteral("notes.txt"));
    const QString fake = m_dir.filePath(QStringLiteral("fake.jpg"));
    const QString png = m_dir.filePath(QStringLiteral("picture.png"));
    const QString bmp = m_dir.filePath(QStringLiteral("scan.bmp"));
    // The temporary file object closes at once and leaves an empty text file, which is enough for
    // a file that is to be refused.
    QFile(text).open(QIODevice::WriteOnly);
    QFile file(fake);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    QVERIFY(QImage(QSize(40, 30), QImage::Format_RGB32).save(png, "PNG"));
    QImage scan(QSize(300, 200), QImage::Format_RGB32);
    scan.fill(Qt::gray);
    QVERIFY(scan.save(bmp, "BMP"));
    // Stands in for the file dialog, so no window has to be answered. It reads the test's local
    // variables by reference, which works because "bAdd" is clicked before they go out of scope.
    m_editor->openDialog = [&] {
        return QStringList {text, m_landscape, fake, png, bmp, m_dir.filePath(QStringLiteral("none.jpg"))};
    };
    click("bAdd");
    // Three of the six files are taken: the text file, the JPEG that is none and the path without
    // a file are left out. The others keep the order in which they were given.
    QCOMPARE(m_editor->grid()->rowCount(), 3);
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("filename"), 0), QStringLiteral("landscape.jpg"));
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("filename"), 1), QStringLiteral("picture.png"));
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("filename"), 2), QStringLiteral("scan.bmp"));
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("res"), 2), QStringLiteral("300x200"));
    QCOMPARE(m_editor->grid()->selectedRow(), 2);
    QCOMPARE(m_order->photos().count(), 3);
    QCOMPARE(m_editor->totalCountText(), QStringLiteral("3 pcs"));
    // The three prints share the same default settings with a count of 1, so each one accounts for
    // 50 Ft of the 150.
    QCOMPARE(m_editor->totalPriceText(), QStringLiteral("150 Ft"));
}

// "Cancel" in the progress window stops before the next file; what was
// added stays, with its rows.
void tst_PhotoPrintsEditor::cancelKeepsThePhotosAdded()
{
    QTimer watcher;
    // With an interval of 0 the timer fires whenever events are handled. It must be running before
    // addFiles(), which returns only when the adding is over, so nothing after the call could
    // press the button in time.
    watcher.setInterval(0);
    connect(&watcher, &QTimer::timeout, this, [this] {
        auto* progress = m_editor->findChild<ProgressDialog*>();
        if (progress && progress->isVisible() && progress->progress() >= 2)
            if (auto* cancel = progress->findChild<QAbstractButton*>(QStringLiteral("bCancel")))
                cancel->click();
    });
    watcher.start();
    m_editor->addFiles({m_landscape, m_portrait, m_square, m_landscape, m_portrait});
    watcher.stop();
    // The button is pressed once the progress reaches 2, so two of the five files are in and the
    // remaining three are never started. The selection is on the last one added, row 1.
    QCOMPARE(m_editor->grid()->rowCount(), 2);
    QCOMPARE(m_order->photos().count(), 2);
    QCOMPARE(m_editor->grid()->selectedRow(), 1);
    QCOMPARE(m_editor->totalCountText(), QStringLiteral("2 pcs"));
}

// Files dragged over the grid from the browser or the file manager: their
// list is read once, when the drag enters, not at every mouse move; a drag
// without files is refused; the next drag brings its own files.
void tst_PhotoPrintsEditor::droppedFilesAreAdded()
{
    useHungarianEditor();
    QWidget* viewport = m_editor->grid()->view()->viewport();
    // Plays one drag as the viewport would receive it: one enter, four moves and, if asked, the
    // drop. The result is true only when each of the moves was accepted, so a single refusal
    // shows.
    const auto drag = [viewport](const QMimeData& mime, bool drop) {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        bool accepted = true;
        for (const QPoint at : {QPoint(30, 25), QPoint(60, 40), QPoint(90, 80), QPoint(120, 100)}) {
            QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(viewport, &move);
            accepted = accepted && move.isAccepted();
        }
        if (drop) {
            QDropEvent dropped(QPoint(120, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(viewport, &dropped);
        }
        return accepted;
    };
    CountingMimeData files;
    files.setUrls({QUrl::fromLocalFile(m_portrait), QUrl(QStringLiteral("https://example.invalid/a.jpg")),
                   QUrl::fromLocalFile(m_square)});
    // The web address between the two files is dropped, and the local paths keep their order.
    QCOMPARE(PhotoPrintsEditor::droppedPaths(&files), (QStringList {m_portrait, m_square}));
    // The direct call above has read the list too, so the count starts again before the drag is
    // played.
    files.fileListReads = 0;
    QVERIFY(drag(files, true));
    // One read serves the enter, the four moves and the drop together.
    QCOMPARE(files.fileListReads, 1);
    QCOMPARE(m_editor->grid()->rowCount(), 2);
    QCOMPARE(m_order->photos().items(0)->picture()->fileName(), m_portrait);

    QMimeData plain;
    plain.setText(QStringLiteral("hello"));
    // This drag ends without a drop, and no leave event is sent. The next one therefore also shows
    // that a new enter replaces whatever was remembered from the drag before.
    QVERIFY(!drag(plain, false));

    QMimeData more;
    more.setUrls({QUrl::fromLocalFile(m_landscape)});
    QVERIFY(drag(more, true));
    QCOMPARE(m_editor->grid()->rowCount(), 3);
    QCOMPARE(m_order->photos().items(2)->picture()->fileName(), m_landscape);
}

// Rows appear at once with a stand-in; each fills in with the print's
// rendering when its thumbnail comes back from the pool.
void tst_PhotoPrintsEditor::thumbnailsArriveFromThePool()
{
    addThree();
    const QImage loading = QualityIcons::standIn(QualityIcons::Stand::Loading, QSize(58, 42)).toImage();
    waitForThumbnails();
    for (int row = 0; row < 3; ++row) {
        const QImage shown = m_editor->grid()->cellValue(QStringLiteral("thumbnail"), row).value<QPixmap>().toImage();
        QVERIFY(shown != loading);
        // The expected image goes through a QPixmap as well, so both sides have had the same
        // conversion and differ only if their pixels do.
        QCOMPARE(shown, QPixmap::fromImage(m_editor->rowPhoto(row)->thumbnail()).toImage());
    }
    // A changed size renders again from the cached thumbnail.
    m_editor->grid()->setSelectedRow(0);
    click("cbSelected");
    m_editor->sizeMenu()->actions().at(1)->trigger();
    // Checked at once, without waiting: a size change that asked the loader for the picture again
    // would still be pending here.
    QCOMPARE(m_editor->loader().pending(), 0);
}

void tst_PhotoPrintsEditor::damagedJpegShowsAStandIn()
{
    QByteArray bytes = QFile(m_landscape).open(QIODevice::ReadOnly) ? QByteArray() : QByteArray();
    QFile source(m_landscape);
    QVERIFY(source.open(QIODevice::ReadOnly));
    bytes = source.readAll();
    // FF DA is the JPEG marker that opens the scan. Cutting ten bytes after it keeps the headers,
    // and with them the picture's size, but next to none of the image data.
    bytes.truncate(bytes.indexOf("\xFF\xDA") + 12);
    const QString damaged = m_dir.filePath(QStringLiteral("damaged.jpg"));
    QFile out(damaged);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    // Has to exist before the files are added, because a modal message holds up addFiles() until
    // somebody answers it.
    ModalAnswer message(1);
    m_editor->addFiles({damaged});
    QVERIFY(message.answered());
    QCOMPARE(m_editor->grid()->rowCount(), 1);
    waitForThumbnails();
    // A failed decoding still counts as done, so the thumbnail is not waited for again, and the
    // cell shows a picture rather than staying empty.
    QVERIFY(m_order->photos().items(0)->picture()->thumbnailMade());
    QVERIFY(!m_editor->grid()->cellValue(QStringLiteral("thumbnail"), 0).value<QPixmap>().isNull());
}

void tst_PhotoPrintsEditor::vanishedPictureIsMarkedAndPackagingReportsIt()
{
    const QString copy = m_dir.filePath(QStringLiteral("vanishing.jpg"));
    // Works on a copy, because the portrait picture is shared and later tests still need it.
    QVERIFY(QFile::copy(m_portrait, copy));
    m_editor->addFiles({copy, m_landscape});
    // The thumbnails have to be in before the file is removed; that way the mark on row 0 can come
    // only from checkFiles() and not from a loader that found no file.
    waitForThumbnails();
    QVERIFY(QFile::remove(copy));
    m_editor->checkFiles();
    const QImage missing = QualityIcons::standIn(QualityIcons::Stand::Missing, QSize(58, 42)).toImage();
    QCOMPARE(m_editor->grid()->cellValue(QStringLiteral("thumbnail"), 0).value<QPixmap>().toImage(), missing);
    QVERIFY(m_editor->grid()->cellValue(QStringLiteral("thumbnail"), 1).value<QPixmap>().toImage() != missing);
    // Changing the print still works on what is known of the picture.
    m_editor->grid()->setSelectedRow(0);
    click("cbSelected");
    m_editor->effectMenu()->actions().at(1)->trigger();
    QCOMPARE(m_order->photos().items(0)->effect()->id, 2);
    m_editor->copyRow();
    // A row whose file is gone is not copied, so there are still two rows.
    QCOMPARE(m_editor->grid()->rowCount(), 2);

    QTemporaryDir out;
    // Packaging needs the original file, so it fails and names the first row's path, although the
    // editor could still change that print.
    QVERIFY(!m_order->package(out.path()));
    QCOMPARE(m_order->lastError(), qint32(Order::PictureMissing));
    QCOMPARE(m_order->missingFile(), copy);
}

void tst_PhotoPrintsEditor::countBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("quantity");
    // Only a whole number above zero is kept. Anything else falls back to 1 in the box and in the
    // photo, so "2.5" gives 1 and is not cut down to 2.
    QTest::newRow("whole") << QStringLiteral("12") << QStringLiteral("12") << 12;
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("1") << 1;
    QTest::newRow("negative") << QStringLiteral("-4") << QStringLiteral("1") << 1;
    QTest::newRow("text") << QStringLiteral("x") << QStringLiteral("1") << 1;
    QTest::newRow("fraction") << QStringLiteral("2.5") << QStringLiteral("1") << 1;
}

void tst_PhotoPrintsEditor::countBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, quantity);
    addThree();
    m_editor->grid()->setSelectedRow(0);
    click("cbSelected");
    auto* box = m_editor->findChild<QLineEdit*>(QStringLiteral("eCount"));
    box->setText(typed);
    // setText() does not send textEdited(), so the signal is sent by hand. This way the whole text
    // arrives in one step instead of key by key.
    Q_EMIT box->textEdited(typed);
    QCOMPARE(box->text(), shown);
    QCOMPARE(m_order->photos().items(0)->quantity(), quantity);
    click("bIncCount");
    QCOMPARE(m_order->photos().items(0)->quantity(), quantity + 1);
    click("bDecCount");
    QCOMPARE(m_order->photos().items(0)->quantity(), quantity);
    // The count stops at 1: from there, one more press on "bDecCount" changes neither the photo
    // nor the box. The case "12" ends earlier, after going to 13 and back.
    if (quantity == 1) {
        click("bDecCount");
        QCOMPARE(m_order->photos().items(0)->quantity(), 1);
        QCOMPARE(box->text(), QStringLiteral("1"));
    }
}

// The pointer resting below the rows and right of the columns asks the
// grid for a tool tip of no cell: nothing shows and the program goes on.
void tst_PhotoPrintsEditor::restingOverTheEmptyGridShowsNothing()
{
    Language hungarian;
    QVERIFY(hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
    m_editor = std::make_unique<PhotoPrintsEditor>(*m_order, hungarian);
    m_editor->resize(900, 500);
    addThree();
    QVERIFY(GridTouch::restOverEmptyArea(*m_editor->grid()) > 0);
    QCOMPARE(m_editor->grid()->rowCount(), 3);
}

// The clicked row is drawn in the selection colour with its text in the
// highlighted-text colour; the other rows keep the normal text colour.
void tst_PhotoPrintsEditor::selectedRowWritesItsTextInTheHighlightColour()
{
    addThree();
    Grid* grid = m_editor->grid();
    m_editor->activateWindow();
    // A widget's palette uses different colour groups for active and inactive windows. Waiting
    // makes sure that the colours read below and the ones painted in the grab both belong to the
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
    GridTouch::clickCell(*grid, QStringLiteral("filename"), 1);
    QCOMPARE(grid->selectedRows(), QList<int> {1});
    const QImage shown = grid->view()->viewport()->grab().toImage();
    const QColor text = grid->view()->palette().color(QPalette::Text);
    const QColor highlighted = grid->view()->palette().color(QPalette::HighlightedText);
    // How many pixels of a row's file-name cell are drawn in `colour`.
    const auto pixelsOf = [&](int row, const QColor& colour) {
        // Asks the view for the cell's rectangle, which is in viewport coordinates like the
        // grabbed picture, so its points can be looked up there directly.
        const QModelIndex index = grid->model()->indexOfRow(row, grid->columnIndex(QStringLiteral("filename")));
        const QRect cell = grid->view()->visualRect(index);
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += shown.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    };
    // Colours must match exactly, and the smoothed edges of letters do not, so the counts are only
    // compared with zero. The selected row must have highlighted text and none in the normal
    // colour.
    QVERIFY(pixelsOf(1, highlighted) > 0);
    QCOMPARE(pixelsOf(1, text), 0);
    QVERIFY(pixelsOf(0, text) > 0);
}

void tst_PhotoPrintsEditor::gridEdits_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    // Each accepted value differs from the default of a new print (count 1, size 10x15, no effect,
    // fit off, correction on), because the test takes an unchanged photo as a refused edit. All
    // values are given as text, the boolean ones included.
    QTest::newRow("count") << QStringLiteral("count") << QStringLiteral("7") << true;
    QTest::newRow("count text") << QStringLiteral("count") << QStringLiteral("seven") << false;
    QTest::newRow("size name") << QStringLiteral("size") << QStringLiteral("13x18") << true;
    QTest::newRow("unknown size") << QStringLiteral("size") << QStringLiteral("9x13") << false;
    QTest::newRow("effect name") << QStringLiteral("extra") << QStringLiteral("sepia") << true;
    QTest::newRow("fit") << QStringLiteral("fit") << QStringLiteral("True") << true;
    QTest::newRow("fit not boolean") << QStringLiteral("fit") << QStringLiteral("maybe") << false;
    QTest::newRow("correction") << QStringLiteral("korr") << QStringLiteral("False") << true;
}

void tst_PhotoPrintsEditor::gridEdits()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    addThree();
    Grid* grid = m_editor->grid();
    grid->setSelectedRow(1);
    const Snapshot before = snapshot(m_editor->rowPhoto(1));
    QCOMPARE(grid->acceptEdit(grid->columnIndex(column), 1, value), accepted);
    const PhotoPrint* photo = m_editor->rowPhoto(1);
    // A refused edit must leave the photo exactly as it was, and an accepted one must change it.
    QCOMPARE(!(snapshot(photo) == before), accepted);
    // An accepted edit has to reach three places: the photo, the settings kept for the selected
    // row, and the price shown in the grid.
    if (accepted) {
        QCOMPARE(samePrintSettings(m_editor->selectedProps(),
                                   {photo->size(), photo->effect(), photo->quantity(), photo->correction(), photo->fit()}),
                 true);
        QCOMPARE(grid->cellText(QStringLiteral("price"), 1), QString::number(photo->price()) + QStringLiteral(" Ft"));
    }
}

void tst_PhotoPrintsEditor::deleteMovesTheFocus()
{
    addThree();
    // Kept to recognise the photo after its row number changes; it stays valid because only the
    // middle photo is deleted before it is used.
    PhotoPrint* last = m_editor->rowPhoto(2);
    m_editor->grid()->setSelectedRow(1);
    click("bDel");
    QCOMPARE(m_order->photos().count(), 2);
    // The row below moves up into the freed place and takes the selection, so pressing "bDel"
    // again deletes the next photo. When the last row goes, the selection moves up instead, from 1
    // to 0.
    QCOMPARE(m_editor->grid()->selectedRow(), 1);
    QCOMPARE(m_editor->rowPhoto(1), last);
    click("bDel");
    QCOMPARE(m_editor->grid()->selectedRow(), 0);
    // Deleting a photo also releases its picture: of three pictures, one is left with the one
    // remaining photo.
    QCOMPARE(m_order->pictures().count(), 1);
    QCOMPARE(m_editor->totalCountText(), QStringLiteral("1 pcs"));
}

void tst_PhotoPrintsEditor::copyRowSharesThePicture()
{
    addThree();
    m_editor->grid()->setSelectedRow(0);
    click("cbSelected");
    // Gives the row a size other than the default, so the comparison below can tell a true copy
    // from a new print with default settings.
    m_editor->sizeMenu()->actions().at(1)->trigger();
    click("bCopyRow");
    QCOMPARE(m_editor->grid()->rowCount(), 4);
    QCOMPARE(m_editor->grid()->selectedRow(), 3);
    const PhotoPrint* copy = m_editor->rowPhoto(3);
    QVERIFY(snapshot(copy) == snapshot(m_editor->rowPhoto(0)));
    // The copy goes to the end as row 3 and has print settings of its own, but both photos use one
    // picture object, which then counts two users.
    QCOMPARE(copy->picture(), m_editor->rowPhoto(0)->picture());
    QCOMPARE(copy->picture()->refCount(), 2);
}

void tst_PhotoPrintsEditor::contextMenuEnabling()
{
    addThree();
    const QList<QAction*> actions = m_editor->contextMenu()->actions();
    // A row of -1 means that the menu was opened beside the rows: adding is possible there, while
    // the two actions that need a row are disabled.
    m_editor->prepareContextMenu(-1);
    QVERIFY(actions.at(0)->isEnabled());
    QVERIFY(!actions.at(1)->isEnabled());
    QVERIFY(!actions.at(2)->isEnabled());
    m_editor->prepareContextMenu(2);
    QVERIFY(actions.at(1)->isEnabled());
    QVERIFY(actions.at(2)->isEnabled());
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Add"));
}

void tst_PhotoPrintsEditor::emptyGridState()
{
    const auto enabled = [this](const char* name) {
        return m_editor->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled();
    };
    for (const char* name : {"bDel", "bCopyRow", "bPreview", "cbSelected", "cbAll"})
        QVERIFY2(!enabled(name), name);
    addThree();
    for (const char* name : {"bDel", "bCopyRow", "bPreview", "cbSelected", "cbAll"})
        QVERIFY2(enabled(name), name);
    click("cbAll");
    // Selecting the rows one by one after the cell makes deleteSelected() remove all three at
    // once.
    m_editor->grid()->selectCell(0, 0);
    for (int row = 0; row < 3; ++row)
        m_editor->grid()->setRowSelected(row, true);
    m_editor->deleteSelected();
    QCOMPARE(m_editor->grid()->rowCount(), 0);
    // With no rows left, "all" has nothing to act on, so the choice falls back to new pictures.
    // The pointer comparison shows that the controls now work on the new-print settings themselves
    // and not on a copy of them.
    QCOMPARE(m_editor->choice(), PhotoPrintsEditor::Choice::New);
    QCOMPARE(m_editor->currentProps(), &m_editor->newProps());
    QVERIFY(!enabled("bDel"));
}

void tst_PhotoPrintsEditor::catalogueRebuildAndClear()
{
    // These are the defaults a new print starts with, and several other tests rely on them.
    QCOMPARE(m_editor->newProps().size->name, QStringLiteral("10x15"));
    QCOMPARE(m_editor->allProps().count, 1);
    QCOMPARE(m_editor->sizeText(), QStringLiteral("10x15"));
    QCOMPARE(m_editor->effectText(), QStringLiteral("none"));
    QVERIFY(m_editor->correctionChecked());
    QVERIFY(!m_editor->fitChecked());
    // The photos are put into the order directly, behind the editor's back, so its grid knows
    // nothing of them until rebuildFromOrder() runs. Their counts of 3 and 1 make the 4 pcs
    // expected below.
    m_order->addPhoto(m_landscape, m_order->priceList().photoSizes[1].get(), true, false, 3, nullptr);
    m_order->addPhoto(m_portrait, m_order->priceList().photoSizes[0].get(), false, true, 1, nullptr);
    m_editor->rebuildFromOrder();
    QCOMPARE(m_editor->grid()->rowCount(), 2);
    QCOMPARE(m_editor->grid()->selectedRow(), 1);
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("size"), 0), QStringLiteral("13x18"));
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("count"), 0), QStringLiteral("3"));
    QCOMPARE(m_editor->totalCountText(), QStringLiteral("4 pcs"));
    // The editor gives up its rows before the order drops the photos they stand for. Both must be
    // empty before a size is removed below, because the first photo refers to the very size that
    // goes.
    m_editor->clearEditor();
    m_order->clearOrder();
    QCOMPARE(m_editor->grid()->rowCount(), 0);
    QCOMPARE(m_editor->choice(), PhotoPrintsEditor::Choice::New);
    // A reloaded price list: menus and lists follow it.
    m_order->priceList().photoSizes.pop_back();
    // Menus and column lists are not bound to the price list; they follow it only after this call.
    m_editor->initCatalogue();
    QCOMPARE(m_editor->sizeMenu()->actions().size(), 1);
    QCOMPARE(m_editor->grid()->findColumn(QStringLiteral("size"))->items, QStringList {QStringLiteral("10x15")});
}

void tst_PhotoPrintsEditor::sizeMenuMarksQualityOfTheSelectedRow()
{
    addThree();
    m_editor->grid()->setSelectedRow(0);
    click("cbSelected");
    // Sending the signal runs what happens when the menu opens, without a popup that the test
    // would have to close.
    Q_EMIT m_editor->sizeMenu()->aboutToShow();
    for (QAction* action : m_editor->sizeMenu()->actions())
        QVERIFY(!action->icon().isNull());
    // For new pictures there is no picture to judge a size against, so the icons set a moment ago
    // have to be taken away again.
    click("cbNew");
    Q_EMIT m_editor->sizeMenu()->aboutToShow();
    for (QAction* action : m_editor->sizeMenu()->actions())
        QVERIFY(action->icon().isNull());
}

// FIT leaves margins of paper beside the picture: the grid's thumbnail
// shows them white, as the lab prints them.
void tst_PhotoPrintsEditor::fitMarginsShowAsWhitePaper()
{
    useHungarianEditor();
    // Nothing is selected yet, so the click changes the settings for new pictures. It has to come
    // before "bAdd" for the photo to start out with fit switched on.
    click("cbFit");
    QVERIFY(m_editor->fitChecked());
    const QString wide = EditorFixture::writeJpeg(m_dir.filePath(QStringLiteral("wide.jpg")), QSize(1600, 600));
    m_editor->openDialog = [&wide] { return QStringList {wide}; };
    click("bAdd");
    QVERIFY(m_order->photos().items(0)->fit());
    waitForThumbnails();
    Grid* grid = m_editor->grid();
    const QPixmap thumbnail = grid->cellValue(QStringLiteral("thumbnail"), 0).value<QPixmap>();
    // 1600 x 600 fitted on 10 x 15 paper of 58 x 39: bands of 8 pixels
    // above and below the picture.
    QCOMPARE(thumbnail.size(), QSize(58, 39));
    const QRect cell = grid->view()->visualRect(
        grid->model()->indexOfRow(0, grid->columnIndex(QStringLiteral("thumbnail"))));
    // Works out where the cell paints the thumbnail: scaled to fit inside the cell with one pixel
    // left on each side, never enlarged, and centred.
    const QSize drawn = thumbnail.size().scaled(cell.size() - QSize(2, 2), Qt::KeepAspectRatio).boundedTo(thumbnail.size());
    const QRect target = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, drawn, cell);
    const QImage shot = grid->view()->viewport()->grab().toImage();
    // A tenth of the height lands inside the white bands. At the full 39 rows it is 3, well within
    // the band of 8, and a smaller drawing shrinks both alike.
    const int band = std::max(1, drawn.height() / 10);
    QCOMPARE(shot.pixelColor(target.center().x(), target.top() + band), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(target.center().x(), target.bottom() - band), QColor(Qt::white));
}

// A JPEG cut short decodes with its lower part grey: adding it tells so,
// and its row carries the damaged mark instead of the quality.
void tst_PhotoPrintsEditor::truncatedJpegIsMarkedDamaged()
{
    useHungarianEditor();
    QFile source(m_landscape);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString cut = m_dir.filePath(QStringLiteral("csonka kép.jpg"));
    QFile out(cut);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Keeps the first six tenths of the bytes, enough for the headers and the upper part of the
    // picture.
    out.write(bytes.left(bytes.size() * 6 / 10));
    out.close();
    m_editor->openDialog = [this, &cut] { return QStringList {m_square, cut}; };
    ModalAnswer message(1);
    click("bAdd");
    // Keeps handling events until the message has been answered, so it may also appear a little
    // after the click has returned.
    QTRY_VERIFY(message.answered());
    QCOMPARE(m_editor->grid()->rowCount(), 2);
    QVERIFY(message.texts().join(u'\n').contains(QStringLiteral("csonka kép.jpg")));
    QVERIFY(message.texts().join(u'\n').contains(QStringLiteral("Sérült képfájl")));
    // The message names only the damaged file; the intact one added in the same go is not
    // mentioned, and its row keeps an ordinary quality icon.
    QVERIFY(!message.texts().join(u'\n').contains(QStringLiteral("square.JPEG")));
    QCOMPARE(m_editor->grid()->cellImage(QStringLiteral("qual"), 1), QualityIcons::DamagedFace);
    QVERIFY(m_editor->grid()->cellImage(QStringLiteral("qual"), 0) != QualityIcons::DamagedFace);
}

// A phone's HEIC (turned upright by its rotation) and a WebP come in
// through "Add" like JPEGs: their sizes in display orientation, their
// thumbnails; a HEIC cut short is left out.
void tst_PhotoPrintsEditor::phonePicturesAreAdded()
{
    useHungarianEditor();
    const QString heic = FormatFixtures::sample(QStringLiteral("heic"), m_dir.path(), 6);
    const QString webp = FormatFixtures::sample(QStringLiteral("webp"), m_dir.path());
    QVERIFY(!heic.isEmpty() && !webp.isEmpty());
    const QString cut = FormatFixtures::cut(heic, m_dir.filePath(QStringLiteral("csonka.heic")), 500);
    m_editor->openDialog = [&] { return QStringList {heic, cut, webp}; };
    click("bAdd");
    // The cut HEIC stands between the two good files, so the row numbers also show that leaving it
    // out does not stop the files after it.
    QCOMPARE(m_editor->grid()->rowCount(), 2);
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("filename"), 0), QFileInfo(heic).fileName());
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("res"), 0), QStringLiteral("64x96"));
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("filename"), 1), QFileInfo(webp).fileName());
    QCOMPARE(m_editor->grid()->cellText(QStringLiteral("res"), 1), QStringLiteral("96x64"));
    waitForThumbnails();
    // The longer side comes down from 96 to 60, a factor of 0.625, which takes 64 to 40. The
    // HEIC's thumbnail is upright like its displayed size.
    QCOMPARE(m_order->photos().items(0)->picture()->cachedThumbnail().size(), QSize(40, 60));
    QCOMPARE(m_order->photos().items(1)->picture()->cachedThumbnail().size(), QSize(60, 40));
}

LUMORA_GUI_TEST_MAIN(tst_PhotoPrintsEditor)
#include "tst_PhotoPrintsEditor.moc"
