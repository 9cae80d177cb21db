/*
 * Drives the album and calendar editors through drops, clicks and edits, then checks that the
 * order on disk gives back what was set. initTestCase does the building once: price list, editors,
 * album, calendar, then the saved order and the packaged folder. The two paths become the data
 * rows of readBack, which compares the lab tool's JSON dump with fixed values. Those values mirror
 * the calls in buildAlbum and buildCalendar, so a change on one side needs the same change on the
 * other.
 */
#include "GuiTestMain.h"
#include "EditorFixture.h"
#include "ModelFixture.h"
#include "TestSupport.h"

#include "catalogue/AlbumType.h"
#include "catalogue/CalendarType.h"
#include "catalogue/LayoutPlace.h"
#include "catalogue/PageLayout.h"
#include "composite/CompositePage.h"
#include "composite/PagePlace.h"
#include "composite/TextPanel.h"
#include "composite/TextPlace.h"
#include "config/Language.h"
#include "editors/AlbumEditor.h"
#include "editors/CalendarEditor.h"
#include "grid/Grid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "imaging/ImagePanel.h"
#include "order/Order.h"
#include "order/OrderPackager.h"

#include <QDropEvent>
#include <QFontDatabase>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

// The letters ő and ű lie outside Latin-1, so a text narrowed to that set on its way to disk would
// come back different.
const QString Hungarian = QStringLiteral("Balaton ő ű Ő Ű");
const QString MissingFont = QStringLiteral("No Such Font");

// An album page of 300 x 200 mm: two pictures side by side above three text
// bands; 2 to 4 pages. A calendar of three pages.
void fillPriceList(PriceList& list)
{
    EditorFixture::fillPriceList(list);
    // Replaces the whole font list, which puts MissingFont at index 1, the index that buildAlbum
    // hands to chooseFont.
    list.fontNames = {QStringLiteral("DejaVu Sans"), MissingFont};
    AlbumType* album = ModelFixture::addAlbumType(list, 7, {2}, 3);
    album->maximumPages = 4;
    // The first two areas go to the picture places, the last three to the text places. None
    // overlap: the pictures end 110 mm down and the bands start at 120, 145 and 170, so a click or
    // drop at a centre hits one place.
    const QRect areas[] = {QRect(10, 10, 130, 100), QRect(160, 10, 130, 100), QRect(10, 120, 280, 20),
                           QRect(10, 145, 280, 20), QRect(10, 170, 280, 20)};
    for (int i = 0; i < 5; ++i) {
        LayoutPlace& place = *album->pageLayouts[0]->places[static_cast<size_t>(i)];
        place.left = areas[i].left();
        place.top = areas[i].top();
        place.width = areas[i].width();
        place.height = areas[i].height();
    }
    ModelFixture::addCalendarType(list, 5, 3, 100);
}

// Plays a whole drag with enter, move and drop, in `target`'s own coordinates. sendEvent returns
// after the event has been handled, so the mime data can live on the stack. Whether the target
// accepts is not looked at here; a refused drop shows up later as a missing picture.
void dropOn(QWidget* target, QPoint at, const QStringList& files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
}

void clickAt(CompositePage& page, QWidget* place)
{
    const QPoint at = place->geometry().center();
    // The click has to go to the innermost widget under the point, as a real one would, with the
    // position mapped into that widget. childAt sees visible children and returns null where there
    // is none, so the page must be on show and hold the place.
    QWidget* child = page.childAt(at);
    QTest::mouseClick(child, Qt::LeftButton, {}, child->mapFrom(&page, at));
}

// `value` with every "path" that names a packaged picture replaced by the
// customer's file name.
QJsonValue withFileNames(const QJsonValue& value, const QHash<QString, QString>& names)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(withFileNames(item, names));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto item = object.begin(); item != object.end(); ++item) {
        // toString() gives an empty string for a value that is not one. A "path" that is not in
        // `names` goes through the recursive call, which returns plain values unchanged.
        const QString text = item.value().toString();
        if (item.key() == QStringLiteral("path") && names.contains(text))
            item.value() = names.value(text);
        else
            item.value() = withFileNames(item.value(), names);
    }
    return object;
}

