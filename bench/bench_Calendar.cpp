// The calendar editor on the main window, for screenshots: a calendar of the
// demo catalogue with a landscape and a portrait picture, one turned and one
// in sepia, one page left empty (the calendar shows red), at a roomy and at
// the smallest window size. Pictures are drawn here so that fill, fit and
// rotation can be told apart on the screenshots.
//
// Usage: bench_Calendar screenshots APPDIR OUT

#include "BenchPictures.h"
#include "BenchWindow.h"
#include "catalogue/PriceList.h"
#include "editors/CalendarEditor.h"
#include "editors/ProductsPage.h"
#include "grid/Grid.h"
#include "order/Calendar.h"
#include "order/Order.h"
#include "order/PictureLoader.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QMenu>

#include <cstdio>

namespace {

void showPage(CalendarEditor& editor, int row)
{
    editor.pageGrid()->setSelectedRow(row);
    editor.selectPage(row);
    BenchPictures::waitFor(editor.loader());
    editor.selectPage(row);
    QCoreApplication::processEvents();
}

int screenshots(const QString& appDir, const QString& out)
{
    QDir().mkpath(out);
    const QString lake = BenchPictures::draw(out + QStringLiteral("/lake.jpg"), QSize(1600, 1000), QColor(0x4fc3f7),
                                     QColor(0x1565c0));
    const QString tower = BenchPictures::draw(out + QStringLiteral("/tower.jpg"), QSize(1000, 1500), QColor(0xffcc80),
                                      QColor(0x6d4c41));
    MainWindow window(BenchWindow::offline(appDir));
    CalendarEditor* editor = BenchWindow::openProducts(window, QStringLiteral("oxpCalendar"))->calendarEditor();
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
    BenchPictures::saveShot(window, out + QStringLiteral("/calendar-portrait.png"));
    showPage(*editor, 2);
    BenchPictures::saveShot(window, out + QStringLiteral("/calendar-turned.png"));
    showPage(*editor, 0);
    BenchPictures::saveShot(window, out + QStringLiteral("/calendar-cover.png"));
    window.resize(window.minimumSize());
    QCoreApplication::processEvents();
    showPage(*editor, 1);
    BenchPictures::saveShot(window, out + QStringLiteral("/calendar-small.png"));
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
