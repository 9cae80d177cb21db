/*
 * Creates and deletes the page's child panel; the place must go before the page.
 */
#include "composite/PagePlace.h"

#include "imaging/ImagePanel.h"

PagePlace::PagePlace(QWidget* page)
    : m_panel(new ImagePanel(page))
{
}

PagePlace::~PagePlace()
{
    delete m_panel;
}

bool PagePlace::empty() const
{
    return !m_panel->hasImage();
}