// The products of the dump, pictures named by the customer's files.
QJsonObject dump(const QString& path)
{
    const TestSupport::LabResult result = TestSupport::runLab({QStringLiteral("order"), QStringLiteral("dump"), path});
    // A failed run is logged with the tool's error text and not reported as a failure here. If no
    // JSON came out, the result is an empty object and the size check in readBack fails.
    if (result.exitCode != 0)
        qWarning() << result.err;
    const QJsonObject root = QJsonDocument::fromJson(result.out).object();
    QHash<QString, QString> names;
    for (const QJsonValue& picture : root.value(QStringLiteral("pictures")).toArray())
        names.insert(picture[QStringLiteral("packaged_name")].toString(), picture[QStringLiteral("file_name")].toString());
    return withFileNames(root.value(QStringLiteral("orders")), names).toObject();
}

// A missing key or an index past the end gives an undefined value in this chain, and that becomes
// an empty object instead of a crash.
QJsonObject pictureOf(const QJsonObject& album, int page, int index)
{
    return album[QStringLiteral("pages")][page][QStringLiteral("pictures")][index].toObject();
}

QJsonObject textOf(const QJsonObject& album, int page, int index)
{
    return album[QStringLiteral("pages")][page][QStringLiteral("texts")][index].toObject();
}

}

