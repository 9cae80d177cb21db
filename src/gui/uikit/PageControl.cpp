/*
 * Manages a set of pages, of which the active one is visible, and a header with one tab for each.
 * addPage() and removePage() keep the list, the back pointer m_pageCtrl and the parents of page
 * and tab consistent, and both lay out the tabs again. A tab click passes through tabClicked() to
 * setActivePage(), which swaps the pages and lets applyPageColour() carry the new page's colour
 * into the header.
 */
#include "PageControl.h"

#include "Page.h"
#include "PageHeader.h"
#include "PageTab.h"
#include "imaging/WinColor.h"

#include <QFontMetrics>
#include <QPainter>

PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
    , m_header(new PageHeader(this))
    , m_borderColor(WinColor::toColor(4568313))
    , m_color(palette().color(QPalette::Window))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_header->setColor(m_color);
    m_header->setBandColor(m_color);
    resize(100, 125);
}

PageControl::~PageControl()
{
    // Pages are children and die after this destructor body; let them go first.
    for (Page* page : m_pages)
        page->m_pageCtrl = nullptr;
    // With the back pointers cleared, ~Page() does not call removePage(), which would change
    // m_pages while this loop walks it.
    qDeleteAll(m_pages);
}

void PageControl::addPage(Page* page)
{
    if (!page || m_pages.contains(page))
        return;
    // A page belongs to one control at a time, so it leaves the old one before the pointer is
    // overwritten.
    if (page->m_pageCtrl)
        page->m_pageCtrl->removePage(page);
    page->m_pageCtrl = this;
    page->setParent(this);
    m_pages.append(page);
    page->m_tab->setParent(m_header);
    page->m_tab->show();
    connect(page->m_tab, &QAbstractButton::clicked, this, [this, page] { tabClicked(page); });
    applyTabFace(page);
    layoutPages();
    layoutTabs();
    setActivePage(page);
}

void PageControl::setActivePage(Page* page)
{
    // A null page or one of another control is ignored.
    if (!m_pages.contains(page))
        return;
    // Updates stay off during the swap so that no state between the two pages is painted.
    setUpdatesEnabled(false);
    if (m_activePage && m_activePage != page) {
        m_activePage->hide();
        m_activePage->m_tab->setEnabled(true);
        m_activePage->m_tab->setFontColor(Qt::black);
    }
    m_activePage = page;
    // A disabled tab takes no clicks, so the active page cannot be chosen again by its tab; the
    // block above enables the tab on leaving.
    page->m_tab->setEnabled(false);
    page->show();
    page->raise();
    applyPageColour();
    setUpdatesEnabled(true);
    // Also sent when the page was active already.
    Q_EMIT activePageChanged(page);
}

void PageControl::setColor(const QColor& colour)
{
    m_color = colour;
    m_header->setColor(colour);
    update();
}

void PageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    painter.setPen(m_borderColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPages();
    layoutTabs();
}

void PageControl::removePage(Page* page)
{
    if (!m_pages.removeOne(page))
        return;
    page->m_pageCtrl = nullptr;
    // Drops the click connection made in addPage(); otherwise this control would still react to
    // the tab after the page has moved elsewhere.
    page->m_tab->disconnect(this);
    page->m_tab->setParent(page);
    page->m_tab->hide();
    // The first remaining page takes over. When none is left, the active page is null and no
    // signal is sent.
    if (m_activePage == page) {
        m_activePage = nullptr;
        if (!m_pages.isEmpty())
            setActivePage(m_pages.first());
    }
    layoutTabs();
}

void PageControl::layoutTabs()
{
    int total = 0;
    for (Page* page : m_pages) {
        PageTab* tab = page->m_tab;
        const int textWidth = QFontMetrics(tab->font()).size(Qt::TextShowMnemonic, tab->text()).width();
        tab->resize(textWidth + 20, tab->height());
        total += tab->width();
    }
    // Tabs of 60 and 80 pixels in a control 300 wide start at (300 - 140) / 2 = 80 and at 139,
    // since neighbours overlap by one pixel.
    int x = (width() - total) / 2;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        PageTab* tab = m_pages[i]->m_tab;
        GradientButtonFace face = tab->face();
        // Cleared first, so a tab that is no longer at an end loses its rounding. A single tab
        // passes both tests and gets all four corners.
        face.style = {};
        if (i == 0)
            face.style |= Corners(Corner::TopLeft) | Corner::BottomLeft;
        if (i == m_pages.size() - 1)
            face.style |= Corners(Corner::TopRight) | Corner::BottomRight;
        tab->setFace(face);
        tab->move(x, (PageHeader::Height - tab->height()) / 2);
        x += tab->width() - 1;
    }
}

void PageControl::layoutPages()
{
    m_header->setGeometry(0, 0, width(), PageHeader::Height);
    // The inset of one pixel at the left, right and bottom keeps the border from paintEvent()
    // visible.
    for (Page* page : m_pages)
        page->setGeometry(1, PageHeader::Height, width() - 2, height() - PageHeader::Height - 1);
}

void PageControl::applyTabFace(Page* page)
{
    PageTab* tab = page->m_tab;
    // Starts from the tab's present face so that only the two fills change; the corners belong to
    // layoutTabs().
    GradientButtonFace face = tab->face();
    face.standardFace = m_tabsFace.standardFace;
    face.focusedFace = m_tabsFace.focusedFace;
    tab->setFace(face);
    tab->setSelectedFace(m_tabsFace.selectedFace);
    tab->setLineColor(m_borderColor);
}

void PageControl::applyPageColour()
{
    if (!m_activePage)
        return;
    const QColor colour = m_activePage->color();
    m_header->setBandColor(colour);
    for (Page* page : m_pages)
        page->m_tab->setStripColor(colour);
}

void PageControl::tabClicked(Page* page)
{
    // Blocks clicks only; setActivePage() can still switch pages from code.
    if (!m_headerEnabled)
        return;
    setActivePage(page);
    Q_EMIT page->shown();
}
