/*
 * Holds the wording and look of one text rectangle and reports edits to the page. Setters write
 * their field and then call changed(); setAll() writes all the fields first, so the page is
 * notified once instead of once per field.
 */
#include "order/AlbumText.h"

#include "order/AlbumPage.h"

void AlbumText::setText(const QString& text)
{
    m_text = text.left(MaxLength);
    changed();
}

void AlbumText::setAlignment(int alignment)
{
    // An ignored value leaves the old alignment in place, but the page is still notified.
    storeAlignment(alignment);
    changed();
}

void AlbumText::setFontName(const QString& fontName)
{
    m_fontName = fontName;
    changed();
}

void AlbumText::setFontSize(qint32 size)
{
    m_fontSize = size;
    changed();
}

void AlbumText::setStyle(qint32 style)
{
    m_style = style;
    changed();
}

void AlbumText::setColour(qint32 colour)
{
    m_colour = colour;
    changed();
}

void AlbumText::setFontFamily(const QString& family)
{
    m_fontFamily = family;
    changed();
}

void AlbumText::setRotated(bool rotated)
{
    m_rotated = rotated;
    changed();
}

void AlbumText::toggleRotated()
{
    setRotated(!m_rotated);
}

void AlbumText::setAll(const QString& text, const QString& fontName, bool rotated, int alignment,
                          qint32 colour, qint32 style, qint32 size, const QString& family)
{
    m_text = text.left(MaxLength);
    m_fontName = fontName;
    m_rotated = rotated;
    storeAlignment(alignment);
    m_colour = colour;
    m_style = style;
    m_fontSize = size;
    m_fontFamily = family;
    changed();
}

void AlbumText::storeAlignment(int alignment)
{
    // Tested as an int, before narrowing: 256 cast to quint8 would become 0 and pass as Left.
    if (alignment >= Left && alignment <= Centre)
        m_alignment = static_cast<quint8>(alignment);
}

void AlbumText::changed()
{
    // Without an owner the values are stored and nobody is notified.
    if (m_owner)
        m_owner->changed();
}
