#pragma once

// The main window of the editor benchmarks: offline, on the products page.
#include "editors/ProductsPage.h"
#include "shell/MainWindow.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace BenchWindow {

// Start-up facts of a window on the catalogue in `appDir` that never goes
// online.
inline MainWindow::Startup offline(const QString& appDir)
{
    MainWindow::Startup startup;
    startup.appDir = appDir;
    startup.onlineProbe = [] { return false; };
    return startup;
}

// Shows `window` at 1280 x 800 on the products page's tab `tab` (an object
// name such as "oxpAlbum").
inline ProductsPage* openProducts(MainWindow& window, const QString& tab)
{
    window.show();
    window.findChild<QAbstractButton*>(QStringLiteral("bProducts"))->click();
    ProductsPage* products = window.productsPage();
    PageControl* pages = products->pages();
    pages->setActivePage(pages->findChild<Page*>(tab));
    window.resize(1280, 800);
    QCoreApplication::processEvents();
    return products;
}

}
