/*
 * Drives a BasketWindow with synthetic drags, direct calls, a triggered menu action and window
 * moves, using pictures and text files in a temporary folder. That folder is filled once, before
 * the tests, and they only read it afterwards. One test connects the window to a PictureBrowser
 * and follows a single drop from the event through the basket to the listed rows. The others work
 * on a window alone, and each test builds its own, so no opacity, gauge or basket carries over.
 */
#include "browser/BasketWindow.h"
#include "browser/PictureBrowser.h"
#include "browser/PictureList.h"

#include "ExifJpeg.h"
#include "GuiTestMain.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace Qt::StringLiterals;

// Drops from the file manager, built as text/uri-list and delivered to the
// real window, reaching a real browser's basket.
class tst_BasketWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    static void writeBytes(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // sendEvent returns only after the window has handled the event, so the checks can follow
    // directly, and the caller may read the results without running the event loop.
    static void deliverDrop(BasketWindow& window, QMimeData& mime)
    {
        const QPoint centre(BasketWindow::Side / 2, BasketWindow::Side / 2);
        QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        // An accepted drag makes the window fully opaque. This only proves a change if the caller
        // lowered the opacity beforehand.
        QCOMPARE(window.windowOpacity(), 1.0);
        QDropEvent drop(QPointF(centre), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        // Both actions are offered, but the window has to settle on copy: a reported move would
        // allow the drag's source to delete its originals.
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Makes both levels at once; saving a picture does not create missing folders, so this
        // comes before the files.
        QVERIFY(QDir(m_dir.path()).mkpath(u"folder/deeper"_s));
        QVERIFY(ExifJpeg::quadrants(QSize(40, 20)).save(path(u"one.jpg"_s)));
        // The space and the accent have to survive the way into a URL and back to a path.
        QVERIFY(ExifJpeg::quadrants(QSize(20, 40)).save(path(u"two é.png"_s)));
        writeBytes(path(u"notes.txt"_s), "text");
        QVERIFY(ExifJpeg::quadrants(QSize(30, 30)).save(path(u"folder/three.jpg"_s)));
        writeBytes(path(u"folder/readme.txt"_s), "text");
        QVERIFY(ExifJpeg::quadrants(QSize(10, 10)).save(path(u"folder/deeper/four.jpg"_s)));
    }

    void dropAddsEachPictureOnce()
    {
        PictureBrowser browser;
        browser.setSource(PictureBrowser::Source::Basket);
        BasketWindow window;
        window.setBlendValue(127);
        // Sender and receiver share a thread, so addToBasket runs inside the drop's delivery and
        // the basket can be compared right after it.
        connect(&window, &BasketWindow::fileDropped, &browser, &PictureBrowser::addToBasket);
        window.show();
        QMimeData mime;
        // Six URLs, of which one names a file that was never made and one repeats the first. The
        // basket still ends at five: three files dropped directly and two out of the folder.
        mime.setUrls({QUrl::fromLocalFile(path(u"one.jpg"_s)), QUrl::fromLocalFile(path(u"two é.png"_s)),
                      QUrl::fromLocalFile(path(u"notes.txt"_s)), QUrl::fromLocalFile(path(u"folder"_s)),
                      QUrl::fromLocalFile(path(u"vanished.jpg"_s)), QUrl::fromLocalFile(path(u"one.jpg"_s))});
        QVERIFY(mime.hasFormat(u"text/uri-list"_s));
        deliverDrop(window, mime);
        QVERIFY(!window.gauge()->isVisible());
        // One opacity step is 1/255, about 0.004, so the tolerance forgives rounding by a step or
        // two.
        QVERIFY(qAbs(window.windowOpacity() - 127 / 255.0) < 0.01);

        // Files directly in the folder only; every existing file once.
        const QStringList basket {path(u"one.jpg"_s), path(u"two é.png"_s), path(u"notes.txt"_s),
                                  path(u"folder/readme.txt"_s), path(u"folder/three.jpg"_s)};
        QStringList sorted = browser.basketFiles();
        // The first three entries must keep the order of the drop; only the folder's own files are
        // sorted, as their order is left open.
        std::sort(sorted.begin() + 3, sorted.end());
        QCOMPARE(sorted, basket);
        QVERIFY(QTest::qWaitFor([&] { return !browser.isListing(); }, 10000));
        QStringList shown;
        for (int row = 0; row < browser.pictureList()->count(); ++row)
            shown << browser.pictureList()->item(row)->data(PictureList::PathRole).toString();
        // Both text files stay in the basket but get no row, because only pictures are listed.
        QCOMPARE(shown, (QStringList {path(u"one.jpg"_s), path(u"two é.png"_s), path(u"folder/three.jpg"_s)}));
    }

    void gaugeCountsTheDroppedFiles()
    {
        BasketWindow window;
        int maximum = 0;
        // The maximum is read while the drop is still in progress; each signal overwrites it, so
        // the last one counts.
        connect(&window, &BasketWindow::fileDropped, this, [&] { maximum = window.gauge()->maximum(); });
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path(u"one.jpg"_s)), QUrl::fromLocalFile(path(u"folder"_s))});
        window.dropFiles(mime);
        // Two dropped items and the folder's two files.
        QCOMPARE(maximum, 4);
        // The gauge ends full. The nested folder is not counted, or the total would be 5.
        QCOMPARE(window.gauge()->value(), 4);
    }

    void menuClearsTheBasket()
    {
        BasketWindow window;
        window.setClearText(u"Képkosár ürítése"_s);
        QSignalSpy cleared(&window, &BasketWindow::clearRequested);
        QCOMPARE(window.menu()->actions().size(), 1);
        QCOMPARE(window.menu()->actions().first()->text(), u"Képkosár ürítése"_s);
        // Triggering the action directly avoids opening the popup, which would wait for input.
        window.menu()->actions().first()->trigger();
        QCOMPARE(cleared.count(), 1);
    }

    void staysInsideTheWorkArea_data()
    {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("expected");
        // Offsets from the work area's top left; expected likewise, with -1
        // standing for the far edge.
        QTest::newRow("far out") << false << QPoint(10000, 10000) << QPoint(-1, -1);
        // This row and the next share an offset and differ only in the flag, so the jump to the
        // corner is down to snapping.
        QTest::newRow("near the corner, snapping") << true << QPoint(10, 12) << QPoint(0, 0);
        QTest::newRow("near the corner, free") << false << QPoint(10, 12) << QPoint(10, 12);
        QTest::newRow("away from edges") << true << QPoint(100, 100) << QPoint(100, 100);
    }

    void staysInsideTheWorkArea()
    {
        QFETCH(bool, snap);
        QFETCH(QPoint, offset);
        QFETCH(QPoint, expected);
        BasketWindow window;
        window.setSnap(snap);
        // The work area leaves out panels and need not start at 0,0, hence positions are built
        // from its top left.
        const QRect area = window.screen()->availableGeometry();
        window.move(area.topLeft() + offset);
        window.keepInWorkArea();
        // QRect's right() is left + width - 1, so 1 is added back. With an area from 0 to 1919 and
        // a frame 100 wide, the farthest x is 1920 - 100 = 1820.
        const QPoint far(area.right() + 1 - window.frameGeometry().width(),
                         area.bottom() + 1 - window.frameGeometry().height());
        const QPoint want(expected.x() < 0 ? far.x() : area.left() + expected.x(),
                          expected.y() < 0 ? far.y() : area.top() + expected.y());
        QCOMPARE(window.frameGeometry().topLeft(), want);
    }

    void alphaFollowsTheSettings()
    {
        BasketWindow window;
        // 51/255 is 0.2, far enough from 1.0 to show that switching blending off restores full
        // opacity.
        window.setBlendValue(51);
        QVERIFY(qAbs(window.windowOpacity() - 51 / 255.0) < 0.01);
        window.setAlphaBlend(false);
        QCOMPARE(window.windowOpacity(), 1.0);
    }
};

LUMORA_GUI_TEST_MAIN(tst_BasketWindow)
#include "tst_BasketWindow.moc"