// An album and a calendar made in their editors, saved and packaged, read
// back by the lab tool: every page, place, rotation, effect, fit, text and
// text style as set.
class tst_ProductRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!QFontDatabase::families().contains(MissingFont));
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
            m_pictures << EditorFixture::writeJpeg(m_dir.filePath(QString::fromLatin1(name)), QSize(900, 600));
        m_order = std::make_unique<Order>();
        fillPriceList(m_order->priceList());
        // Answers with an empty string for a font that is not installed, as MissingFont is;
        // readBack still expects that name in the stored text.
        m_order->fontList = [](const QString& name) {
            return QFontDatabase::families().contains(name) ? name : QString();
        };
        m_albums = std::make_unique<AlbumEditor>(*m_order, m_language);
        m_calendars = std::make_unique<CalendarEditor>(*m_order, m_language);
        // childAt, visualRect and the panel geometry used by the builders need windows that are
        // laid out and visible. The casts give both pointers one type for the list.
        for (QWidget* editor : {static_cast<QWidget*>(m_albums.get()), static_cast<QWidget*>(m_calendars.get())}) {
            editor->resize(1020, 640);
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
        }
        buildAlbum();
        buildCalendar();
        m_saved = m_dir.filePath(QStringLiteral("round trip.zqs"));
        QVERIFY(m_order->saveOrder(m_saved, false));
        OrderPackager packager(*m_order);
        packager.newOrderId = [] { return QStringLiteral("ABC-DEFG-HJK"); };
        QVERIFY2(packager.package(m_dir.filePath(QStringLiteral("out"))), qPrintable(m_order->lastErrorText()));
        // The packager ends with this method, so its folder path is copied for the later tests.
        m_folder = packager.folder();
    }

    void readBack_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("saved") << m_saved;
        QTest::newRow("packaged") << m_folder;
    }

    void readBack()
    {
        QFETCH(QString, path);
        const QJsonObject orders = dump(path);
        const QJsonArray albums = orders[QStringLiteral("albums")].toArray();
        QCOMPARE(albums.size(), 1);
        const QJsonObject album = albums[0].toObject();
        QCOMPARE(album[QStringLiteral("pages")].toArray().size(), 2);
        QCOMPARE(album[QStringLiteral("copies")].toInt(), 1);

        // One rotatePictures(true) is stored as rotation 1. The stored effect is 1 although
        // buildAlbum calls applyEffect(2), so that argument is not the stored id.
        const QJsonObject turned = pictureOf(album, 0, 0);
        QVERIFY(turned[QStringLiteral("path")].toString().endsWith(QStringLiteral("a.jpg")));
        QCOMPARE(turned[QStringLiteral("rotation")].toInt(), 1);
        QVERIFY(turned[QStringLiteral("fit")].toBool());
        QCOMPARE(turned[QStringLiteral("effect_id")].toInt(), 1);
        QVERIFY(!turned[QStringLiteral("correction")].toBool());
        // Untouched after its drop, so it shows that the settings made with the first picture
        // selected did not spill over.
        const QJsonObject plain = pictureOf(album, 0, 1);
        QVERIFY(plain[QStringLiteral("path")].toString().endsWith(QStringLiteral("b.jpg")));
        QCOMPARE(plain[QStringLiteral("rotation")].toInt(), 0);
        QVERIFY(!plain[QStringLiteral("fit")].toBool());
        QCOMPARE(plain[QStringLiteral("effect_id")].toInt(), 0);
        QVERIFY(plain[QStringLiteral("correction")].toBool());
        QVERIFY(pictureOf(album, 1, 0)[QStringLiteral("path")].toString().endsWith(QStringLiteral("c.jpg")));
        QVERIFY(pictureOf(album, 1, 1)[QStringLiteral("path")].toString().endsWith(QStringLiteral("d.jpg")));

        const QJsonObject styled = textOf(album, 0, 0);
        QCOMPARE(styled[QStringLiteral("text")].toString(), Hungarian);
        QCOMPARE(styled[QStringLiteral("font_name")].toString(), QStringLiteral("DejaVu Sans"));
        // Two applyStyleBit calls, with 1 and 4, combine to 1 | 4 = 5.
        QCOMPARE(styled[QStringLiteral("style")].toInt(), 5);
        QCOMPARE(styled[QStringLiteral("alignment")].toInt(), 1);
        QCOMPARE(styled[QStringLiteral("colour")].toInt(), 0x332211);
        QCOMPARE(styled[QStringLiteral("size")].toInt(), 24);
        QVERIFY(styled[QStringLiteral("rotated")].toBool());
        // 300 letters were typed and 255 are kept. ű takes two bytes in UTF-8, so the limit counts
        // characters and not bytes.
        const QJsonObject longest = textOf(album, 0, 1);
        QCOMPARE(longest[QStringLiteral("text")].toString(), QString(255, u'ű'));
        QCOMPARE(longest[QStringLiteral("style")].toInt(), 0);
        QVERIFY(!longest[QStringLiteral("rotated")].toBool());
        const QJsonObject missing = textOf(album, 0, 2);
        QCOMPARE(missing[QStringLiteral("text")].toString(), QStringLiteral("Tihany"));
        QCOMPARE(missing[QStringLiteral("font_name")].toString(), MissingFont);
        QCOMPARE(missing[QStringLiteral("style")].toInt(), 2);
        QCOMPARE(missing[QStringLiteral("alignment")].toInt(), 2);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(textOf(album, 1, i)[QStringLiteral("text")].toString(), QString());

        const QJsonArray calendars = orders[QStringLiteral("calendars")].toArray();
        QCOMPARE(calendars.size(), 1);
        const QJsonObject calendar = calendars[0].toObject();
        QCOMPARE(calendar[QStringLiteral("copies")].toInt(), 1);
        const QJsonArray pages = calendar[QStringLiteral("pages")].toArray();
        QCOMPARE(pages.size(), 3);
        // Indexed by page. The second drop brought two pictures to page 0; page 1 already had
        // a.jpg, so c.jpg went on to page 2. Rotation 3 is one turn left from 0, counted modulo 4,
        // and template page ids run from 1.
        const char* files[] = {"b.jpg", "a.jpg", "c.jpg"};
        const int rotations[] = {0, 3, 0};
        const int effects[] = {0, 0, 2};
        const bool corrections[] = {false, true, true};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject page = pages[i].toObject();
            QVERIFY(page[QStringLiteral("path")].toString().endsWith(QString::fromLatin1(files[i])));
            QCOMPARE(page[QStringLiteral("rotation")].toInt(), rotations[i]);
            QCOMPARE(page[QStringLiteral("effect_id")].toInt(), effects[i]);
            QCOMPARE(page[QStringLiteral("correction")].toBool(), corrections[i]);
            QCOMPARE(page[QStringLiteral("template_page_id")].toInt(), i + 1);
        }
    }

    void packagedFolderVerifies()
    {
        const TestSupport::LabResult result = TestSupport::runLab({QStringLiteral("order"), QStringLiteral("verify"), m_folder});
        QCOMPARE(result.exitCode, 0);
    }

