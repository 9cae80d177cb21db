#pragma once

#include "TOxPageTabFace.h"

#include <QColor>
#include <QList>
#include <QWidget>

class TOxPage;
class TOxPageHeader;

// Pages with gradient tabs: a 30-pixel header with the tabs centred in it,
// and below it the active page (left 1, width W - 2, height H - 30 - 1).
// Tabs are as wide as their caption + 20 pixels and overlap by one pixel;
// the first has its left corners rounded, the last its right corners.
// Clicking a tab activates its page and emits the page's shown().
class TOxPageControl : public QWidget {
    Q_OBJECT

public:
    explicit TOxPageControl(QWidget* parent = nullptr);
    ~TOxPageControl() override;

    // Appends the page, takes it as a child and makes it the active page.
    void addPage(TOxPage* page);
    const QList<TOxPage*>& pages() const { return m_pages; }

    TOxPage* activePage() const { return m_activePage; }
    // Only one of this control's own pages is taken.
    void setActivePage(TOxPage* page);

    const TOxPageTabFace& tabsFace() const { return m_tabsFace; }
    void setTabsFace(const TOxPageTabFace& face);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& colour);
    QColor color() const { return m_color; }
    void setColor(const QColor& colour);
    // When off, clicking a tab does not switch pages.
    bool headerEnabled() const { return m_headerEnabled; }
    void setHeaderEnabled(bool on) { m_headerEnabled = on; }
    TOxPageHeader* header() const { return m_header; }

Q_SIGNALS:
    void activePageChanged(TOxPage* page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TOxPage;

    void removePage(TOxPage* page);
    void layoutTabs();
    void layoutPages();
    void applyTabFace(TOxPage* page);
    void applyPageColour();
    void tabClicked(TOxPage* page);

    TOxPageHeader* m_header;
    QList<TOxPage*> m_pages;
    TOxPage* m_activePage = nullptr;
    TOxPageTabFace m_tabsFace;
    QColor m_borderColor;
    QColor m_color;
    bool m_headerEnabled = true;
};
