/*
 * Keeps a page, its tab and its page control in step: caption and colour changes are passed on to
 * the control, which owns the layout and the list of pages.
 */
#include "Page.h"

#include "PageControl.h"
#include "PageTab.h"

#include <QPalette>

Page::Page(PageControl* pageCtrl, const QString& caption)
    : QWidget(nullptr)
    , m_tab(new PageTab(this))
    , m_color(QPalette().color(QPalette::Window))
{
    m_tab->hide();
    m_tab->setText(caption);
    setAutoFillBackground(true);
    setColor(m_color);
    // Comes last because addPage() already uses the tab, its caption and the page's colour.
    setPageCtrl(pageCtrl);
}

Page::~Page()
{
    // Leaving the control first hands the tab back to this page and disconnects it before it is
    // deleted.
    if (m_pageCtrl)
        m_pageCtrl->removePage(this);
    delete m_tab;
}

QString Page::caption() const
{
    return m_tab->text();
}

void Page::setCaption(const QString& caption)
{
    m_tab->setText(caption);
    if (m_pageCtrl)
        m_pageCtrl->layoutTabs();
}

void Page::setColor(const QColor& colour)
{
    m_color = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    if (m_pageCtrl && m_pageCtrl->activePage() == this)
        m_pageCtrl->applyPageColour();
}

void Page::setPageCtrl(PageControl* pageCtrl)
{
    if (pageCtrl == m_pageCtrl)
        return;
    if (m_pageCtrl)
        m_pageCtrl->removePage(this);
    if (pageCtrl)
        pageCtrl->addPage(this);
}
