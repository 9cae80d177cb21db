#pragma once

#include <QList>
#include <QWidget>

class AlbumEditor;
class CalendarEditor;
class Language;
class Order;
class PageControl;
class PhotoPrintsEditor;
class PosterEditor;
class ProductEditor;

// The products page of the main window: the photo prints and poster editors
// and the calendar and album editors on four page tabs ("Photo", "Poster",
// "Calendar", "Album").
class ProductsPage : public QWidget {
    Q_OBJECT

public:
    ProductsPage(Order& order, const Language& language, QWidget* parent = nullptr);

    // The editors take the reloaded price list.
    void initCatalogue();
    // The editors forget the order's products (before the order is
    // cleared), or show them all again (after a load).
    void clearEditors();
    void rebuildFromOrder();
    PhotoPrintsEditor* photoEditor() const { return m_photoEditor; }
    PosterEditor* posterEditor() const { return m_posterEditor; }
    CalendarEditor* calendarEditor() const { return m_calendarEditor; }
    AlbumEditor* albumEditor() const { return m_albumEditor; }
    PageControl* pages() const { return m_pages; }

private:
    QList<ProductEditor*> editors() const;

    PageControl* m_pages;
    PhotoPrintsEditor* m_photoEditor;
    PosterEditor* m_posterEditor;
    CalendarEditor* m_calendarEditor;
    AlbumEditor* m_albumEditor;
};