private:
    // The edit calls act on what is selected at that moment, so each clickAt must come before the
    // settings meant for that place. Another order would move the settings to a different picture
    // or text.
    void buildAlbum()
    {
        QVERIFY(m_albums->addAlbum(0, 0));
        CompositePage* page = m_albums->compositePage();
        QWidget* first = page->picturePlace(0)->panel();
        dropOn(page, first->geometry().center(), {m_pictures[0]});
        dropOn(page, page->picturePlace(1)->panel()->geometry().center(), {m_pictures[1]});
        clickAt(*page, first);
        QCOMPARE(m_albums->mode(), AlbumEditor::Mode::Selected);
        m_albums->rotatePictures(true);
        m_albums->applyFit(true);
        m_albums->applyEffect(2);
        m_albums->applyCorrection(false);

        clickAt(*page, page->textPlace(0)->panel());
        m_albums->applyStyleBit(1, true);
        m_albums->applyStyleBit(4, true);
        m_albums->applyAlignment(1);
        m_albums->applyColour(0x332211);
        m_albums->typeFontSize(QStringLiteral("24"));
        m_albums->typeText(Hungarian);
        m_albums->turnTexts();

        clickAt(*page, page->textPlace(1)->panel());
        // Clears the two bits set for the first text, so the style expected here is 0 whether or
        // not a newly selected text takes over the earlier settings.
        m_albums->applyStyleBit(1, false);
        m_albums->applyStyleBit(4, false);
        m_albums->typeText(QString(300, u'ű'));

        clickAt(*page, page->textPlace(2)->panel());
        m_albums->chooseFont(1);
        m_albums->applyStyleBit(2, true);
        m_albums->applyAlignment(2);
        m_albums->typeText(QStringLiteral("Tihany"));

        // The page is turned first because addPictures takes no page: c.jpg and d.jpg are expected
        // on page 1, and the return value counts the pictures placed.
        m_albums->showPage(1);
        QCOMPARE(m_albums->addPictures({m_pictures[2], m_pictures[3]}), 2);
    }

    // Page 1 gets a.jpg turned left, pages 0 and 2 get b.jpg and c.jpg from
    // one drop; page 0 without correction, page 2 in grayscale.
    void buildCalendar()
    {
        QVERIFY(m_calendars->addCalendar(0, 0));
        Grid* pages = m_calendars->pageGrid();
        const auto rowCentre = [pages](int row) {
            return pages->view()->visualRect(pages->model()->indexOfRow(row, 2)).center();
        };
        // Filling row 1 first makes the next drop of two pictures step over an occupied page.
        dropOn(pages->view()->viewport(), rowCentre(1), {m_pictures[0]});
        dropOn(pages->view()->viewport(), rowCentre(0), {m_pictures[1], m_pictures[2]});
        pages->setSelectedRow(1);
        m_calendars->rotate(false);
        pages->setSelectedRow(0);
        pages->acceptEdit(pages->columnIndex(QStringLiteral("korr")), 0, QStringLiteral("false"));
        pages->setSelectedRow(2);
        pages->acceptEdit(pages->columnIndex(QStringLiteral("extra")), 2, QStringLiteral("grayscale"));
        QVERIFY(m_order->calendars().items(0)->finished());
    }

    // Members are destroyed in reverse order: the editors go before the order and language they
    // were built on, and the directory with its files goes last.
    QTemporaryDir m_dir;
    QStringList m_pictures;
    Language m_language;
    std::unique_ptr<Order> m_order;
    std::unique_ptr<AlbumEditor> m_albums;
    std::unique_ptr<CalendarEditor> m_calendars;
    QString m_saved;
    QString m_folder;
};

LUMORA_GUI_TEST_MAIN(tst_ProductRoundTrip)
#include "tst_ProductRoundTrip.moc"
