// Adding pictures to the photo prints editor, offscreen: the time until
// every row is in (what a drop keeps the window busy for), until every row
// shows its thumbnail, the longest time the event loop was kept
// from running (a 5 ms timer measures its gaps), and the peak memory.
// Driven by bench/editor.sh. The same program takes the screenshots of the
// editors on the main window.
//
// Usage: bench_Editor add PICTURES COUNT APPDIR
//        bench_Editor screenshots PICTURES APPDIR OUT

#include "BenchPictures.h"
#include "BenchWindow.h"
#include "LoopGapMeter.h"
#include "catalogue/CatalogueLoader.h"
#include "config/Language.h"
#include "editors/PhotoPrintsEditor.h"
#include "editors/PosterEditor.h"
#include "editors/PreviewWindow.h"
#include "editors/ProductsPage.h"
#include "grid/Grid.h"
#include "order/Order.h"
#include "order/PictureLoader.h"
#include "shell/MainWindow.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

QStringList picturesOf(const QString& dir, int count)
{
    QStringList paths;
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths << QDir(dir).filePath(name);
    return paths.mid(0, count);
}

int add(const QString& dir, int count, const QString& appDir)
{
    const QStringList paths = picturesOf(dir, count);
    if (paths.size() != count) {
        std::fprintf(stderr, "%s holds %lld pictures, not %d\n", qPrintable(dir), qlonglong(paths.size()), count);
        return 1;
    }
    Order order;
    CatalogueLoader::load(order.priceList(), appDir + QStringLiteral("/lumora.zq3"), appDir + u'/', {});
    Language language;
    PhotoPrintsEditor editor(order, language);
    editor.resize(1020, 600);
    editor.show();
    QCoreApplication::processEvents();

    LoopGapMeter gaps;
    gaps.start();
    editor.addFiles(paths);
    const double addedSeconds = static_cast<double>(gaps.elapsed()) / 1000.0;
    rusage added {};
    getrusage(RUSAGE_SELF, &added);
    std::fprintf(stderr, "rows in after %.2f s, peak %ld MB\n", addedSeconds, added.ru_maxrss / 1024);
    BenchPictures::waitFor(editor.loader());
    QCoreApplication::processEvents();
    const double seconds = static_cast<double>(gaps.elapsed()) / 1000.0;
    gaps.stop();
    if (editor.grid()->rowCount() != count) {
        std::fprintf(stderr, "%d rows instead of %d\n", editor.grid()->rowCount(), count);
        return 1;
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rows=%d added_s=%.2f seconds=%.2f blocked_ms_max=%lld rss_mb=%ld\n", count, addedSeconds, seconds,
                static_cast<long long>(gaps.blockedMax()), usage.ru_maxrss / 1024);
    return 0;
}

// The main window on the products page, both editors with pictures, the
// preview window, each also at the window's smallest size.
int screenshots(const QString& dir, const QString& appDir, const QString& out)
{
    MainWindow window(BenchWindow::offline(appDir));
    ProductsPage* page = BenchWindow::openProducts(window, QStringLiteral("oxpPhoto"));
    PhotoPrintsEditor* photos = page->photoEditor();
    photos->addFiles(picturesOf(dir, 6));
    BenchPictures::waitFor(photos->loader());
    photos->grid()->setSelectedRow(1);
    QDir().mkpath(out);
    window.resize(1280, 800);
    BenchPictures::saveShot(window, out + QStringLiteral("/photo-prints.png"));
    window.resize(window.minimumSize());
    BenchPictures::saveShot(window, out + QStringLiteral("/photo-prints-small.png"));

    PreviewWindow* preview = photos->previewWindow();
    photos->chooseSelected();
    preview->loadPreview();
    preview->refreshPreview();
    preview->show();
    BenchPictures::waitFor(photos->loader());
    BenchPictures::saveShot(*preview, out + QStringLiteral("/preview.png"));
    preview->resize(preview->minimumSizeHint());
    BenchPictures::saveShot(*preview, out + QStringLiteral("/preview-small.png"));
    preview->hide();

    PageControl* pages = page->pages();
    pages->setActivePage(pages->findChild<Page*>(QStringLiteral("oxpPoster")));
    PosterEditor* posters = page->posterEditor();
    posters->addFiles(picturesOf(dir, 3));
    BenchPictures::waitFor(posters->loader());
    QCoreApplication::processEvents();
    window.resize(1280, 800);
    BenchPictures::saveShot(window, out + QStringLiteral("/posters.png"));
    window.resize(window.minimumSize());
    BenchPictures::saveShot(window, out + QStringLiteral("/posters-small.png"));
    return 0;
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == u"add")
        return add(args[2], args[3].toInt(), args[4]);
    if (args.size() == 5 && args[1] == u"screenshots")
        return screenshots(args[2], args[3], args[4]);
    std::fprintf(stderr, "usage: bench_Editor add PICTURES COUNT APPDIR | screenshots PICTURES APPDIR OUT\n");
    return 2;
}
