#pragma once

// The size of a composite page in page units (millimetres for albums and
// calendars). Values not above 0 store 1, so that a page never divides by 0.
class PageAspect {
public:
    PageAspect() = default;
    PageAspect(int width, int height) { setWidth(width); setHeight(height); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    void setWidth(int width) { m_width = width > 0 ? width : 1; }
    void setHeight(int height) { m_height = height > 0 ? height : 1; }
    // Taller than wide counts as portrait; square as landscape.
    bool isLandscape() const { return m_height <= m_width; }

    bool operator==(const PageAspect&) const = default;

private:
    int m_width = 1;
    int m_height = 1;
};
