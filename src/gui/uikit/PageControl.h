#pragma once

#include "PageTabFace.h"

#include <QColor>
#include <QList>
#include <QWidget>

class Page;
class PageHeader;

// Pages with gradient tabs: a 30-pixel header with the tabs centred in it,
// and below it the active page (left 1, width W - 2, height H - 30 - 1).
// Tabs are as wide as their caption + 20 pixels and overlap by one pixel;
// the first has its left corners rounded, the last its right corners.
// Clicking a tab activates its page and emits the page's shown().
class PageControl : public QWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);
    ~PageControl() override;

    // Appends the page, takes it as a child and makes it the active page.
    void addPage(Page* page);
    const QList<Page*>& pages() const { return m_pages; }

    Page* activePage() const { return m_activePage; }
    // Only one of this control's own pages is taken.
    void setActivePage(Page* page);

    QColor color() const { return m_color; }
    void setColor(const QColor& colour);
    // When off, clicking a tab does not switch pages.
    void setHeaderEnabled(bool on) { m_headerEnabled = on; }
    PageHeader* header() const { return m_header; }

Q_SIGNALS:
    void activePageChanged(Page* page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class Page;

    void removePage(Page* page);
    void layoutTabs();
    void layoutPages();
    void applyTabFace(Page* page);
    void applyPageColour();
    void tabClicked(Page* page);

    PageHeader* m_header;
    QList<Page*> m_pages;
    Page* m_activePage = nullptr;
    PageTabFace m_tabsFace;
    QColor m_borderColor;
    QColor m_color;
    bool m_headerEnabled = true;
};
