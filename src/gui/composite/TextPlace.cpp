/*
 * Frees its text panel itself, so the place must go before the page.
 */
#include "composite/TextPlace.h"

#include "composite/TextPanel.h"

TextPlace::TextPlace(QWidget* page)
    : m_panel(new TextPanel(page))
{
}

TextPlace::~TextPlace()
{
    delete m_panel;
}

bool TextPlace::empty() const
{
    return m_panel->caption().isEmpty();
}
