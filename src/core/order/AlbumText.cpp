#include "order/AlbumText.h"

void AlbumText::setText(const QString& text)
{
    m_text = text.left(MaxLength);
}

void AlbumText::setAlignment(int alignment)
{
    if (alignment >= Left && alignment <= Centre)
        m_alignment = static_cast<quint8>(alignment);
}

void AlbumText::setAll(const QString& text, const QString& fontName, bool rotated, int alignment,
                          qint32 colour, qint32 style, qint32 size, const QString& family)
{
    setText(text);
    setFontName(fontName);
    setRotated(rotated);
    setAlignment(alignment);
    setColour(colour);
    setStyle(style);
    setFontSize(size);
    setFontFamily(family);
}
