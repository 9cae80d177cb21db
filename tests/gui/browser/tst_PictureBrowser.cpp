#include "browser/PictureBrowser.h"
#include "browser/PictureList.h"

#include "ExifJpeg.h"
#include "GuiTestMain.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The browser over real folders: sizes first with placeholders, thumbnails
// as they come, a folder switch dropping the old work, and what a drag
// carries.
class tst_PictureBrowser : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString folder(const QString& name) const { return m_dir.filePath(name); }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    static QImage noise(QSize size, quint32 seed)
    {
        QImage image(size, QImage::Format_RGB32);
        QRandomGenerator random(seed);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = 0xff000000u | (random.generate() & 0xffffffu);
        }
        return image;
    }

    // Waits for the current listing to end.
    static bool waitListed(PictureBrowser& browser)
    {
        if (!browser.isListing())
            return true;
        QSignalSpy listed(&browser, &PictureBrowser::listed);
        return listed.wait(20000);
    }

    static QStringList captions(const PictureBrowser& browser)
    {
        QStringList result;
        for (int row = 0; row < browser.pictureList()->count(); ++row)
            result << browser.pictureList()->item(row)->text();
        return result;
    }

    static bool hasPlaceholder(const PictureBrowser& browser, int row)
    {
        return browser.pictureList()->item(row)->icon().cacheKey() == PictureBrowser::placeholder().cacheKey();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(u"mixed"_s));
        const QString mixed = folder(u"mixed"_s);
        // Without an embedded thumbnail, with one, a PNG, a text, a damaged
        // JPEG (a good header, the data cut off) and one with a name of accents
        // and spaces.
        QVERIFY(!ExifJpeg::save(mixed + u"/a plain.jpg"_s, ExifJpeg::quadrants(QSize(80, 40)), 1).isEmpty());
        QVERIFY(!ExifJpeg::save(mixed + u"/b exif.jpg"_s, ExifJpeg::quadrants(QSize(120, 90)), 1,
                                ExifJpeg::quadrants(QSize(40, 30)))
                     .isEmpty());
        QVERIFY(ExifJpeg::quadrants(QSize(30, 60)).save(mixed + u"/c.png"_s));
        writeBytes(mixed + u"/d notes.txt"_s, "not a picture");
        const QByteArray whole = ExifJpeg::jpegBytes(noise(QSize(200, 100), 7));
        writeBytes(mixed + u"/e damaged.jpg"_s, whole.left(whole.size() / 3));
        QVERIFY(ExifJpeg::quadrants(QSize(50, 50)).save(mixed + u"/f árvíztűrő tükör.jpg"_s));

        QVERIFY(QDir(m_dir.path()).mkpath(u"many"_s));
        const QByteArray big = ExifJpeg::jpegBytes(noise(QSize(1600, 1200), 1));
        for (int i = 0; i < 120; ++i)
            writeBytes(folder(u"many/%1.jpg"_s.arg(i, 3, 10, QLatin1Char('0'))), big);
        QVERIFY(QDir(m_dir.path()).mkpath(u"two"_s));
        QVERIFY(ExifJpeg::quadrants(QSize(20, 10)).save(folder(u"two/x.jpg"_s)));
        QVERIFY(ExifJpeg::quadrants(QSize(10, 20)).save(folder(u"two/y.jpg"_s)));
    }

    void listsPicturesWithTheirSizes_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<QList<bool>>("placeholders");
        // a plain, b exif, c png, e damaged, f accents
        QTest::newRow("embedded thumbnails only") << false << QList<bool> {true, false, true, true, true};
        QTest::newRow("forced thumbnails") << true << QList<bool> {false, false, false, true, false};
    }

    void listsPicturesWithTheirSizes()
    {
        QFETCH(bool, force);
        QFETCH(QList<bool>, placeholders);
        PictureBrowser browser;
        browser.setPictureCaption(u"Photos"_s);
        browser.setForceThumbnail(force);
        browser.showFolder(folder(u"mixed"_s));
        QVERIFY(waitListed(browser));
        const QStringList expected {u"a plain.jpg (80x40)"_s, u"b exif.jpg (120x90)"_s, u"c.png (30x60)"_s,
                                    u"e damaged.jpg (200x100)"_s, u"f árvíztűrő tükör.jpg (50x50)"_s};
        QCOMPARE(captions(browser), expected);
        // The damaged JPEG decodes in part or not at all: listed either way.
        for (int row : {0, 1, 2, 4})
            QVERIFY2(hasPlaceholder(browser, row) == placeholders[row], qPrintable(expected[row]));
        QCOMPARE(browser.pictureList()->item(0)->data(PictureList::PathRole).toString(),
                 folder(u"mixed/a plain.jpg"_s));
        QCOMPARE(browser.countLabel()->text(), u"Photos: 5"_s);
        QVERIFY(!browser.gauge()->isVisible());
    }

    void forcingThumbnailsListsTheFolderAgain()
    {
        PictureBrowser browser;
        browser.showFolder(folder(u"mixed"_s));
        QVERIFY(waitListed(browser));
        QVERIFY(hasPlaceholder(browser, 0));
        browser.setForceThumbnail(true);
        QVERIFY(waitListed(browser));
        QCOMPARE(browser.pictureList()->count(), 5);
        QVERIFY(!hasPlaceholder(browser, 0));
    }

    void sizesComeBeforeThumbnails()
    {
        PictureBrowser browser;
        browser.setThreadCount(1);
        browser.setForceThumbnail(true);
        browser.showFolder(folder(u"many"_s));
        QCOMPARE(browser.countLabel()->text(), u"0/120"_s);
        QVERIFY(QTest::qWaitFor([&] { return browser.pictureList()->count() == 120; }, 20000));
        // Every item is listed while most thumbnails are still to come.
        QVERIFY(browser.isListing());
        QVERIFY(hasPlaceholder(browser, 119));
        QVERIFY(browser.countLabel()->text().endsWith(u"/120"_s));
        QVERIFY(waitListed(browser));
        for (int row = 0; row < 120; ++row)
            QVERIFY(!hasPlaceholder(browser, row));
        QCOMPARE(browser.countLabel()->text(), u"Pictures: 120"_s);
    }

    void anotherFolderDropsTheOldWork()
    {
        PictureBrowser browser;
        browser.setThreadCount(1);
        browser.setForceThumbnail(true);
        QSignalSpy listed(&browser, &PictureBrowser::listed);
        browser.showFolder(folder(u"many"_s));
        QVERIFY(QTest::qWaitFor([&] { return browser.pictureList()->count() > 0; }, 20000));
        browser.showFolder(folder(u"two"_s));
        QVERIFY(waitListed(browser));
        QCOMPARE(captions(browser), (QStringList {u"x.jpg (20x10)"_s, u"y.jpg (10x20)"_s}));
        // Nothing of the old folder arrives later: with one read thread every
        // job of the old folder ran before the last one of the new folder, so
        // whatever they posted is handled once the queue is drained.
        QVERIFY(TestSupport::drainPostedEvents());
        QCOMPARE(browser.pictureList()->count(), 2);
        QCOMPARE(listed.count(), 1);
    }

    void treeChoosesTheFolder()
    {
        PictureBrowser browser;
        browser.selectFolder(folder(u"two"_s));
        QVERIFY(waitListed(browser));
        QCOMPARE(browser.shownFolder(), folder(u"two"_s));
        QCOMPARE(browser.pictureList()->count(), 2);
        QCOMPARE(browser.folderTree()->currentIndex().data().toString(), u"two"_s);
    }

    // Folders made while the browser is open appear in the tree: beside the
    // home folder (listed while the tree was built), inside it, and inside a
    // folder the person opened with the keyboard.
    void foldersMadeLaterAppearInTheTree()
    {
        const QString home = folder(u"home"_s);
        const QString opened = home + u"/opened"_s;
        QVERIFY(QDir().mkpath(opened));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        PictureBrowser browser;
        browser.enableAutoRefresh();
        browser.resize(700, 500);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTreeView* tree = browser.folderTree();
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        const auto open = [&](const QString& path) {
            QTRY_VERIFY_WITH_TIMEOUT(tree->visualRect(model->index(path)).isValid(), 10000);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(model->index(path)).center());
            QTest::keyClick(tree, Qt::Key_Right);
            QTRY_VERIFY_WITH_TIMEOUT(tree->isExpanded(model->index(path)), 10000);
        };
        open(home);
        open(opened);
        // Looking a folder up by its path would add it to the model; the
        // tree's own rows show whether the model noticed it.
        const auto shown = [&](const QString& parent, const QString& name) {
            const QModelIndex parentIndex = model->index(parent);
            for (int row = 0; row < model->rowCount(parentIndex); ++row)
                if (model->index(row, 0, parentIndex).data().toString() == name)
                    return tree->visualRect(model->index(row, 0, parentIndex)).isValid();
            return false;
        };
        const QList<std::pair<QString, QString>> made {
            {m_dir.path(), u"beside"_s}, {home, u"inside"_s}, {opened, u"deeper"_s}};
        for (const auto& [parent, name] : made)
            QVERIFY(QDir(parent).mkdir(name));
        for (const auto& [parent, name] : made)
            QTRY_VERIFY2_WITH_TIMEOUT(shown(parent, name), qPrintable(name), 10000);
        qputenv("HOME", oldHome);
    }

    void dragCarriesUrlsAndPaths()
    {
        PictureBrowser browser;
        browser.setMultiSelect(true);
        browser.showFolder(folder(u"mixed"_s));
        QVERIFY(waitListed(browser));
        browser.selectAll();
        const QModelIndexList rows = browser.pictureList()->selectionModel()->selectedIndexes();
        QCOMPARE(rows.size(), 5);
        std::unique_ptr<QMimeData> mime(browser.pictureList()->model()->mimeData({rows[0], rows[4]}));
        QVERIFY(mime);
        const QStringList paths {folder(u"mixed/a plain.jpg"_s), folder(u"mixed/f árvíztűrő tükör.jpg"_s)};
        QCOMPARE(mime->urls(), (QList<QUrl> {QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])}));
        QCOMPARE(mime->text(), paths.join(u'\n'));
        QVERIFY(mime->hasFormat(u"text/uri-list"_s));
    }

    void basketKeepsEachFileOnce()
    {
        PictureBrowser browser;
        browser.addToBasket(folder(u"two/x.jpg"_s));
        browser.addToBasket(folder(u"two/x.jpg"_s));
        browser.addToBasket(folder(u"two/gone.jpg"_s));
        browser.addToBasket(folder(u"mixed/d notes.txt"_s));
        QCOMPARE(browser.basketFiles(), (QStringList {folder(u"two/x.jpg"_s), folder(u"mixed/d notes.txt"_s)}));
        browser.sourceBox()->setCurrentIndex(int(PictureBrowser::Source::Basket));
        QVERIFY(browser.folderTree()->isHidden());
        QVERIFY(waitListed(browser));
        QCOMPARE(captions(browser), QStringList {u"x.jpg (20x10)"_s});
        // Shown at once while the basket is listed.
        browser.addToBasket(folder(u"two/y.jpg"_s));
        QVERIFY(waitListed(browser));
        QCOMPARE(captions(browser), (QStringList {u"x.jpg (20x10)"_s, u"y.jpg (10x20)"_s}));
        browser.clearBasket();
        QVERIFY(browser.basketFiles().isEmpty());
        QCOMPARE(browser.pictureList()->count(), 0);
    }

    // The basket holds pictures the customer chose: each shows its real
    // thumbnail, with an embedded one or not, also when it arrives while
    // the basket is shown.
    void basketDrawsEveryThumbnail()
    {
        PictureBrowser browser;
        browser.resize(300, 500);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        browser.showFolder(folder(u"two"_s));
        QVERIFY(waitListed(browser));
        browser.addToBasket(folder(u"mixed/a plain.jpg"_s));
        browser.sourceBox()->setFocus();
        QTest::keyClick(browser.sourceBox(), Qt::Key_Down);
        QCOMPARE(browser.source(), PictureBrowser::Source::Basket);
        QVERIFY(waitListed(browser));
        browser.addToBasket(folder(u"mixed/c.png"_s));
        QVERIFY(waitListed(browser));
        QCOMPARE(captions(browser), (QStringList {u"a plain.jpg (80x40)"_s, u"c.png (30x60)"_s}));
        for (int row = 0; row < 2; ++row)
            QVERIFY2(!hasPlaceholder(browser, row), qPrintable(captions(browser)[row]));
    }

    // A basket shown while empty still draws the thumbnails of pictures
    // that arrive later.
    void emptyBasketDrawsWhatArrives()
    {
        PictureBrowser browser;
        browser.show();
        browser.sourceBox()->setFocus();
        QTest::keyClick(browser.sourceBox(), Qt::Key_Down);
        QVERIFY(waitListed(browser));
        browser.addToBasket(folder(u"mixed/a plain.jpg"_s));
        QVERIFY(waitListed(browser));
        QCOMPARE(browser.pictureList()->count(), 1);
        QVERIFY(!hasPlaceholder(browser, 0));
    }

    // A FIFO named like a picture in a folder the person opens: it is left
    // out like any file that is no picture, the other pictures' thumbnails
    // arrive, no reader is left waiting on it, and the window closes with
    // its readers done.
    void fifoAmongPicturesIsLeftOut()
    {
        const QString home = folder(u"fifo home"_s);
        const QString pictures = home + u"/pictures"_s;
        QVERIFY(QDir().mkpath(pictures));
        for (const QString& name : {u"a.jpg"_s, u"b.jpg"_s})
            QVERIFY(!ExifJpeg::save(pictures + u'/' + name, ExifJpeg::quadrants(QSize(64, 48)), 1,
                                    ExifJpeg::quadrants(QSize(32, 24)))
                         .isEmpty());
        const QByteArray fifo = QFile::encodeName(pictures + u"/x.jpg"_s);
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        auto browser = std::make_unique<PictureBrowser>();
        browser->setPictureCaption(u"Fényképek"_s);
        browser->resize(700, 500);
        browser->show();
        QVERIFY(QTest::qWaitForWindowExposed(browser.get()));
        QTreeView* tree = browser->folderTree();
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        QTRY_VERIFY_WITH_TIMEOUT(tree->visualRect(model->index(home)).isValid(), 10000);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(model->index(home)).center());
        QTest::keyClick(tree, Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(tree->visualRect(model->index(pictures)).isValid(), 10000);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(model->index(pictures)).center());
        qputenv("HOME", oldHome);
        QCOMPARE(browser->shownFolder(), pictures);
        QVERIFY(waitListed(*browser));

        QCOMPARE(captions(*browser), (QStringList {u"a.jpg (64x48)"_s, u"b.jpg (64x48)"_s}));
        for (int row = 0; row < 2; ++row)
            QVERIFY(!hasPlaceholder(*browser, row));
        QCOMPARE(browser->countLabel()->text(), u"Fényképek: 2"_s);
        // The window still takes keys.
        browser->pictureList()->setFocus();
        QTest::keyClick(browser->pictureList(), Qt::Key_End);
        QCOMPARE(browser->pictureList()->currentRow(), 1);
        // A writer opened without waiting finds no reader: nothing holds the
        // FIFO or waits in its open (a waiting one would be released here).
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        const int writerError = errno;
        if (writer >= 0)
            ::close(writer);
        QCOMPARE(writer, -1);
        QCOMPARE(writerError, ENXIO);

        browser->windowHandle()->close();
        QVERIFY(!browser->isVisible());
        browser.reset();
    }

    void missingFolderListsNothing()
    {
        PictureBrowser browser;
        browser.showFolder(folder(u"nowhere"_s));
        QVERIFY(!browser.isListing());
        QCOMPARE(browser.pictureList()->count(), 0);
        QCOMPARE(browser.countLabel()->text(), u"Pictures: 0"_s);
    }
};

LUMORA_GUI_TEST_MAIN(tst_PictureBrowser)
#include "tst_PictureBrowser.moc"
