// The album editor on the main window, for screenshots: an album of the
// demo catalogue with pictures (one turned, one fitted) and styled texts,
// and the new album and new calendar dialogs. Pictures are drawn here so
// that fill, fit and rotation can be told apart on the screenshots.
//
// Usage: bench_Album screenshots APPDIR OUT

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
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QPainter>

#include <cstdio>

namespace {

// A landscape picture with an arrow pointing up and a frame, so that
// turning and cutting show.
QString drawPicture(const QString& path, QSize size, QColor sky, QColor ground)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), size.height() * 2 / 3, sky);
    painter.fillRect(0, size.height() * 2 / 3, size.width(), size.height() / 3 + 1, ground);
    painter.setPen(QPen(Qt::white, size.height() / 40));
    painter.drawRect(image.rect().adjusted(10, 10, -10, -10));
    painter.setBrush(Qt::yellow);
    const int cx = size.width() / 2;
    const int h = size.height();
    painter.drawPolygon(QPolygon({QPoint(cx, h / 8), QPoint(cx - h / 6, h / 2), QPoint(cx + h / 6, h / 2)}));
    painter.end();
    image.save(path, "JPEG", 90);
    return path;
}

void waitForLoader(PictureLoader& loader)
{
    if (loader.pending() == 0)
        return;
    QEventLoop loop;
    QObject::connect(&loader, &PictureLoader::idle, &loop, &QEventLoop::quit);
    loop.exec();
}

void save(QWidget& widget, const QString& path)
{
    QCoreApplication::processEvents();
    widget.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

int screenshots(const QString& appDir, const QString& out)
{
    QDir().mkpath(out);
    const QString beach = drawPicture(out + QStringLiteral("/beach.jpg"), QSize(1600, 1000), QColor(0x4fc3f7),
                                      QColor(0xffd54f));
    const QString forest = drawPicture(out + QStringLiteral("/forest.jpg"), QSize(1600, 1000), QColor(0x90caf9),
                                       QColor(0x2e7d32));
    MainWindow::Startup startup;
    startup.appDir = appDir;
    startup.onlineProbe = [] { return false; };
    MainWindow window(startup);
    window.show();
    window.findChild<QAbstractButton*>(QStringLiteral("bProducts"))->click();
    ProductsPage* products = window.productsPage();
    PageControl* pages = products->pages();
    pages->setActivePage(pages->findChild<Page*>(QStringLiteral("oxpAlbum")));
    AlbumEditor* editor = products->albumEditor();
    window.resize(1280, 800);
    QCoreApplication::processEvents();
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
    waitForLoader(editor->loader());
    editor->showPage(0);
    editor->showPage(last);
    editor->placeFiles(0, {beach});
    waitForLoader(editor->loader());
    QCoreApplication::processEvents();
    save(window, out + QStringLiteral("/album.png"));
    window.resize(window.minimumSize());
    QCoreApplication::processEvents();
    editor->showPage(last);
    save(window, out + QStringLiteral("/album-small.png"));

    NewProductDialog dialog(window.order().priceList(), window.language(), &window);
    dialog.prepareAlbum();
    dialog.show();
    save(dialog, out + QStringLiteral("/new-album.png"));
    dialog.prepareCalendar();
    save(dialog, out + QStringLiteral("/new-calendar.png"));
    return 0;
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"screenshots")
        return screenshots(args[2], args[3]);
    std::fprintf(stderr, "usage: bench_Album screenshots APPDIR OUT\n");
    return 2;
}
