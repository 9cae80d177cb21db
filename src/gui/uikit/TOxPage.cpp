/*
 * Ties a page to its tab and its control. Changes of caption, colour or owner are stored here and
 * then passed to the control, which redoes the layout or colours.
 */
#include "TOxPage.h"

#include "TOxPageControl.h"
#include "TOxPageTab.h"

#include <QPalette>

TOxPage::TOxPage(TOxPageControl* pageCtrl, const QString& caption)
    : QWidget(nullptr)
    , m_tab(new TOxPageTab(this))
    , m_color(QPalette().color(QPalette::Window))
{
    m_tab->hide();
    m_tab->setText(caption);
    setAutoFillBackground(true);
    setColor(m_color);
    // Comes last because adding the page measures the tab's caption and reads the page's colour.
    setPageCtrl(pageCtrl);
}

TOxPage::~TOxPage()
{
    // The control must drop the page while its tab still exists, since removePage() works on that
    // tab.
    if (m_pageCtrl)
        m_pageCtrl->removePage(this);
    delete m_tab;
}

QString TOxPage::caption() const
{
    return m_tab->text();
}

void TOxPage::setCaption(const QString& caption)
{
    m_tab->setText(caption);
    if (m_pageCtrl)
        m_pageCtrl->layoutTabs();
}

void TOxPage::setColor(const QColor& colour)
{
    m_color = colour;
    QPalette palette = this->palette();
    // The automatic background fill uses the window colour of the palette.
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    if (m_pageCtrl && m_pageCtrl->activePage() == this)
        m_pageCtrl->applyPageColour();
}

void TOxPage::setPageCtrl(TOxPageControl* pageCtrl)
{
    if (pageCtrl == m_pageCtrl)
        return;
    if (m_pageCtrl)
        m_pageCtrl->removePage(this);
    if (pageCtrl)
        pageCtrl->addPage(this);
}
