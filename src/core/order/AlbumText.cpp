#include "order/AlbumText.h"

void AlbumText::SetText(const QString& text)
{
    m_text = text.left(MaxLength);
}

void AlbumText::SetAlignment(int alignment)
{
    if (alignment >= Left && alignment <= Centre)
        m_alignment = static_cast<quint8>(alignment);
}

void AlbumText::SetAll(const QString& text, const QString& fontName, bool rotated, int alignment,
                          qint32 colour, qint32 style, qint32 size, const QString& family)
{
    SetText(text);
    SetFontName(fontName);
    SetRotated(rotated);
    SetAlignment(alignment);
    SetColour(colour);
    SetStyle(style);
    SetFontSize(size);
    SetFontFamily(family);
}
