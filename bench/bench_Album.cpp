// The album editor on the main window, for screenshots: an album of the
// demo catalogue with pictures (one turned, one fitted) and styled texts,
// and the new album and new calendar dialogs. Pictures are drawn here so
// that fill, fit and rotation can be told apart on the screenshots.
//
// It also measures an album of 100 pages of four pictures each: every
// picture placed and decoded to its display image (the time this takes is
// the figure compared with a peer tool), then each page shown in turn: the median time
// until a page is shown, the longest time the event loop was kept from
// running (a 5 ms timer measures its gaps) and the peak memory. Driven by
// bench/album.sh.
//
// Usage: bench_Album screenshots APPDIR OUT
//        bench_Album switch PICTURES APPDIR

#include "BenchPictures.h"
#include "BenchWindow.h"
#include "LoopGapMeter.h"
#include "catalogue/CatalogueLoader.h"
#include "catalogue/PriceList.h"
#include "composite/CompositePage.h"
#include "composite/TextPlace.h"
#include "config/Language.h"
#include "editors/AlbumEditor.h"
#include "editors/NewProductDialog.h"
#include "editors/ProductsPage.h"
#include "order/Order.h"
#include "order/PictureLoader.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

int switchPages(const QString& dir, const QString& appDir)
{
    constexpr int PageCount = 100;
    constexpr int LayoutOfFour = 3;
    QStringList paths;
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths << QDir(dir).filePath(name);
    Order order;
    CatalogueLoader::load(order.priceList(), appDir + QStringLiteral("/lumora.zq3"), appDir + u'/', {});
    if (order.priceList().albumTypes.empty()
        || int(order.priceList().albumTypes.front()->pageLayouts.size()) <= LayoutOfFour) {
        std::fprintf(stderr, "the catalogue's first album type has no layout of four pictures\n");
        return 1;
    }
    // The demo type stops at 60 pages; the measurement needs 100.
    order.priceList().albumTypes.front()->maximumPages = PageCount;
    Language language;
    AlbumEditor editor(order, language);
    editor.resize(1020, 700);
    editor.show();
    QCoreApplication::processEvents();
    Album* album = editor.addAlbum(0, 0);
    for (int p = 0; p < album->pageCount(); ++p) {
        editor.showPage(p);
        editor.changeLayout(LayoutOfFour);
    }
    editor.layoutList()->setCurrentRow(LayoutOfFour);
    editor.typePageCount(QStringLiteral("15"));
    while (album->pageCount() < PageCount) {
        editor.typePageCount(QString::number(std::min(15, PageCount - album->pageCount())));
        editor.addPages();
    }
    editor.showPage(0);
    QElapsedTimer decoding;
    decoding.start();
    const int placed = editor.addPictures(paths);
    BenchPictures::waitFor(editor.loader());
    const double decodeSeconds = static_cast<double>(decoding.nsecsElapsed()) / 1e9;
    if (placed != 4 * PageCount) {
        std::fprintf(stderr, "%d pictures placed instead of %d\n", placed, 4 * PageCount);
        return 1;
    }

    LoopGapMeter gaps;
    gaps.start();
    std::vector<double> times;
    for (int p = 1; p < PageCount; ++p) {
        QElapsedTimer shown;
        shown.start();
        editor.showPage(p);
        editor.compositePage()->repaint();
        times.push_back(static_cast<double>(shown.nsecsElapsed()) / 1e6);
        // Let the ticker run between switches, as a user's clicks would.
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 20)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    gaps.stop();
    std::sort(times.begin(), times.end());
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("pages=%d pictures=%d\n", album->pageCount(), placed);
    std::printf("decode_s=%.2f\n", decodeSeconds);
    std::printf("rss_mb=%ld page_switch_ms_median=%.1f blocked_ms_max=%lld\n", usage.ru_maxrss / 1024,
                times[times.size() / 2], static_cast<long long>(gaps.blockedMax()));
    return 0;
}

int screenshots(const QString& appDir, const QString& out)
{
    QDir().mkpath(out);
    const QString beach = BenchPictures::draw(out + QStringLiteral("/beach.jpg"), QSize(1600, 1000), QColor(0x4fc3f7),
                                      QColor(0xffd54f));
    const QString forest = BenchPictures::draw(out + QStringLiteral("/forest.jpg"), QSize(1600, 1000), QColor(0x90caf9),
                                       QColor(0x2e7d32));
    MainWindow window(BenchWindow::offline(appDir));
    AlbumEditor* editor = BenchWindow::openProducts(window, QStringLiteral("oxpAlbum"))->albumEditor();
    Album* album = editor->addAlbum(0, 0);
    if (!album) {
        std::fprintf(stderr, "the catalogue has no album type with a design\n");
        return 1;
    }
    // "Two pictures with a caption": the left one filled, the right one
    // fitted and turned a quarter.
    editor->layoutList()->setCurrentRow(2);
    editor->addPages();
    const int last = album->pageCount() - 1;
    editor->showPage(last);
    editor->placeFiles(0, {beach});
    editor->placeFiles(1, {forest});
    AlbumPage* page = album->pages(last);
    page->pictures(1)->setFit(true);
    page->pictures(1)->rotateRight();
    AlbumText* caption = page->texts(0);
    caption->setAll(QStringLiteral("Balaton, 2026 nyara – ő ű"), QStringLiteral("DejaVu Serif"), false, 2,
                    0x8b0000, 1 | 2, 24, QStringLiteral("DejaVu Serif"));
    BenchPictures::waitFor(editor->loader());
    editor->showPage(0);
    editor->showPage(last);
    editor->placeFiles(0, {beach});
    BenchPictures::waitFor(editor->loader());
    QCoreApplication::processEvents();
    BenchPictures::saveShot(window, out + QStringLiteral("/album.png"));
    window.resize(window.minimumSize());
    QCoreApplication::processEvents();
    editor->showPage(last);
    BenchPictures::saveShot(window, out + QStringLiteral("/album-small.png"));

    NewProductDialog dialog(window.order().priceList(), window.language(), &window);
    dialog.prepareAlbum();
    dialog.show();
    BenchPictures::saveShot(dialog, out + QStringLiteral("/new-album.png"));
    dialog.prepareCalendar();
    BenchPictures::saveShot(dialog, out + QStringLiteral("/new-calendar.png"));
    return 0;
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"screenshots")
        return screenshots(args[2], args[3]);
    if (args.size() == 4 && args[1] == u"switch")
        return switchPages(args[2], args[3]);
    std::fprintf(stderr, "usage: bench_Album screenshots APPDIR OUT | switch PICTURES APPDIR\n");
    return 2;
}
