// The calendar editor on the main window, for screenshots: a calendar of the
// demo catalogue with a landscape and a portrait picture, one turned and one
// in sepia, one page left empty (the calendar shows red), at a roomy and at
// the smallest window size. Pictures are drawn here so that fill, fit and
// rotation can be told apart on the screenshots.
//
// Usage: bench_Calendar screenshots APPDIR OUT

#include "catalogue/PriceList.h"
#include "editors/CalendarEditor.h"
#include "editors/ProductsPage.h"
#include "grid/Grid.h"
#include "order/Calendar.h"
#include "order/Order.h"
#include "order/PictureLoader.h"
#include "shell/MainWindow.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>

#include <cstdio>

namespace {

// A picture with an arrow pointing up and a frame, so that turning and
// cutting show.
QString drawPicture(const QString& path, QSize size, QColor sky, QColor ground)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), size.height() * 2 / 3, sky);
    painter.fillRect(0, size.height() * 2 / 3, size.width(), size.height() / 3 + 1, ground);
    painter.setPen(QPen(Qt::white, std::min(size.width(), size.height()) / 40));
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

void showPage(CalendarEditor& editor, int row)
{
    editor.pageGrid()->setSelectedRow(row);
    editor.selectPage(row);
    waitForLoader(editor.loader());
    editor.selectPage(row);
    QCoreApplication::processEvents();
}

int screenshots(const QString& appDir, const QString& out)
{
    QDir().mkpath(out);
    const QString lake = drawPicture(out + QStringLiteral("/lake.jpg"), QSize(1600, 1000), QColor(0x4fc3f7),
                                     QColor(0x1565c0));
    const QString tower = drawPicture(out + QStringLiteral("/tower.jpg"), QSize(1000, 1500), QColor(0xffcc80),
                                      QColor(0x6d4c41));
    MainWindow::Startup startup;
    startup.appDir = appDir;
    startup.onlineProbe = [] { return false; };
    MainWindow window(startup);
    window.show();
    window.findChild<QAbstractButton*>(QStringLiteral("bProducts"))->click();
    ProductsPage* products = window.productsPage();
    PageControl* pages = products->pages();
    pages->setActivePage(pages->findChild<Page*>(QStringLiteral("oxpCalendar")));
    CalendarEditor* editor = products->calendarEditor();
    window.resize(1280, 800);
    QCoreApplication::processEvents();
    Calendar* calendar = editor->addCalendar(0, 0);
    if (!calendar || calendar->pageCount() < 4) {
        std::fprintf(stderr, "the catalogue has no calendar type of four pages with a design\n");
        return 1;
    }
    editor->dropFiles(0, {lake});
    editor->dropFiles(1, {tower});
    editor->dropFiles(2, {lake});
    showPage(*editor, 2);
    editor->rotate(true);
    editor->choose(CalendarEditor::Choice::Selected);
    const QList<QAction*> effects = editor->effectMenu()->actions();
    if (effects.size() > 1)
        effects.last()->trigger();
    showPage(*editor, 1);
    save(window, out + QStringLiteral("/calendar-portrait.png"));
    showPage(*editor, 2);
    save(window, out + QStringLiteral("/calendar-turned.png"));
    showPage(*editor, 0);
    save(window, out + QStringLiteral("/calendar-cover.png"));
    window.resize(window.minimumSize());
    QCoreApplication::processEvents();
    showPage(*editor, 1);
    save(window, out + QStringLiteral("/calendar-small.png"));
    return 0;
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"screenshots")
        return screenshots(args[2], args[3]);
    std::fprintf(stderr, "usage: bench_Calendar screenshots APPDIR OUT\n");
    return 2;
}
