/*
 * Manages a row of tabs and shows one page at a time. addPage() and removePage() keep the page
 * list, the tabs' parents and the click connections in step, then redo the layout. Activation goes
 * through setActivePage(), which swaps visibility and tab states and spreads the page's colour to
 * the header and tabs. A tab click arrives at tabClicked(), which activates the page and then
 * emits its shown().
 */
#include "TOxPageControl.h"

#include "TOxPage.h"
#include "TOxPageHeader.h"
#include "TOxPageTab.h"
#include "imaging/WinColor.h"

#include <QFontMetrics>
#include <QPainter>

TOxPageControl::TOxPageControl(QWidget* parent)
    : QWidget(parent)
    , m_header(new TOxPageHeader(this))
    , m_borderColor(WinColor::toColor(4568313))
    , m_color(palette().color(QPalette::Window))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_header->setColor(m_color);
    m_header->setBandColor(m_color);
    resize(100, 125);
}

TOxPageControl::~TOxPageControl()
{
    // Pages are children and die after this destructor body; let them go first.
    for (TOxPage* page : m_pages)
        page->m_pageCtrl = nullptr;
    // With their control pointer cleared, the pages' destructors don't call removePage(), which
    // would change the list during this loop. The header is still alive while the pages delete
    // their tabs.
    qDeleteAll(m_pages);
}

void TOxPageControl::addPage(TOxPage* page)
{
    if (!page || m_pages.contains(page))
        return;
    // A page belongs to one control at a time, so the former one lets go of the page and its tab
    // first.
    if (page->m_pageCtrl)
        page->m_pageCtrl->removePage(page);
    page->m_pageCtrl = this;
    page->setParent(this);
    m_pages.append(page);
    page->m_tab->setParent(m_header);
    // Changing the parent hides a widget, so the tab has to be shown again.
    page->m_tab->show();
    // With this control as the receiver, removePage() can cut the connection by disconnecting the
    // tab from it.
    connect(page->m_tab, &QAbstractButton::clicked, this, [this, page] { tabClicked(page); });
    applyTabFace(page);
    layoutPages();
    layoutTabs();
    setActivePage(page);
}

void TOxPageControl::setActivePage(TOxPage* page)
{
    // Also turns away null, which addPage() never puts in the list.
    if (!m_pages.contains(page))
        return;
    // Holds back painting until the swap is complete, so no state in between is seen.
    setUpdatesEnabled(false);
    // Activating the current page again must not hide it first.
    if (m_activePage && m_activePage != page) {
        m_activePage->hide();
        m_activePage->m_tab->setEnabled(true);
        m_activePage->m_tab->setFontColor(Qt::black);
    }
    // Must be set before applyPageColour(), which reads the colour from the active page.
    m_activePage = page;
    // The disabled state marks the tab as selected and also keeps it from being clicked again.
    page->m_tab->setEnabled(false);
    page->show();
    page->raise();
    applyPageColour();
    setUpdatesEnabled(true);
    Q_EMIT activePageChanged(page);
}

void TOxPageControl::setTabsFace(const TOxPageTabFace& face)
{
    m_tabsFace = face;
    for (TOxPage* page : m_pages)
        applyTabFace(page);
}

void TOxPageControl::setBorderColor(const QColor& colour)
{
    m_borderColor = colour;
    for (TOxPage* page : m_pages)
        page->m_tab->setLineColor(colour);
    update();
}

void TOxPageControl::setColor(const QColor& colour)
{
    m_color = colour;
    m_header->setColor(colour);
    update();
}

void TOxPageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    painter.setPen(m_borderColor);
    // The pages leave the outer columns and the bottom row free, so this border stays visible
    // beside and below them.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TOxPageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPages();
    layoutTabs();
}

void TOxPageControl::removePage(TOxPage* page)
{
    // A page that isn't in the list is left untouched.
    if (!m_pages.removeOne(page))
        return;
    page->m_pageCtrl = nullptr;
    page->m_tab->disconnect(this);
    // The tab goes back to its page, so it no longer depends on the header's lifetime.
    page->m_tab->setParent(page);
    page->m_tab->hide();
    if (m_activePage == page) {
        // Cleared first so that setActivePage() does not touch the page being removed. The first
        // remaining page takes over; with none left, no page is active.
        m_activePage = nullptr;
        if (!m_pages.isEmpty())
            setActivePage(m_pages.first());
    }
    layoutTabs();
}

void TOxPageControl::layoutTabs()
{
    int total = 0;
    for (TOxPage* page : m_pages) {
        TOxPageTab* tab = page->m_tab;
        // TextShowMnemonic leaves the & of a shortcut out of the measured width.
        const int textWidth = QFontMetrics(tab->font()).size(Qt::TextShowMnemonic, tab->text()).width();
        tab->resize(textWidth + 20, tab->height());
        total += tab->width();
    }
    // Tabs of 60 and 80 pixels in a width of 300 total 140, so the first starts at 80 and the
    // second at 80 + 59 = 139, sharing one column.
    int x = (width() - total) / 2;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        TOxPageTab* tab = m_pages[i]->m_tab;
        TOxGDPButtonFace face = tab->face();
        // Starts from no rounded corners, because a tab that was first or last may now be in the
        // middle. A single tab meets both conditions below and gets all four.
        face.style = {};
        if (i == 0)
            face.style |= OxCorners(OxCorner::TopLeft) | OxCorner::BottomLeft;
        if (i == m_pages.size() - 1)
            face.style |= OxCorners(OxCorner::TopRight) | OxCorner::BottomRight;
        tab->setFace(face);
        tab->move(x, (TOxPageHeader::Height - tab->height()) / 2);
        x += tab->width() - 1;
    }
}

void TOxPageControl::layoutPages()
{
    // At 100 x 125 the header takes the top 30 rows and each page gets 98 x 94 at (1, 30).
    m_header->setGeometry(0, 0, width(), TOxPageHeader::Height);
    for (TOxPage* page : m_pages)
        page->setGeometry(1, TOxPageHeader::Height, width() - 2, height() - TOxPageHeader::Height - 1);
}

void TOxPageControl::applyTabFace(TOxPage* page)
{
    TOxPageTab* tab = page->m_tab;
    // Editing a copy of the current face keeps its other settings, such as the corners set by
    // layoutTabs().
    TOxGDPButtonFace face = tab->face();
    face.standardFace = m_tabsFace.standardFace;
    face.focusedFace = m_tabsFace.focusedFace;
    tab->setFace(face);
    tab->setSelectedFace(m_tabsFace.selectedFace);
    tab->setLineColor(m_borderColor);
}

void TOxPageControl::applyPageColour()
{
    if (!m_activePage)
        return;
    // All tabs take the active page's colour, not their own page's, so their strips blend with the
    // header band.
    const QColor colour = m_activePage->color();
    m_header->setBandColor(colour);
    for (TOxPage* page : m_pages)
        page->m_tab->setStripColor(colour);
}

void TOxPageControl::tabClicked(TOxPage* page)
{
    // This blocks clicks alone; setActivePage() still works from code.
    if (!m_headerEnabled)
        return;
    setActivePage(page);
    // Sent after activePageChanged(), and for tab clicks but not for direct calls of
    // setActivePage().
    Q_EMIT page->shown();
}
